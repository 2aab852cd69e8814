// The temperatures of a curve over a range given in kelvin, and the data
// range they must lie in.
#include "problem/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "problem/limits.h"

namespace meldon {
namespace {

TEST(DataRange, EndsIncluded) {
  EXPECT_TRUE(inDataRange(140.0f));
  EXPECT_TRUE(inDataRange(330.0f));
  EXPECT_TRUE(inDataRange(273.15f));
  EXPECT_FALSE(inDataRange(std::nextafter(140.0f, 0.0f)));
  EXPECT_FALSE(inDataRange(std::nextafter(330.0f, 400.0f)));
  EXPECT_FALSE(inDataRange(std::nanf("")));
  EXPECT_FALSE(inDataRange(INFINITY));
}

TEST(TemperatureRange, StepsUpAndDown) {
  struct Case {
    const char* name;
    double from, to, step;
    std::vector<float> want;
  };
  const Case cases[] = {
      {"whole steps", 260.0, 270.0, 5.0, {260.0f, 265.0f, 270.0f}},
      // The end asked for is always there, after a shorter last step.
      {"end off the steps", 260.0, 271.0, 5.0, {260.0f, 265.0f, 270.0f, 271.0f}},
      {"downwards", 270.0, 260.0, 5.0, {270.0f, 265.0f, 260.0f}},
      {"downwards, end off the steps", 270.0, 259.0, 5.0, {270.0f, 265.0f, 260.0f, 259.0f}},
      {"one temperature", 300.0, 300.0, 1.0, {300.0f}},
      {"step longer than the range", 300.0, 301.0, 5.0, {300.0f, 301.0f}},
      // Within a billionth of a step of the last step: on it, not twice.
      {"end a hair beyond a step", 260.0, 270.0 + 1e-12, 5.0, {260.0f, 265.0f, 270.0f}},
      {"whole data range", 140.0, 330.0, 190.0, {140.0f, 330.0f}},
      // The decimal temperatures each rounded once: 273.15 + 0.1 i.
      {"tenths", 273.15, 273.45, 0.1, {273.15f, 273.25f, 273.35f, 273.45f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> t;
    ASSERT_EQ(temperatureRange(c.from, c.to, c.step, t).why, "");
    EXPECT_EQ(t, c.want);
  }
}

TEST(TemperatureRange, TenthsDoNotDrift) {
  // 1900 steps of 0.1 K from 140 K end on 330 K exactly, and every
  // temperature is the float nearest to its decimal value.
  std::vector<float> t;
  ASSERT_EQ(temperatureRange(140.0, 330.0, 0.1, t).why, "");
  ASSERT_EQ(t.size(), 1901u);
  EXPECT_EQ(t.back(), 330.0f);
  EXPECT_EQ(t[1234], 263.4f);
}

TEST(TemperatureRange, DecimalsOfTheEndsAndTheStep) {
  // The grid of meldon-batch's --from 273.15 --to 274.15 --step 0.25: each
  // value the float nearest the decimal a user would type, going down as
  // up, with no negative zero.
  std::vector<float> t;
  ASSERT_EQ(temperatureRange(273.15, 274.15, 0.25, t).why, "");
  EXPECT_EQ(t, (std::vector<float>{273.15f, 273.4f, 273.65f, 273.9f, 274.15f}));
  ASSERT_EQ(temperatureRange(274.15, 273.15, 0.25, t).why, "");
  EXPECT_EQ(t, (std::vector<float>{274.15f, 273.9f, 273.65f, 273.4f, 273.15f}));
  // 0.3 - 3 * 0.1 is -5.6e-17 in double: 0 to one decimal, not -0.
  const std::vector<float> across = decimalSteps({0.3, 0.3 - 0.1, 0.3 - 2 * 0.1, 0.3 - 3 * 0.1}, 1);
  ASSERT_EQ(across.size(), 4u);
  EXPECT_EQ(across[1], 0.2f);
  EXPECT_EQ(across[3], 0.0f);
  EXPECT_FALSE(std::signbit(across[3]));
}

TEST(TemperatureRange, Refusals) {
  struct Case {
    const char* name;
    double from, to, step;
    const char* fragment;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"zero step", 260.0, 270.0, 0.0, "step must be greater than 0"},
      {"negative step", 270.0, 260.0, -1.0, "step must be greater than 0"},
      {"step not a number", 260.0, 270.0, nan, "step must be greater than 0"},
      {"first below the range", 139.0, 270.0, 1.0, "first temperature 139 K lies outside the data range"},
      {"last above the range", 260.0, 330.5, 1.0, "last temperature 330.5 K lies outside the data range"},
      {"first not a number", nan, 270.0, 1.0, "first temperature"},
      {"too many", 140.0, 330.0, 0.01, "holds 19001 temperatures; at most 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> t{1.0f};
    const std::string why = temperatureRange(c.from, c.to, c.step, t).why;
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
    EXPECT_TRUE(t.empty());
  }
}

}  // namespace
}  // namespace meldon
