// The margin of an operating point: the hydrate point at its temperature,
// the formation temperature at its pressure, and the verdict and subcooling
// that follow from the formation temperature.
#include "problem/margin.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "problem/feed.h"

namespace meldon {
namespace {

std::unique_ptr<Model> leanGas() {
  FeedInput f;
  EXPECT_EQ(feedOfComponents({{"methane", 0.9f}, {"ethane", 0.07f}, {"propane", 0.03f}}, f).why, "");
  auto m = std::make_unique<Model>();
  static std::ostringstream sink;
  EXPECT_EQ(loadModel(*m, f, InhibitorInput{}, sink), 0);
  return m;
}

TEST(OperatingMargin, VerdictAndSubcoolingAgreeWithTheCurve) {
  auto m = leanGas();
  struct Case {
    const char* name;
    float tempk, patm;
    bool risk;
  };
  // Operating points far on either side of the curve of the lean gas, whose
  // hydrate pressure is about 6 atm at 265 K, 15 atm at 278 K and 100 atm at
  // 293 K.
  const Case cases[] = {
      {"cold and high", 278.0f, 100.0f, true},
      {"warm and low", 293.0f, 20.0f, false},
      {"below the ice point", 265.0f, 50.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Margin mg = operatingMargin(*m, c.tempk, c.patm);
    // The hydrate point at T, as on its own.
    const Point here = hydratePoint(*m, c.tempk);
    ASSERT_TRUE(here.converged);
    EXPECT_EQ(mg.here.peq, here.peq);
    EXPECT_EQ(mg.verdict == Verdict::risk, c.risk);
    EXPECT_EQ(mg.verdict == Verdict::risk, c.patm > here.peq);
    // The formation temperature at P, as on its own, lies above T exactly
    // when the point is inside the region.
    const Formation f = formationTemperature(*m, c.patm);
    ASSERT_EQ(mg.formation.status, Search::found);
    EXPECT_EQ(mg.formation.at.tempk, f.at.tempk);
    EXPECT_EQ(mg.formation.at.tempk > c.tempk, c.risk);
    EXPECT_EQ(mg.subcooling, f.at.tempk - c.tempk);
  }
}

// Without a formation temperature in the range the verdict says which side
// of the curve the whole range lies on.
TEST(OperatingMargin, OutsideTheRangeOfTheSearch) {
  auto m = leanGas();
  // 0.001 atm: every temperature of the data range lies above the curve.
  const Margin low = operatingMargin(*m, 280.0f, 0.001f);
  EXPECT_EQ(low.formation.status, Search::belowRange);
  EXPECT_EQ(low.verdict, Verdict::outside);
  // 5000 atm: hydrates form up to the end of the range.
  const Margin high = operatingMargin(*m, 280.0f, 5000.0f);
  EXPECT_EQ(high.formation.status, Search::aboveRange);
  EXPECT_EQ(high.verdict, Verdict::risk);
}

}  // namespace
}  // namespace meldon
