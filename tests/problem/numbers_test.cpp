// Numbers read and written by one rule: a number beyond the float range
// told from no number, counts too large for an integer, and the same
// results under a locale whose decimal separator is a comma.
#include "problem/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include "comma_locale.h"
#include "data/screen.h"
#include "problem/curve.h"
#include "problem/text.h"

namespace meldon {
namespace {

TEST(ReadRealItem, NumbersBeyondTheFloatRangeAreOutOfRange) {
  // Expected values: the compiler's own rounding of the same literals.
  struct Case {
    const char* item;
    NumberRead read;
    float value;
  } cases[] = {
      {"0.5", NumberRead::ok, 0.5f},
      {"-2.5D+1", NumberRead::ok, -25.0f},
      {"3.4028234e38", NumberRead::ok, 3.4028234e38f},
      // Below the smallest float: zero of its sign.
      {"1e-50", NumberRead::ok, 0.0f},
      {"-1e-50", NumberRead::ok, -0.0f},
      {"0.0000001e-999999999999", NumberRead::ok, 0.0f},
      {"1e39", NumberRead::outOfRange, 0.0f},
      {"-1e39", NumberRead::outOfRange, 0.0f},
      {"3.5e38", NumberRead::outOfRange, 0.0f},
      {"1e308", NumberRead::outOfRange, 0.0f},
      {"0.001e42", NumberRead::outOfRange, 0.0f},
      {"100000000000000000000000000000000000000000", NumberRead::outOfRange, 0.0f},
      {"1e999999999999", NumberRead::outOfRange, 0.0f},
      {"inf", NumberRead::notNumber, 0.0f},
      {"nan", NumberRead::notNumber, 0.0f},
      {"0,5", NumberRead::notNumber, 0.0f},
      {"1e", NumberRead::notNumber, 0.0f},
      {"0x1p3", NumberRead::notNumber, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    float v = 7.0f;
    EXPECT_EQ(readRealItem(c.item, v), c.read);
    if (c.read == NumberRead::ok) {
      EXPECT_EQ(v, c.value);
      EXPECT_EQ(std::signbit(v), std::signbit(c.value));
    } else {
      EXPECT_EQ(v, 7.0f) << "a number not read leaves the value as it was";
    }
    EXPECT_EQ(parseRealItem(c.item, v), c.read == NumberRead::ok);
  }
}

TEST(ReadDecimalItem, RoundsOnceToADoubleWithinTheFloatRange) {
  double v = 0.0;
  ASSERT_EQ(readDecimalItem("0.1", v), NumberRead::ok);
  EXPECT_EQ(v, 0.1);
  // A step too small for a float is still a step in double.
  ASSERT_EQ(readDecimalItem("1d-300", v), NumberRead::ok);
  EXPECT_EQ(v, 1e-300);
  EXPECT_EQ(readDecimalItem("1e39", v), NumberRead::outOfRange);
  EXPECT_EQ(readDecimalItem("1e400", v), NumberRead::outOfRange);
  ASSERT_EQ(readDecimalItem("1e-400", v), NumberRead::ok);
  EXPECT_EQ(v, 0.0);
}

TEST(NumberFault, OutOfRangeIsNotCalledNoNumber) {
  EXPECT_EQ(numberFault("1e308", NumberRead::outOfRange, "a number"),
            "'1e308' is out of range: numbers are taken up to 3.4028235e+38 in size");
  EXPECT_EQ(numberFault("ten", NumberRead::notNumber, "a number"), "'ten' is not a number");
}

TEST(CountText, WholeWhileExactElseAbout) {
  EXPECT_EQ(countText(0.0), "0");
  EXPECT_EQ(countText(180001.0), "180001");
  // 2^53, the last whole number before doubles skip some.
  EXPECT_EQ(countText(9007199254740992.0), "9007199254740992");
  EXPECT_EQ(countText(1.9e32), "about 1.9e+32");
  EXPECT_EQ(countText(std::numeric_limits<double>::infinity()), "more than 1e+308");
}

TEST(RangeCount, CountedInFloatingPointWithTheTrueCount) {
  struct Case {
    const char* name;
    double from, to, step;
    const char* refusal;
    int n;
  } cases[] = {
      {"whole steps, the end included", 140.0, 330.0, 10.0, "", 20},
      {"down", 330.0, 140.0, 10.0, "", 20},
      {"the end off the steps, counted", 0.0, 10.0, 3.0, "", 5},
      {"at the limit", 0.0, 9999.0, 1.0, "", 10000},
      {"at the limit with the end off the steps", 0.0, 9998.5, 1.0, "", 10000},
      {"beyond it by the end", 0.0, 9999.5, 1.0,
       "the range holds 10001 temperatures; at most 10000 are allowed", 0},
      {"one more", 0.0, 10000.0, 1.0, "the range holds 10001 temperatures; at most 10000 are allowed", 0},
      // (330 - 140) / 1e-30 + 1: beyond any integer type.
      {"1e-30", 140.0, 330.0, 1e-30, "the range holds about 1.9e+32 temperatures; at most 10000 are allowed",
       0},
      {"smallest double", 140.0, 330.0, 5e-324,
       "the range holds more than 1e+308 temperatures; at most 10000 are allowed", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = -1;
    const Refusal r = rangeCount(c.from, c.to, c.step, 10000, "temperatures", n);
    EXPECT_EQ(r.why, c.refusal);
    if (!r) {
      EXPECT_EQ(n, c.n);
    }
  }
}

// ---------------------------------------------------------------------------
// Under a comma-decimal locale.

class CommaLocale : public test::CommaLocaleTest {};

TEST_F(CommaLocale, ReadingAndWritingAreThoseOfTheClassicLocale) {
  // The references: each text read and written in the classic locale, by
  // the C library, before the comma locale is set.
  const char* items[] = {"0.9", "20.5", "283.15", "1.0005", "-0.25", "2.5D+1", "1e-50"};
  float read[std::size(items)];
  for (std::size_t i = 0; i < std::size(items); ++i) ASSERT_TRUE(parseRealItem(items[i], read[i]));
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.4f", 1234.56789);

  const test::CommaLocaleScope inComma(comma());
  // The scope is in effect: the C library and the C++ streams write commas.
  char c[16];
  std::snprintf(c, sizeof c, "%.1f", 0.5);
  EXPECT_STREQ(c, "0,5");
  std::ostringstream os;
  os << 1234.5;
  EXPECT_EQ(os.str(), "1.234,5");
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i]);
    float v = 0.0f;
    ASSERT_TRUE(parseRealItem(items[i], v));
    EXPECT_EQ(v, read[i]);
  }
  double d = 0.0;
  ASSERT_EQ(readDecimalItem("0.1", d), NumberRead::ok);
  EXPECT_EQ(d, 0.1);
  float f = 0.0f;
  EXPECT_FALSE(parseRealItem("0,5", f)) << "a comma is no decimal point, whatever the locale";
  EXPECT_EQ(fixedDecimals(1234.56789, 4), printed);
  EXPECT_EQ(fixed(0.5f, 8, 3), "   0.500");
  EXPECT_EQ(fixedOrExponent(3.4e38f, 14, 4), "       3.4e+38");
  EXPECT_EQ(shortest(283.15f), "283.15");
}

}  // namespace
}  // namespace meldon
