// The feed of the batch tool: names and codes, the fixed-column feed file,
// the sum check and the order the hydrate solver needs.
#include "batch/feedinput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace meldon::batch {
namespace {

// One row of the name table: a label for the failure trace, the text as typed, and the code
// expected back, where 0 means the text is refused.
struct NameCase {
  const char* name;
  const char* typed;
  int code;
};

TEST(ComponentCode, NamesAliasesAndCodes) {
  // The rows show that matching ignores case and surrounding blanks, and that a hyphen, blank or
  // underscore may be used or left out. Formulas are accepted. Bare digits 1 to 16 are taken as
  // codes, but "001", 0 and 17 are not. "butane" alone is refused, not guessed.
  const NameCase cases[] = {
      {"table spelling", "Methane", 1},
      {"lower case", "ethane", 2},
      {"upper case", "PROPANE", 3},
      {"hyphenated", "i-Butane", 4},
      {"without hyphen", "ibutane", 4},
      {"isobutane", "isobutane", 4},
      {"n-butane", "n-butane", 5},
      {"table hyphen", "Hydrogen-Sulfide", 6},
      {"selection screen blank", "Hydrogen Sulfide", 6},
      {"formula H2S", "H2S", 6},
      {"formula N2", "n2", 7},
      {"two words", "Carbon Dioxide", 8},
      {"underscore", "carbon_dioxide", 8},
      {"formula CO2", "CO2", 8},
      {"n-pentane", "n-pentane", 9},
      {"isopentane", "Isopentane", 10},
      {"selection screen i-Pentane", "i-Pentane", 10},
      {"n-hexane", "n-Hexane", 11},
      {"hexane", "hexane", 11},
      {"octane lower case in table", "Octane", 13},
      {"decane", "decane", 15},
      {"toluene", "toluene", 16},
      {"code 1", "1", 1},
      {"code 16", "16", 16},
      {"blanks around", "  methane ", 1},
      {"code 0", "0", 0},
      {"code 17", "17", 0},
      {"unknown", "metane", 0},
      {"butane is ambiguous", "butane", 0},
      {"empty", "", 0},
      {"long digits", "001", 0},
  };
  for (const NameCase& c : cases) {
    // Labels any failure with the row's name, so the loop goes on and the report shows which
    // spelling failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(componentCode(c.typed), c.code);
  }
}

TEST(FeedList, ReadsNamesAndFractionsInOrder) {
  FeedInput f;
  // An empty string means success, and any other text is the reason for refusal. Blanks around "="
  // and after commas are allowed. icode and zfeed are indexed from 1.
  ASSERT_EQ(parseFeedList("methane=0.9, ethane=0.07,propane = 0.03", f), "");
  ASSERT_EQ(f.ncomp, 3);
  EXPECT_EQ(f.icode(1), 1);
  EXPECT_EQ(f.icode(2), 2);
  EXPECT_EQ(f.icode(3), 3);
  // The fractions are the floats nearest to the decimal text.
  EXPECT_EQ(f.zfeed(1), 0.9f);
  EXPECT_EQ(f.zfeed(2), 0.07f);
  EXPECT_EQ(f.zfeed(3), 0.03f);
}

TEST(FeedList, ZeroFractionLeavesComponentOut) {
  FeedInput f;
  // ethane=0 is accepted but not counted, so ncomp stays 1.
  ASSERT_EQ(parseFeedList("methane=1,ethane=0", f), "");
  EXPECT_EQ(f.ncomp, 1);
}

struct RefusalCase {
  const char* name;
  const char* text;
  const char* fragment;  // part of the reason given
};

TEST(FeedList, Refusals) {
  // CH4 maps to the same component as methane, so the pair is refused as a duplicate. The negative
  // case is refused even though the other fraction would make the sum non-negative.
  const RefusalCase cases[] = {
      {"empty", "", "no components"},
      {"unknown name", "metane=1", "unknown component 'metane'"},
      {"missing equals", "methane", "is not of the form name=fraction"},
      {"fraction not a number", "methane=abc", "'abc' is not a mole fraction"},
      {"fraction empty", "methane=", "'' is not a mole fraction"},
      {"negative", "methane=-0.1,ethane=1.1", "between 0 and 1"},
      {"above one", "methane=1.5", "between 0 and 1"},
      {"twice by name and formula", "methane=0.5,CH4=0.5", "Methane is listed twice"},
      {"all zero", "methane=0", "every mole fraction is 0"},
      {"trailing comma", "methane=1,", "is not of the form"},
      {"infinite", "methane=inf", "is not a mole fraction"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeedInput f;
    const std::string why = parseFeedList(c.text, f);
    // Only a fragment has to appear, and the full reason is printed when it does not.
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
  }
}

TEST(Normalise, KeepsSumsWithinOneThousandth) {
  FeedInput f;
  // 0.5 + 0.5005 = 1.0005, which is within 0.001 of 1, so the fractions stay untouched and
  // normalised stays false.
  ASSERT_EQ(parseFeedList("methane=0.5,ethane=0.5005", f), "");
  ASSERT_EQ(normaliseFeed(f), "");
  EXPECT_FALSE(f.normalised);
  EXPECT_EQ(f.zfeed(1), 0.5f);
  EXPECT_EQ(f.zfeed(2), 0.5005f);
}

TEST(Normalise, DividesOtherSumsBySum) {
  FeedInput f;
  // 0.9 + 0.2 = 1.1 is outside the tolerance, so each fraction is divided by 1.1. sum keeps the
  // total from before the division.
  ASSERT_EQ(parseFeedList("methane=0.9,ethane=0.2", f), "");
  ASSERT_EQ(normaliseFeed(f), "");
  EXPECT_TRUE(f.normalised);
  // 0.9f + 0.2f in float, then each fraction divided by it.
  const float s = 0.9f + 0.2f;
  EXPECT_EQ(f.sum, s);
  EXPECT_EQ(f.zfeed(1), 0.9f / s);
  EXPECT_EQ(f.zfeed(2), 0.2f / s);
}

TEST(Order, FormersFirstIsopentaneLastAmongThem) {
  FeedInput f;
  ASSERT_EQ(parseFeedList("n-hexane=0.1,isopentane=0.1,methane=0.5,n-pentane=0.1,ethane=0.1,co2=0.1", f), "");
  orderFormersFirst(f);
  // Methane, ethane, CO2 and isopentane come first, with isopentane last among them. The other two
  // keep the order they were listed in, n-hexane (11) before n-pentane (9). The zexp values show
  // that each fraction moves with its code.
  const int expected[] = {1, 2, 8, 10, 11, 9};
  const float zexp[] = {0.5f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
  ASSERT_EQ(f.ncomp, 6);
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.icode(i), expected[i - 1]);
    EXPECT_EQ(f.zfeed(i), zexp[i - 1]);
  }
}

// A feed file of 16 lines in the fixed columns: code in 1-2, name in 5-32,
// fraction in 40-48. `fractions` holds the 9-column fraction field per code.
std::string feedFile(const std::vector<std::string>& fractions, int lines = 16) {
  // Names are indexed by code minus one. Lines past 16 wrap round to code 1 again.
  static const char* names[] = {"Methane",   "Ethane",           "Propane",  "i-Butane",
                                "n-Butane",  "Hydrogen Sulfide", "Nitrogen", "Carbon Dioxide",
                                "n-Pentane", "i-Pentane",        "Hexane",   "Heptane",
                                "Octane",    "Nonane",           "Decane",   "Toluene"};
  std::string s;
  for (int i = 0; i < lines; ++i) {
    char code[3];
    // "%2d" right-aligns the code in columns 1-2. The buffer holds two digits and the terminator.
    std::snprintf(code, sizeof code, "%2d", i % 16 + 1);
    std::string rec = std::string(code) + "  " + names[i % 16];
    // After the two-character code and two blanks, the name starts in column 5. Padding or cutting
    // to 39 characters puts the fraction field at column 40.
    rec.resize(39, ' ');
    // Codes without a given fraction get a 9-character zero.
    rec += i < static_cast<int>(fractions.size()) ? fractions[static_cast<std::size_t>(i)] : "0.0000000";
    s += rec + "\n";
  }
  return s;
}

class FeedFileTest : public ::testing::Test {
 protected:
  std::string write(const std::string& body) {
    // The file is named after the current test, so tests do not share files. Cases inside one test
    // overwrite the same file.
    const std::string path = ::testing::TempDir() + "batch_feed_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".DAT";
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(path) << body;
    return path;
  }
};

TEST_F(FeedFileTest, ImpliedDecimalsAndExplicitPoint) {
  // Without a point the last 7 digits are decimals: 5000000 is 0.5 and
  // 0500000 is 0.05; with a point the value is read as written.
  const std::string path = write(feedFile({"  5000000", "  0500000", "     0.45"}));
  FeedInput f;
  ASSERT_EQ(readFeedFile(path, f), "");
  ASSERT_EQ(f.ncomp, 3);
  EXPECT_EQ(f.icode(1), 1);
  EXPECT_EQ(f.zfeed(1), 0.5f);
  EXPECT_EQ(f.zfeed(2), 0.05f);
  EXPECT_EQ(f.zfeed(3), 0.45f);
}

TEST_F(FeedFileTest, ShortLineReadsAsZeroAndExtraLinesIgnored) {
  std::string body = feedFile({"0.9000000", "0.1000000"}, 20);
  // Cut line 3 to its name: a missing fraction reads as 0.
  const std::size_t l3 = body.find("\n", body.find("\n") + 1) + 1;
  body.replace(l3, body.find("\n", l3) - l3, " 3  Propane");
  const std::string path = write(body);
  FeedInput f;
  ASSERT_EQ(readFeedFile(path, f), "");
  EXPECT_EQ(f.ncomp, 2);
}

TEST_F(FeedFileTest, Refusals) {
  struct Case {
    const char* name;
    std::string body;
    const char* fragment;
  };
  std::string badCode = feedFile({"0.9000000", "0.1000000"});
  badCode.replace(0, 2, "17");
  std::string badNumber = feedFile({"0.9000000", "0.1x00000"});
  const Case cases[] = {
      {"fifteen lines", feedFile({"1.0000000"}, 15), "has 15 lines; 16 are needed"},
      {"code outside 1-16", badCode, "substance code 17 is not 1 to 16"},
      {"malformed fraction", badNumber, "line 2: the mole fraction in columns 40-48 is not a number"},
      {"every fraction zero", feedFile({}), "every mole fraction is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeedInput f;
    const std::string why = readFeedFile(write(c.body), f);
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
  }
  FeedInput f;
  // A path that cannot be opened is reported as a reason rather than thrown.
  EXPECT_NE(readFeedFile("/nonexistent/FEED.DAT", f).find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace meldon::batch
