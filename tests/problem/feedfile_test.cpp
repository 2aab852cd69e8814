// Fields and records of the fixed-column feed file.
#include "problem/feedfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace meldon {
namespace {

TEST(FeedField, Code) {
  struct Case {
    const char* field;
    bool ok;
    int code;
  } cases[] = {
      {" 1", true, 1},  {"1 ", true, 1},   {"16", true, 16},       {"  ", true, 0},
      {"17", true, 17}, {"-1", true, -1},  {"+3", true, 3},        {"1a", false, 0},
      {"..", false, 0}, {"\t1", false, 0}, {"\x01\x02", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    int code = 99;
    ASSERT_EQ(c.ok, feedCode(c.field, code));
    if (c.ok) {
      EXPECT_EQ(c.code, code);
    }
  }
}

TEST(FeedField, Fraction) {
  // Expected values: the decimal value of the field, rounded to float by the
  // compiler from the literal (an implied point moves it 7 places left).
  struct Case {
    const char* field;
    bool ok;
    float frac;
  } cases[] = {
      {"0.9000000", true, 0.9f},
      {"  0.90   ", true, 0.9f},
      {"5000000  ", true, 0.5f},  // no point: last 7 digits are decimals
      {"  5000000", true, 0.5f},
      {"0500000  ", true, 0.05f},  // the example of the file's description
      {"1        ", true, 1e-7f},
      {"12345678 ", true, 1.2345678f},
      {"999999999", true, 99.9999999f},
      {"99999999.", true, 99999999.0f},
      {"0. 5", true, 0.5f},  // blanks inside are ignored
      {"5 000 000", true, 0.5f},
      {".1       ", true, 0.1f},
      {"-0.1     ", true, -0.1f},
      {"+.25     ", true, 0.25f},
      {"         ", true, 0.0f},
      {"0.0000000", true, 0.0f},
      {"0000000  ", true, 0.0f},
      {"1.2.3    ", false, 0.0f},
      {"1.0E-1   ", false, 0.0f},  // fixed point only, no exponent
      {"abc      ", false, 0.0f},
      {".        ", false, 0.0f},
      {"-        ", false, 0.0f},
      {"0.5-     ", false, 0.0f},
      {"nan      ", false, 0.0f},
      {"\xff\xfe\x00\x01", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    float frac = 42.0f;
    ASSERT_EQ(c.ok, feedFraction(c.field, frac));
    if (c.ok) {
      EXPECT_EQ(c.frac, frac);
    } else {
      EXPECT_EQ(42.0f, frac);
    }
  }
}

TEST(FeedRecord, FixedColumns) {
  FeedRecord rec;
  //                 1234567890123456789012345678901234567890123456789
  ASSERT_TRUE(feedRecord(" 1  Methane                            0.9000000 ignored", rec));
  EXPECT_EQ(1, rec.code);
  EXPECT_EQ("Methane                     ", rec.name.view());
  EXPECT_EQ(0.9f, rec.frac);
}

TEST(FeedRecord, ColumnsBetweenFieldsAreIgnored) {
  FeedRecord rec;
  ASSERT_TRUE(feedRecord("2 xxEthane                      zzzzzzz5000000  xyz", rec));
  EXPECT_EQ(2, rec.code);
  EXPECT_EQ("Ethane                      ", rec.name.view());
  EXPECT_EQ(0.5f, rec.frac);
}

TEST(FeedRecord, ShortLinesReadAsPaddedWithBlanks) {
  struct Case {
    const char* name;
    const char* text;
    int code;
    const char* cname;
  } cases[] = {
      {"empty", "", 0, "                            "},
      {"code only", "7", 7, "                            "},
      {"name cut", " 3  Prop", 3, "Prop                        "},
      {"fraction missing", "16  Toluene", 16, "Toluene                     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeedRecord rec;
    ASSERT_TRUE(feedRecord(c.text, rec));
    EXPECT_EQ(c.code, rec.code);
    EXPECT_EQ(c.cname, rec.name.view());
    EXPECT_EQ(0.0f, rec.frac);
  }
}

TEST(FeedRecord, LineEndingInsideTheFractionField) {
  FeedRecord rec;
  // The field holds "0.25" and blanks: the line ends at column 43.
  ASSERT_TRUE(feedRecord(" 1  Methane                            0.25", rec));
  EXPECT_EQ(0.25f, rec.frac);
}

TEST(FeedRecord, MalformedFieldsAndBinaryBytes) {
  FeedRecord rec;
  EXPECT_FALSE(feedRecord("x1  Methane                            0.9000000", rec));
  EXPECT_FALSE(feedRecord(" 1  Methane                            0.9x00000", rec));
  std::string binary(200, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
  EXPECT_FALSE(feedRecord(binary, rec));
  // A name of any bytes is taken as it is.
  std::string odd = " 1  ";
  odd += std::string(28, '\xff');
  odd += std::string(7, ' ') + "0.5";
  ASSERT_TRUE(feedRecord(odd, rec));
  EXPECT_EQ(std::string(28, '\xff'), rec.name.view());
}

// A feed file of 16 lines (or `lines`) in the fixed columns: code in 1-2,
// name in 5-32, fraction in 40-48. `fractions` holds the 9-column fraction
// field per code.
std::string feedFile(const std::vector<std::string>& fractions, int lines = 16) {
  static const char* names[] = {"Methane",   "Ethane",           "Propane",  "i-Butane",
                                "n-Butane",  "Hydrogen Sulfide", "Nitrogen", "Carbon Dioxide",
                                "n-Pentane", "i-Pentane",        "Hexane",   "Heptane",
                                "Octane",    "Nonane",           "Decane",   "Toluene"};
  std::string s;
  for (int i = 0; i < lines; ++i) {
    char code[3];
    std::snprintf(code, sizeof code, "%2d", i % 16 + 1);
    std::string rec = std::string(code) + "  " + names[i % 16];
    rec.resize(39, ' ');
    rec += i < static_cast<int>(fractions.size()) ? fractions[static_cast<std::size_t>(i)] : "0.0000000";
    s += rec + "\n";
  }
  return s;
}

// Reads the records of body; the fault's line and reason when it cannot.
bool readBody(const std::string& body, Feed& feed, FeedFileFault& fault) {
  std::istringstream in(body);
  FeedRecord rec[kFeedRecords];
  if (!readFeedRecords(in, rec, fault)) return false;
  feedOfRecords(rec, feed);
  return true;
}

TEST(FeedRecords, ImpliedDecimalsAndExplicitPoint) {
  // Without a point the last 7 digits are decimals: 5000000 is 0.5 and
  // 0500000 is 0.05; with a point the value is read as written.
  Feed f;
  FeedFileFault fault;
  ASSERT_TRUE(readBody(feedFile({"  5000000", "  0500000", "     0.45"}), f, fault)) << fault.why;
  ASSERT_EQ(f.ncomp, 3);
  EXPECT_EQ(f.icode(1), 1);
  EXPECT_EQ(f.cname(2).view(), "Ethane                      ");
  EXPECT_EQ(f.zfeed(1), 0.5f);
  EXPECT_EQ(f.zfeed(2), 0.05f);
  EXPECT_EQ(f.zfeed(3), 0.45f);
}

TEST(FeedRecords, ShortLineReadsAsZeroAndExtraLinesIgnored) {
  std::string body = feedFile({"0.9000000", "0.1000000"}, 20);
  // Cut line 3 to its name: a missing fraction reads as 0.
  const std::size_t l3 = body.find("\n", body.find("\n") + 1) + 1;
  body.replace(l3, body.find("\n", l3) - l3, " 3  Propane");
  Feed f;
  FeedFileFault fault;
  ASSERT_TRUE(readBody(body, f, fault));
  EXPECT_EQ(f.ncomp, 2);
}

TEST(FeedRecords, FaultsNameTheLine) {
  struct Case {
    const char* name;
    std::string body;
    int line;
    const char* fragment;
  };
  std::string badCode = feedFile({"0.9000000", "0.1000000"});
  badCode.replace(0, 2, "x1");
  const Case cases[] = {
      {"fifteen lines", feedFile({"1.0000000"}, 15), 16, "the file has 15 lines; 16 are needed"},
      {"malformed fraction", feedFile({"0.9000000", "0.1x00000"}), 2, "columns 40-48 is not a number"},
      {"exponent", feedFile({"0.9000000", "  1.0E-1"}), 2, "without an exponent"},
      {"malformed code", badCode, 1, "the code in columns 1-2 is not a number"},
      {"empty", "", 1, "the file has 0 lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed f;
    FeedFileFault fault;
    EXPECT_FALSE(readBody(c.body, f, fault));
    EXPECT_EQ(fault.line, c.line);
    EXPECT_NE(fault.why.find(c.fragment), std::string::npos) << fault.why;
  }
}

// A stream that never ends a line, as /dev/zero: the reader stops after
// kFeedFileMaxBytes instead of reading for ever.
struct Zeros : std::streambuf {
  char buf[4096] = {};
  int underflow() override {
    setg(buf, buf, buf + sizeof buf);
    return 0;
  }
};

TEST(FeedRecords, AFileThatNeverEndsALineIsUnreadable) {
  Zeros zeros;
  std::istream in(&zeros);
  FeedRecord rec[kFeedRecords];
  FeedFileFault fault;
  EXPECT_FALSE(readFeedRecords(in, rec, fault));
  EXPECT_EQ(fault.line, 1);
  EXPECT_NE(fault.why.find("more than 16 MiB"), std::string::npos) << fault.why;
}

TEST(FeedRecords, LongLinesAreReadByTheirFirstColumns) {
  // A megabyte after column 48 of the first record is ignored.
  std::string body = feedFile({"0.6000000", "0.4000000"});
  body.insert(body.find('\n'), std::string(1 << 20, '9'));
  Feed f;
  FeedFileFault fault;
  ASSERT_TRUE(readBody(body, f, fault)) << fault.why;
  EXPECT_EQ(f.zfeed(1), 0.6f);
}

TEST(FeedRecords, EveryFractionZeroGivesNoComponent) {
  Feed f;
  FeedFileFault fault;
  ASSERT_TRUE(readBody(feedFile({}), f, fault));
  EXPECT_EQ(f.ncomp, 0);
}

}  // namespace
}  // namespace meldon
