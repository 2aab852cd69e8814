// The feed as the front ends describe it: names and codes, the list syntax,
// the checks, the sum rule and the order the hydrate solver needs.
#include "problem/feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace meldon {
namespace {

// The reason a "name=fraction,..." list is refused by the tools: its syntax
// first, then the checks of the feed; empty when it is taken.
std::string listed(const char* text, Feed& f) {
  if (Refusal r = parseComponentList(text, ',', f)) return r.why;
  return checkFeed(f).why;
}

struct NameCase {
  const char* name;
  const char* typed;
  int code;
};

TEST(ComponentCode, NamesAliasesAndCodes) {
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
      {"formula of i-butane", "i-C4H10", 4},
      {"formula of n-butane", "n-C4H10", 5},
      {"empty", "", 0},
      {"long digits", "001", 0},
      // A hyphen or blank may be dropped from a name, never from a code.
      {"minus two is no ethane", "-2", 0},
      {"plus one", "+1", 0},
      {"1-6 is no toluene", "1-6", 0},
      {"1-0 is no isopentane", "1-0", 0},
      {"1 6", "1 6", 0},
      {"1_6", "1_6", 0},
      {"code with blanks around", " 16 ", 16},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(componentCode(c.typed), c.code);
  }
}

TEST(ComponentOf, ACodeWithASignOrHyphenIsNamedAsNoCode) {
  for (const char* typed : {"-2", "+1", "1-6", "1-0", "0", "17", "1 6"}) {
    SCOPED_TRACE(typed);
    int code = -1;
    EXPECT_EQ(
        componentOf(typed, code).why,
        "'" + std::string(typed) + "' is not a substance code: codes are 1 to 16, written as digits alone");
    EXPECT_EQ(code, 0);
  }
  // As in meldon-batch's --feed: the list is refused at the code.
  Feed feed;
  EXPECT_EQ(parseComponentList("-2=0.5,1=0.5", ',', feed).why,
            "'-2' is not a substance code: codes are 1 to 16, written as digits alone");
  int code = 0;
  EXPECT_EQ(componentOf("hydrogen-sulfide", code).why, "");
  EXPECT_EQ(code, 6);
}

TEST(FeedList, ReadsNamesAndFractionsInOrder) {
  Feed f;
  ASSERT_EQ(listed("methane=0.9, ethane=0.07,propane = 0.03", f), "");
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
  Feed f;
  ASSERT_EQ(listed("methane=1,ethane=0", f), "");
  EXPECT_EQ(f.ncomp, 1);
}

struct RefusalCase {
  const char* name;
  const char* text;
  const char* fragment;  // part of the reason given
};

TEST(FeedList, Refusals) {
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
    Feed f;
    const std::string why = listed(c.text, f);
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
  }
}

