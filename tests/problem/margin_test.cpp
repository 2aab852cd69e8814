// The margin of an operating point: the hydrate point at its temperature,
// the formation temperature at its pressure, and a verdict that agrees with
// both.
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
    EXPECT_EQ(mg.risk, c.risk);
    EXPECT_EQ(mg.risk, c.patm > here.peq);
    // The formation temperature at P, as on its own, lies above T exactly
    // when the point is inside the region.
    const Formation f = formationTemperature(*m, c.patm);
    ASSERT_EQ(mg.formation.status, Search::found);
    EXPECT_EQ(mg.formation.at.tempk, f.at.tempk);
    EXPECT_EQ(mg.formation.at.tempk > c.tempk, c.risk);
  }
}

TEST(OperatingMargin, SubcoolingTakesTheSignOfTheVerdict) {
  Margin mg;
  mg.here.converged = true;
  struct Case {
    const char* name;
    bool risk;
    float d, want;
  };
  const Case cases[] = {
      {"inside, positive", true, 2.5f, 2.5f},
      {"outside, negative", false, -2.5f, -2.5f},
      {"outside, 0", false, 0.0f, 0.0f},
      {"inside by the pressure, not by the search", true, -0.004f, 0.0f},
      {"outside by the pressure, not by the search", false, 0.004f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mg.risk = c.risk;
    EXPECT_EQ(agreeingSubcooling(mg, c.d), c.want);
  }
  // Without a hydrate pressure at T there is no verdict to agree with.
  mg.here.converged = false;
  mg.risk = false;
  EXPECT_EQ(agreeingSubcooling(mg, 0.004f), 0.004f);
}

}  // namespace
}  // namespace meldon
