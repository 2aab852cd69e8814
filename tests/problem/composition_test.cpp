// Compositions as engineers give them: short names, mol %, and files of
// name,amount lines.
#include "problem/composition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problem/feed.h"

namespace meldon {
namespace {

// Each typed short name goes through componentCode, which returns 0 on refusal. Letter case does
// not matter ("c2", "IC4"), and a hyphen after the prefix is taken ("n-C4"). Bare C6 and C7 each
// give one code, 11 and 12. C4 and C5 give 0 because each has two isomers in the table, and C11
// and iC6 give 0 because the table has no such entry.
TEST(ShortNames, CarbonNumbersAndIsomers) {
  struct Case {
    const char* typed;
    int code;
  };
  // The component table: 1 methane ... 4 i-butane, 5 n-butane, 9 n-pentane,
  // 10 isopentane, 11 n-hexane, 12 heptane ... 15 decane.
  const Case cases[] = {
      {"C1", 1},    {"c2", 2},  {"C3", 3},   {"iC4", 4}, {"IC4", 4},  {"nC4", 5}, {"n-C4", 5}, {"iC5", 10},
      {"nC5", 9},   {"C6", 11}, {"nC6", 11}, {"C7", 12}, {"nC7", 12}, {"C8", 13}, {"C9", 14},  {"C10", 15},
      {"nC10", 15}, {"H2S", 6}, {"N2", 7},   {"CO2", 8}, {"C11", 0},  {"C4", 0},  {"C5", 0},   {"iC6", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(componentCode(c.typed), c.code);
  }
}

// Butane and pentane are refused whether typed as a carbon number or as a word. The reason quotes
// the text exactly as typed and names both short names to write instead.
TEST(ShortNames, AmbiguousNamesSayWhichToWrite) {
  struct Case {
    const char* typed;
    const char* why;
  };
  const Case cases[] = {
      {"C4", "'C4' is ambiguous: say iC4 (i-butane) or nC4 (n-butane)"},
      {"butane", "'butane' is ambiguous: say iC4 (i-butane) or nC4 (n-butane)"},
      {"c5", "'c5' is ambiguous: say iC5 (isopentane) or nC5 (n-pentane)"},
      {"Pentane", "'Pentane' is ambiguous: say iC5 (isopentane) or nC5 (n-pentane)"},
      {"C11", "unknown component 'C11'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The code starts at -1, so the check below proves componentOf writes 0 on a refusal rather
    // than leaving the variable untouched.
    int code = -1;
    EXPECT_EQ(componentOf(c.typed, code).why, c.why);
    EXPECT_EQ(code, 0);
  }
}

// The feed of a typed list, or the reason it is refused.
std::string feedOf(const char* text, Feed& f, AmountReading& how) {
  std::vector<TypedAmount> items;
  // A Refusal that tests true carries a reason, so a syntax error is returned before any feed is
  // built.
  if (Refusal r = parseAmountList(text, ',', items)) return r.why;
  // Passing false means no file has declared the amounts to be percentages, so the reading is
  // decided from the typed text alone.
  return feedOfAmounts(items, false, f, how).why;
}

TEST(Amounts, FractionsPercentSignsAndPercentAboveOne) {
  struct Case {
    const char* name;
    const char* text;
    bool percent, inferred;
    std::vector<float> z;  // the fractions taken
  };
  // A percentage is its fraction times 100: 90 % is the float nearest to
  // 0.9, exactly as if 0.9 had been typed; 7.3 % the float nearest 0.073.
  const Case cases[] = {
      {"fractions", "C1=0.9,C2=0.07,C3=0.03", false, false, {0.9f, 0.07f, 0.03f}},
      {"percent signs", "C1=90%,C2=7%,C3=3%", true, false, {0.9f, 0.07f, 0.03f}},
      {"blank before the sign", "C1=89.7 %,C2=7.3 %,C3=3%", true, false, {0.897f, 0.073f, 0.03f}},
      {"an amount above 1", "C1=90,C2=7,C3=3", true, true, {0.9f, 0.07f, 0.03f}},
      {"above 1 and not summing to 100", "C1=9,C2=1", true, true, {0.09f, 0.01f}},
      {"all at most 1", "C1=1,C2=0.5", false, false, {1.0f, 0.5f}},
      {"small percentages", "C1=0.5%,CO2=0.25%", true, false, {0.005f, 0.0025f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed f;
    AmountReading how;
    // ASSERT inside the loop returns from the whole test, so the first case that is refused ends
    // the run.
    ASSERT_EQ(feedOf(c.text, f, how), "");
    EXPECT_EQ(how.percent, c.percent);
    EXPECT_EQ(how.inferred, c.inferred);
    ASSERT_EQ(f.ncomp, static_cast<int>(c.z.size()));
    // Feed positions count from 1, and fractions are compared as exact floats.
    for (int i = 1; i <= f.ncomp; ++i) EXPECT_EQ(f.zfeed(i), c.z[static_cast<std::size_t>(i) - 1]) << i;
  }
  // how.example quotes an amount back exactly as it was typed, here the first one, 90, which lies
  // above 1.
  Feed f;
  AmountReading how;
  ASSERT_EQ(feedOf("C1=90,C2=7,C3=3", f, how), "");
  EXPECT_EQ(how.example, "C1=90");
}

// Reasons are matched as substrings, so each case checks only the part it names. "methane" counts
// as a repeat of C1 and is reported by its table spelling.
TEST(Amounts, Refusals) {
  struct Case {
    const char* name;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"signs on some", "C1=90%,C2=10", "write every amount with a % sign or none (1 of 2 have one)"},
      {"not a number", "C1=ninety", "'ninety' is not a mole fraction or a mol % (component C1)"},
      {"sign alone", "C1=%", "'%' is not a mole fraction or a mol % (component C1)"},
      {"no equals", "C1", "'C1' is not of the form name=amount"},
      {"above 100", "C1=101%", "the mol % of C1 must lie between 0 and 100 (got 101)"},
      {"ambiguous before its amount", "C4=x", "'C4' is ambiguous"},
      {"twice", "C1=50%,methane=50%", "Methane is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed f;
    AmountReading how;
    const std::string why = feedOf(c.text, f, how);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// With the file declaring percent, 0.5 is read as 0.5 % and becomes 0.005. Percent is set but not
// inferred, although no amount carries a sign or lies above 1.
TEST(Amounts, PercentDeclaredByAFile) {
  std::vector<TypedAmount> items;
  ASSERT_EQ(parseAmountList("C1=0.5,C2=0.5", ',', items).why, "");
  Feed f;
  AmountReading how;
  ASSERT_EQ(feedOfAmounts(items, true, f, how).why, "");
  EXPECT_TRUE(how.percent);
  EXPECT_FALSE(how.inferred);
  EXPECT_EQ(f.zfeed(1), 0.005f);
}

// A comma-separated name,amount text may begin with comment, blank and header lines. Fixed-column
// lines with no comma, and empty text, do not count.
TEST(CompositionFile, FormatOfAFeedFile) {
  EXPECT_TRUE(isCompositionList("C1,0.9\nC2,0.1\n"));
  EXPECT_TRUE(isCompositionList("# analysis of 3 May\n\ncomponent,mol%\nC1,90\n"));
  // FEED.DAT: fixed columns, no comma.
  EXPECT_FALSE(isCompositionList(" 1  Methane                                0.9000000\n"));
  EXPECT_FALSE(isCompositionList(""));
}

// parseCompositionText keeps amounts as typed, so 90 stays 90 and is not scaled. A header
// containing "%" or "percent" sets percent. Blanks around fields, carriage returns and surrounding
// quotes are stripped.
TEST(CompositionFile, HeadersCommentsQuotesAndLineEnds) {
  struct Case {
    const char* name;
    const char* text;
    bool percent;
    std::vector<std::string> names;
    std::vector<float> amounts;
  };
  const Case cases[] = {
      {"no header", "C1,0.9\nC2,0.07\nC3,0.03\n", false, {"C1", "C2", "C3"}, {0.9f, 0.07f, 0.03f}},
      {"header",
       "component,mole fraction\nmethane,0.9\nethane,0.1",
       false,
       {"methane", "ethane"},
       {0.9f, 0.1f}},
      {"percent header", "Component,Mol %\nC1,90\nC2,10\n", true, {"C1", "C2"}, {90.0f, 10.0f}},
      {"percent word", "name,percent\nC1,90\nC2,10\n", true, {"C1", "C2"}, {90.0f, 10.0f}},
      {"comments and blank lines",
       "# gas\n\nC1,0.9\n  # more\nC2,0.1\n\n",
       false,
       {"C1", "C2"},
       {0.9f, 0.1f}},
      {"CRLF and blanks", "C1 , 0.9\r\nC2,0.1\r\n", false, {"C1", "C2"}, {0.9f, 0.1f}},
      {"quoted", "\"Carbon Dioxide\",\"0.1\"\n\"C1\",0.9\n", false, {"Carbon Dioxide", "C1"}, {0.1f, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TypedAmount> items;
    bool percent = false;
    ASSERT_EQ(parseCompositionText(c.text, items, percent).why, "");
    EXPECT_EQ(percent, c.percent);
    ASSERT_EQ(items.size(), c.names.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].name, c.names[i]);
      EXPECT_EQ(items[i].amount, c.amounts[i]);
    }
  }
}

TEST(CompositionFile, RefusalsNameTheLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"three fields", "C1,0.9\nC2,0.05,x\n",
       "line 2: expected two fields, a component and its amount (got 3)"},
      {"unknown", "component,amount\n# c\nmetane,0.9\n", "line 3: unknown component 'metane'"},
      // A first line naming a component is no header: its amount is wrong.
      {"bad first amount", "C1,abc\nC2,0.1\n",
       "line 1: 'abc' is not a mole fraction or a mol % (component C1)"},
      {"empty", "# nothing\n\n", "holds no component"},
      {"header only", "component,fraction\n", "holds no component"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TypedAmount> items;
    bool percent = false;
    // rfind(c.why, 0) == 0 checks that the reason starts with the expected text. The parse is run
    // again only to print the reason when that check fails.
    EXPECT_EQ(parseCompositionText(c.text, items, percent).why.rfind(c.why, 0), 0u)
        << parseCompositionText(c.text, items, percent).why;
  }
}

}  // namespace
}  // namespace meldon
