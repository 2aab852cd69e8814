// Gas solubility in the water phase (Henry's law).
#include "aqueous/solubility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "reference.h"

namespace meldon {
namespace {

using aqtest::kRelTol;
using aqtest::relErr;

// Methane, ethane, propane, hydrogen sulfide, nitrogen, carbon dioxide,
// n-butane and decane (default row).
const std::vector<int> kCodes{1, 2, 3, 6, 7, 8, 5, 13};
const std::vector<double> kFug{40.0, 8.0, 2.5, 1.2, 6.0, 3.0, 0.7, 0.05};

CompVec fugacities() {
  CompVec f;
  for (std::size_t j = 0; j < kFug.size(); ++j) f(static_cast<int>(j) + 1) = static_cast<float>(kFug[j]);
  return f;
}

struct SolCase {
  const char* name;
  double t, p, w;
};

const SolCase kSolCases[] = {
    {"pure water, 275 K, 30 atm", 275.0, 30.0, 0.0},
    {"pure water, 295 K, 150 atm", 295.0, 150.0, 0.0},
    {"below the methanol threshold", 280.0, 60.0, 0.00005},
    {"at the methanol threshold", 280.0, 60.0, 0.0001},
    {"methanol 10 wt%", 270.0, 80.0, 0.1},
    {"methanol 40 wt%", 250.0, 120.0, 0.4},
};

TEST(Gassol, MatchesDoubleReference) {
  State st;
  aqtest::fillFeed(st, kCodes);
  const int n = st.feed.ncomp;
  for (const SolCase& c : kSolCases) {
    SCOPED_TRACE(c.name);
    CompVec x;
    gassol(st, n, static_cast<float>(c.t), static_cast<float>(c.p), fugacities(), static_cast<float>(c.w), x);
    // Reference: Henry's law with both correlations, in double precision.
    const std::vector<double> ref = aqtest::refGassol(kCodes, c.t, c.p, kFug, c.w);
    for (int j = 1; j <= n; ++j) {
      const aqtest::SolRow& r = aqtest::solRow(st.feed.icode(j));
      EXPECT_LT(relErr(x(j), ref[static_cast<std::size_t>(j - 1)]), aqtest::henryTol(r, c.t, c.w))
          << "component " << j;
    }
  }
}

TEST(Gassol, BelowTheMethanolThresholdUsesThePureWaterCorrelation) {
  // W = 0.00005 counts as methanol for the inhibitor case but not here.
  State st;
  aqtest::fillFeed(st, {1});
  const double t = 280.0, p = 50.0, w = 0.00005;
  const aqtest::SolRow& r = aqtest::solRow(1);
  // Reference: pure-water and methanol Henry constants in double precision;
  // they differ widely at this W, so the two cannot be confused.
  const double water = 40.0 / (aqtest::refHenryWater(r, t) * aqtest::refPfact(r, t, p));
  const double meoh = 40.0 / (aqtest::refHenryMeoh(r, t, w) * aqtest::refPfact(r, t, p));
  ASSERT_GT(relErr(meoh, water), 0.01);
  CompVec f, x;
  f(1) = 40.0f;
  gassol(st, 1, 280.0f, 50.0f, f, 0.00005f, x);
  EXPECT_LT(relErr(x(1), water), aqtest::henryTol(r, t, 0.0));
}

TEST(Gassol, AtOneAtmospherePressureFactorIsOne) {
  // At P = 1 atm x = f/H exactly: the pressure factor exp(0) is 1.
  State st;
  aqtest::fillFeed(st, {1, 2, 3, 8});
  CompVec f, x1, x2;
  for (int j = 1; j <= 4; ++j) f(j) = 1.0f;
  gassol(st, 4, 285.0f, 1.0f, f, 0.0f, x1);
  for (int j = 1; j <= 4; ++j) {
    // Reference: the pure-water Henry constant in double precision.
    const double h = aqtest::refHenryWater(aqtest::solRow(st.feed.icode(j)), 285.0);
    EXPECT_LT(relErr(x1(j), 1.0 / h), aqtest::henryTol(aqtest::solRow(st.feed.icode(j)), 285.0, 0.0)) << j;
  }
  // And the solubility grows more slowly than the fugacity above 1 atm.
  for (int j = 1; j <= 4; ++j) f(j) = 100.0f;
  gassol(st, 4, 285.0f, 100.0f, f, 0.0f, x2);
  for (int j = 1; j <= 4; ++j) EXPECT_LT(x2(j), 100.0f * x1(j)) << j;
}

TEST(Gassol, DefaultRowIsPracticallyInsoluble) {
  // Codes 10..16 carry -50 and zeros: H = exp(50/1.9872), about 8.4e10 atm.
  State st;
  aqtest::fillFeed(st, {10, 11, 12, 13, 14, 15, 16});
  CompVec f, x;
  for (int j = 1; j <= 7; ++j) f(j) = 20.0f;
  for (float w : {0.0f, 0.2f}) {
    gassol(st, 7, 280.0f, 40.0f, f, w, x);
    for (int j = 1; j <= 7; ++j) {
      // Reference: f/exp(50/1.9872) in double precision.
      EXPECT_LT(relErr(x(j), 20.0 / std::exp(50.0 / 1.9872)), aqtest::kSolRelTol) << j;
      EXPECT_LT(x(j), 1e-9f);
    }
  }
}

TEST(Gassol, MethaneSolubilityNearMeasuredValue) {
  // Measured solubility of methane in water at 25 C and 1 atm partial
  // pressure: mole fraction about 2.5e-5. The correlation is fitted to
  // hydrate conditions, so only the magnitude is checked here.
  constexpr float kMeasured = 2.5e-5f;
  constexpr float kSanityRel = 0.2f;
  State st;
  aqtest::fillFeed(st, {1});
  CompVec f, x;
  f(1) = 1.0f;
  gassol(st, 1, 298.15f, 1.0f, f, 0.0f, x);
  EXPECT_NEAR(x(1), kMeasured, kSanityRel * kMeasured);
}

}  // namespace
}  // namespace meldon