// A list of components given as values follows the rules of the text list:
// the same feed, or the same reason, for the same components.
TEST(FeedOfComponents, SameFeedOrReasonAsTheTextList) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<ComponentAmount> items;
  };
  const Case cases[] = {
      {"names, formula and code",
       "methane=0.9,C2H6=0.07,3=0.03",
       {{"methane", 0.9f}, {"C2H6", 0.07f}, {"3", 0.03f}}},
      {"zero left out", "methane=1,ethane=0", {{"methane", 1.0f}, {"ethane", 0.0f}}},
      {"unknown name", "metane=1", {{"metane", 1.0f}}},
      {"negative", "methane=-0.1,ethane=1.1", {{"methane", -0.1f}, {"ethane", 1.1f}}},
      {"twice", "methane=0.5,CH4=0.5", {{"methane", 0.5f}, {"CH4", 0.5f}}},
      {"twice though zero",
       "methane=1,ethane=0,ethane=0",
       {{"methane", 1.0f}, {"ethane", 0.0f}, {"ethane", 0.0f}}},
      {"all zero", "methane=0", {{"methane", 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed fromText;
    Feed fromItems;
    const std::string textWhy = parseComponentList(c.text, ',', fromText).why;
    EXPECT_EQ(feedOfComponents(c.items, fromItems).why, textWhy);
    if (!textWhy.empty()) continue;
    ASSERT_EQ(fromItems.ncomp, fromText.ncomp);
    for (int i = 1; i <= fromText.ncomp; ++i) {
      EXPECT_EQ(fromItems.icode(i), fromText.icode(i));
      EXPECT_EQ(fromItems.cname(i).view(), fromText.cname(i).view());
      EXPECT_EQ(fromItems.zfeed(i), fromText.zfeed(i));
    }
  }
}

TEST(FeedOfComponents, EmptyListAndValuesNoTextCanHold) {
  Feed f;
  EXPECT_EQ(feedOfComponents({}, f).why, "no components given");
  // A fraction that is not a number passes the list and is refused by the
  // checks of the feed.
  ASSERT_EQ(feedOfComponents({{"methane", std::nanf("")}}, f).why, "");
  EXPECT_NE(checkFeed(f).why.find("between 0 and 1"), std::string::npos);
  std::vector<ComponentAmount> many;
  for (int code = 1; code <= 16; ++code) many.push_back({std::to_string(code), 0.05f});
  ASSERT_EQ(feedOfComponents(many, f).why, "");
  EXPECT_EQ(f.ncomp, 16);
}

TEST(ReadyFeed, ChecksNormalisesAndOrders) {
  Feed f;
  // Nitrogen, then n-hexane (no former), then methane: sum 1.2.
  ASSERT_EQ(feedOfComponents({{"nitrogen", 0.2f}, {"n-hexane", 0.1f}, {"methane", 0.9f}}, f).why, "");
  float sum = 0.0f;
  bool normalised = false;
  ASSERT_EQ(readyFeed(f, sum, normalised).why, "");
  EXPECT_EQ(sum, 0.2f + 0.1f + 0.9f);
  EXPECT_TRUE(normalised);
  // The formers first in the order given, then the non-former.
  EXPECT_EQ(f.icode(1), 7);
  EXPECT_EQ(f.icode(2), 1);
  EXPECT_EQ(f.icode(3), 11);
  EXPECT_EQ(f.zfeed(2), 0.9f / sum);
  // A sum within 0.001 of 1 is kept.
  Feed g;
  ASSERT_EQ(feedOfComponents({{"methane", 0.9995f}}, g).why, "");
  ASSERT_EQ(readyFeed(g, sum, normalised).why, "");
  EXPECT_FALSE(normalised);
  EXPECT_EQ(g.zfeed(1), 0.9995f);
  // The checks of checkFeed refuse, and nothing is reordered.
  Feed h;
  ASSERT_EQ(feedOfComponents({{"n-hexane", 1.0f}}, h).why, "");
  EXPECT_EQ(readyFeed(h, sum, normalised).why, checkFeed(h).why);
  EXPECT_NE(checkFeed(h).why, "");
}

TEST(Normalise, KeepsSumsWithinOneThousandth) {
  Feed f;
  ASSERT_EQ(listed("methane=0.5,ethane=0.5005", f), "");
  EXPECT_FALSE(normaliseFeed(f));
  EXPECT_EQ(f.zfeed(1), 0.5f);
  EXPECT_EQ(f.zfeed(2), 0.5005f);
}

TEST(Normalise, DividesOtherSumsBySum) {
  Feed f;
  ASSERT_EQ(listed("methane=0.9,ethane=0.2", f), "");
  EXPECT_TRUE(normaliseFeed(f));
  // 0.9f + 0.2f in float, then each fraction divided by it.
  const float s = 0.9f + 0.2f;
  EXPECT_EQ(f.zfeed(1), 0.9f / s);
  EXPECT_EQ(f.zfeed(2), 0.2f / s);
}

TEST(Order, FormersFirstIsopentaneLastAmongThem) {
  Feed f;
  ASSERT_EQ(listed("n-hexane=0.1,isopentane=0.1,methane=0.5,n-pentane=0.1,ethane=0.1,co2=0.1", f), "");
  orderFormersFirst(f);
  const int expected[] = {1, 2, 8, 10, 11, 9};
  const float zexp[] = {0.5f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
  ASSERT_EQ(f.ncomp, 6);
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.icode(i), expected[i - 1]);
    EXPECT_EQ(f.zfeed(i), zexp[i - 1]);
  }
}

TEST(CheckFeed, CodesRepeatsFractionsAndFormers) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    const char* fragment;  // empty: taken
  };
  const Case cases[] = {
      {"a natural gas", {{1, 0.9f}, {2, 0.1f}}, ""},
      {"code 17", {{1, 0.9f}, {17, 0.1f}}, "substance code 17 is not 1 to 16"},
      {"code 0", {{0, 0.9f}, {1, 0.1f}}, "substance code 0 is not 1 to 16"},
      {"repeated", {{1, 0.5f}, {2, 0.2f}, {1, 0.3f}}, "Methane is listed twice"},
      {"negative", {{1, 1.1f}, {2, -0.1f}}, "between 0 and 1"},
      {"no former", {{9, 0.5f}, {10, 0.5f}}, "no hydrate former of structure I or II"},
      {"none", {}, "no components"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed f;
    for (const auto& [code, z] : c.feed) {
      ++f.ncomp;
      f.icode(f.ncomp) = code;
      f.zfeed(f.ncomp) = z;
    }
    const std::string why = checkFeed(f).why;
    if (std::string(c.fragment).empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
    }
  }
}

TEST(CheckFeed, FirstBadCodeAndFirstRepeatArePositions) {
  CompIVec icode;
  icode(1) = 1;
  icode(2) = 2;
  icode(3) = 17;
  icode(4) = 2;
  EXPECT_EQ(firstBadCode(icode, 2), 0);
  EXPECT_EQ(firstBadCode(icode, 4), 3);
  // Codes 2 at positions 2 and 4: the earlier position of the pair.
  EXPECT_EQ(firstRepeat(icode, 3), 0);
  EXPECT_EQ(firstRepeat(icode, 4), 2);
}

TEST(LoadFeed, SelectsSrkAndLoadsTheConstants) {
  Feed f;
  ASSERT_EQ(listed("methane=0.9,ethane=0.1", f), "");
  State st;
  ASSERT_EQ(loadFeed(st, f), 0);
  EXPECT_EQ(st.eos.ieos, 1);
  EXPECT_EQ(st.feed.ncomp, 2);
  // The property loader has named the components and copied their constants.
  EXPECT_EQ(st.feed.cname(1).view().substr(0, 7), "Methane");
  EXPECT_EQ(st.pure.tc(2), 305.88f);
  f.icode(2) = 17;
  State bad;
  EXPECT_EQ(loadFeed(bad, f), 1);
}

}  // namespace
}  // namespace meldon
