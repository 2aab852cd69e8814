// Fixed-field formats of the screen and its line rule.
#include "data/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace meldon {
namespace {

struct FixedCase {
  const char* name;
  float value;
  int w, d;
  const char* expected;
};

TEST(Fixed, FieldTable) {
  const float inf = std::numeric_limits<float>::infinity();
  const FixedCase cases[] = {
      {"fits with blanks", 0.5f, 8, 6, "0.500000"},
      {"right aligned", 1.1f, 9, 5, "  1.10000"},
      {"leading zero dropped", 0.1234f, 5, 4, ".1234"},
      {"negative leading zero dropped", -0.1234f, 6, 4, "-.1234"},
      {"negative with zero when room", -0.1234f, 7, 4, "-0.1234"},
      {"overflow gives asterisks", 100.0f, 6, 3, "******"},
      {"rounds up into wider number", 9.99995f, 6, 4, "******"},
      {"rounds up within field", 9.99995f, 7, 4, "10.0000"},
      {"kelvin lower bound", 140.0f, 7, 2, " 140.00"},
      {"fahrenheit lower bound", -207.67f, 7, 2, "-207.67"},
      {"one atmosphere in kPa", 101.325f, 11, 3, "    101.325"},
      {"zero", 0.0f, 6, 4, "0.0000"},
      {"one", 1.0f, 6, 4, "1.0000"},
      {"not a number", std::nanf(""), 6, 4, "   NaN"},
      {"infinity wide", inf, 9, 3, " Infinity"},
      {"infinity narrow", inf, 6, 3, "   Inf"},
      {"minus infinity narrow", -inf, 6, 3, "  -Inf"},
      {"not a number too narrow", std::nanf(""), 2, 0, "**"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fixed(c.value, c.w, c.d), c.expected);
  }
}

TEST(FixedOrExponent, ANumberTooLargeForItsFieldKeepsItsValue) {
  const float inf = std::numeric_limits<float>::infinity();
  const FixedCase cases[] = {
      {"fits: as fixed", 70.0f, 14, 4, "       70.0000"},
      {"leading zero dropped as fixed", 0.1234f, 5, 4, ".1234"},
      // 3.4e38 bar in the 14-wide pressure column of 4 decimals: the
      // shortest text that reads back as the float, after a blank.
      {"3.4e38 bar", 3.4e38f, 14, 4, "       3.4e+38"},
      {"largest float", 3.4028235e38f, 16, 4, "   3.4028235e+38"},
      {"largest float, fewer digits fit", 3.4028235e38f, 12, 4, " 3.40282e+38"},
      {"negative", -1.5e20f, 12, 2, "    -1.5e+20"},
      {"not even one digit fits", 3.4e38f, 4, 0, "****"},
      {"infinity as fixed gives it", inf, 9, 3, " Infinity"},
      {"not a number as fixed gives it", std::nanf(""), 6, 4, "   NaN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fixedOrExponent(c.value, c.w, c.d), c.expected);
    EXPECT_EQ(fixedOrExponent(c.value, c.w, c.d).size(), static_cast<std::size_t>(c.w));
  }
}

TEST(FixedDecimals, AsPrintfInTheClassicLocale) {
  // The reference: the C library's own "%.*f", this test running in the
  // classic locale.
  const double values[] = {0.0, -0.0, 0.125, 2.675, -1.005, 1e-7, 123456.789, 3.4028234663852886e38, 1e300};
  for (const double v : values) {
    for (int d = 0; d <= 7; ++d) {
      char buf[400];
      std::snprintf(buf, sizeof buf, "%.*f", d, v);
      EXPECT_EQ(fixedDecimals(v, d), buf) << v << " " << d;
    }
  }
}

TEST(Fixed, IntegerAndText) {
  EXPECT_EQ(ifield(8, 2), " 8");
  EXPECT_EQ(ifield(123, 2), "**");
  EXPECT_EQ(ifield(-5, 3), " -5");
  EXPECT_EQ(rjust("K", 3), "  K");
  EXPECT_EQ(rjust("Methane", 4), "Meth");
}

TEST(Screen, LinesAndClearing) {
  std::ostringstream out;
  Screen scr{&out, 0};
  line(scr, "a");
  line(scr);
  blank(scr, 2);
  clrscr(scr);
  EXPECT_EQ(out.str(), "a\n\n\n\n" + std::string(26, '\n'));
  EXPECT_FALSE(scr.open);
}

// A prompt leaves the cursor after it; whatever is written next starts on a
// line of its own, so the prompt's line is ended before the statement's own text.
struct PromptCase {
  const char* name;
  void (*next)(Screen&);
  std::string expected;  // after "P: "
};

TEST(Screen, EveryStatementAfterAPromptStartsANewLine) {
  const PromptCase cases[] = {
      {"empty line", [](Screen& s) { line(s); }, "\n\n"},
      {"text line", [](Screen& s) { line(s, "x"); }, "\nx\n"},
      {"two empty lines", [](Screen& s) { blank(s, 2); }, "\n\n\n"},
      {"clearing", [](Screen& s) { clrscr(s); }, "\n" + std::string(26, '\n')},
      {"another prompt", [](Screen& s) { put(s, "Q: "); }, "\nQ: "},
      {"an empty put", [](Screen& s) { put(s, ""); }, "\n"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    Screen scr{&out, 0};
    put(scr, "P: ");
    EXPECT_TRUE(scr.open);
    c.next(scr);
    EXPECT_EQ(out.str(), "P: " + c.expected);
  }
}

TEST(Screen, OnlyOneLineBreakEndsAPrompt) {
  // The first statement ends the prompt's line; the ones after it write
  // only their own text.
  std::ostringstream out;
  Screen scr{&out, 0};
  line(scr);
  put(scr, " Mole Fraction of  Methane : ");
  line(scr);
  put(scr, " Mole Fraction of  Ethane : ");
  clrscr(scr);
  line(scr, "menu");
  EXPECT_EQ(out.str(), "\n Mole Fraction of  Methane : \n\n Mole Fraction of  Ethane : \n" +
                           std::string(26, '\n') + "menu\n");
}

TEST(Screen, APutEndingInALineBreakLeavesNoLineOpen) {
  std::ostringstream out;
  Screen scr{&out, 0};
  put(scr, "a\n");
  line(scr, "b");
  EXPECT_EQ(out.str(), "a\nb\n");
}

TEST(Screen, APromptAtTheEndStaysOpen) {
  // The input ended at the prompt: nothing more is written, so no line
  // break follows it.
  std::ostringstream out;
  Screen scr{&out, 0};
  line(scr, "head");
  put(scr, " Weight Fraction of NaCl    :   ");
  EXPECT_EQ(out.str(), "head\n Weight Fraction of NaCl    :   ");
  EXPECT_TRUE(scr.open);
}

}  // namespace
}  // namespace meldon
