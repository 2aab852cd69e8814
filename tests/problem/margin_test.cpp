// The margin of an operating point: the hydrate point at its temperature,
// the formation temperature at its pressure, and the verdict and subcooling
// that follow from the formation temperature.
#include "problem/margin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "problem/feed.h"
#include "problem/notes.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

std::unique_ptr<Model> leanGas() {
  Feed f;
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
    float temperatureK, patm;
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
    const Margin mg = operatingMargin(*m, c.temperatureK, c.patm);
    // The hydrate point at T, as on its own.
    const Point here = hydratePoint(*m, c.temperatureK);
    ASSERT_TRUE(here.converged);
    EXPECT_EQ(mg.atTemperature.pressureAtm, here.pressureAtm);
    EXPECT_EQ(mg.verdict == Verdict::hydrateRisk, c.risk);
    EXPECT_EQ(mg.verdict == Verdict::hydrateRisk, c.patm > here.pressureAtm);
    // The formation temperature at P, as on its own, lies above T exactly
    // when the point is inside the region.
    const Formation f = formationTemperature(*m, c.patm);
    ASSERT_EQ(mg.formation.status, FormationStatus::found);
    EXPECT_EQ(mg.formation.point.temperatureK, f.point.temperatureK);
    EXPECT_EQ(mg.formation.point.temperatureK > c.temperatureK, c.risk);
    EXPECT_EQ(mg.subcoolingK, f.point.temperatureK - c.temperatureK);
  }
}

// Without a formation temperature in the range the verdict says which side
// of the curve the whole range lies on.
TEST(OperatingMargin, OutsideTheRangeOfTheSearch) {
  auto m = leanGas();
  // 0.001 atm: every temperature of the data range lies above the curve.
  const Margin low = operatingMargin(*m, 280.0f, 0.001f);
  EXPECT_EQ(low.formation.status, FormationStatus::belowRange);
  EXPECT_EQ(low.verdict, Verdict::outsideHydrateRegion);
  // 5000 atm: hydrates form up to the end of the range.
  const Margin high = operatingMargin(*m, 280.0f, 5000.0f);
  EXPECT_EQ(high.formation.status, FormationStatus::aboveRange);
  EXPECT_EQ(high.verdict, Verdict::hydrateRisk);
}

// An operating point outside the data range (140-330 K) is not computed at
// its temperature; the formation temperature at its pressure is, and the
// verdict follows from the side of the range.
TEST(OperatingMargin, BeyondTheDataRange) {
  struct Case {
    const char* name;
    const char* feed;
    float temperatureK, patm;
    Verdict verdict;
  };
  // The premises, checked below: the hydrate pressure of the lean gas at
  // 330 K converges (about 2770 atm), that of propane does not (propane is
  // past its quadruple point there); methane forms hydrates at 10 atm below
  // a temperature of the range, at 0.001 atm only below 140 K.
  const Case cases[] = {
      {"wellhead at 60 C", "methane=0.9,ethane=0.07,propane=0.03", 333.15f, 100.0f,
       Verdict::outsideHydrateRegion},
      {"80 C, just below the hydrate pressure at 330 K", "methane=0.9,ethane=0.07,propane=0.03", 353.15f,
       2500.0f, Verdict::outsideHydrateRegion},
      {"80 C above the hydrate pressure at 330 K", "methane=0.9,ethane=0.07,propane=0.03", 353.15f, 5000.0f,
       Verdict::beyondDataRange},
      {"propane at 80 C within the measured range", "propane=1", 353.15f, 700.0f,
       Verdict::outsideHydrateRegion},
      {"propane at 80 C above the measured range", "propane=1", 353.15f, 800.0f, Verdict::beyondDataRange},
      {"methane at 123.15 K and 10 atm", "methane=1", 123.15f, 10.0f, Verdict::hydrateRisk},
      {"methane at 123.15 K and 0.001 atm", "methane=1", 123.15f, 0.001f, Verdict::beyondDataRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = test::modelOf(test::feedListed(c.feed));
    const Margin mg = operatingMargin(*m, c.temperatureK, c.patm);
    EXPECT_EQ(mg.verdict, c.verdict);
    EXPECT_FALSE(mg.atTemperature.converged);
    EXPECT_EQ(mg.atTemperature.temperatureK, c.temperatureK);
    const Notes range = c.temperatureK > 330.0f ? kNoteAboveDataRange : kNoteBelowDataRange;
    EXPECT_EQ(marginNotes(*m, mg, c.patm) & (kNoteAboveDataRange | kNoteBelowDataRange), range);
    // The formation temperature at the pressure, as for any point.
    const Formation f = formationTemperature(*m, c.patm);
    EXPECT_EQ(mg.formation.status, f.status);
    if (f.status == FormationStatus::found) {
      EXPECT_EQ(mg.subcoolingK, f.point.temperatureK - c.temperatureK);
      EXPECT_EQ(mg.subcoolingK >= 0.0f, mg.verdict == Verdict::hydrateRisk);
    }
  }
  // The premises.
  const Point lean =
      hydratePoint(*test::modelOf(test::feedListed("methane=0.9,ethane=0.07,propane=0.03")), 330.0f);
  ASSERT_TRUE(lean.converged);
  EXPECT_GT(lean.pressureAtm, 2500.0f);
  EXPECT_LT(lean.pressureAtm, 5000.0f);
  EXPECT_FALSE(hydratePoint(*test::modelOf(test::feedListed("propane=1")), 330.0f).converged);
  // 700 and 800 atm lie on either side of the measured range, 74.291 MPa =
  // 74.291/0.101325 = 733.2 atm.
  EXPECT_LT(700.0f, measuredPmaxAtm());
  EXPECT_GT(800.0f, measuredPmaxAtm());
}

}  // namespace
}  // namespace meldon
