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
    {"trace methanol, 0.005 wt%", 280.0, 60.0, 0.00005},
    {"methanol 2 wt%, joined", 280.0, 60.0, 0.02},
    {"methanol just below 10 wt%, joined", 285.0, 60.0, 0.0999},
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

// ln x of one gas at methanol weight fraction w, in double, from gassol.
double lnSolubility(const State& st, float t, float p, float f, float w) {
  CompVec fv, x;
  fv(1) = f;
  gassol(st, 1, t, p, fv, w, x);
  return std::log(static_cast<double>(x(1)));
}

TEST(Gassol, MethanolCorrelationIsJoinedToPureWaterBelow10Percent) {
  // Every gas with methanol terms: methane, ethane, propane, hydrogen
  // sulfide, carbon dioxide.
  for (const int code : {1, 2, 3, 6, 8}) {
    for (const double t : {275.0, 290.0}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " T " << t);
      State st;
      aqtest::fillFeed(st, {code});
      const aqtest::SolRow& r = aqtest::solRow(code);
      const float tf = static_cast<float>(t);
      const double tol = aqtest::henryTol(r, t, 0.05);
      const double l0 = lnSolubility(st, tf, 1.0f, 1.0f, 0.0f);
      const double l10 = lnSolubility(st, tf, 1.0f, 1.0f, 0.1f);
      // Reference: -ln H of each correlation in double precision; at 10 wt%
      // the methanol correlation itself.
      EXPECT_NEAR(l0, -std::log(aqtest::refHenryWater(r, t)), tol);
      EXPECT_NEAR(l10, -std::log(aqtest::refHenryMeoh(r, t, 0.1)), tol);
      // Continuous at both ends of the join: a trace of methanol gives the
      // pure-water solubility, just below 10 wt% the correlation's.
      EXPECT_NEAR(lnSolubility(st, tf, 1.0f, 1.0f, 1e-6f), l0, tol);
      EXPECT_NEAR(lnSolubility(st, tf, 1.0f, 1.0f, 0.0999999f), l10, tol);
      // Between, ln x mixes the two ends with the weight of the join
      // (reference.h, refJoinWeight).
      for (const double w : {0.0002, 0.025, 0.05, 0.075}) {
        const double lam = aqtest::refJoinWeight(t, w);
        EXPECT_NEAR(lnSolubility(st, tf, 1.0f, 1.0f, static_cast<float>(w)), l0 + lam * (l10 - l0), tol) << w;
      }
    }
  }
}

TEST(Gassol, TraceMethanolDissolvesAboutWhatPureWaterDoes) {
  // Methane at 280 K and 0.02 wt% methanol, at the 800 atm where the search
  // for the lean gas's hydrate pressure ended when the correlation was used
  // as it stands: its term in ln W then dissolves more than a whole mole of
  // methane per mole of phase.
  State st;
  aqtest::fillFeed(st, {1});
  const aqtest::SolRow& r = aqtest::solRow(1);
  const double t = 280.0, p = 800.0, f = 600.0, w = 0.0002;
  // Reference: Henry's law with the methanol correlation at this W, in double.
  ASSERT_GT(f / (aqtest::refHenryMeoh(r, t, w) * aqtest::refPfact(r, t, p)), 1.0);
  CompVec fv, x;
  fv(1) = static_cast<float>(f);
  gassol(st, 1, static_cast<float>(t), static_cast<float>(p), fv, static_cast<float>(w), x);
  // Reference: the pure-water solubility in double; 0.02 wt% takes the
  // methanol correlation's gas terms with a weight of 0.2 %, so x stays
  // within 1 % of it (ln H of the two ends differ by 0.36 here).
  const double water = f / (aqtest::refHenryWater(r, t) * aqtest::refPfact(r, t, p));
  EXPECT_LT(relErr(x(1), water), 0.01);
}

TEST(Gassol, NoMoleFractionExceedsOne) {
  // A fugacity far beyond the solubility limit fills the phase: x = 1, in
  // pure water and with methanol; the insoluble default row stays tiny.
  State st;
  aqtest::fillFeed(st, {1, 5, 13});
  CompVec f, x;
  f(1) = 1.0e7f;
  f(2) = 1.0e7f;
  f(3) = 1.0e7f;
  for (const float w : {0.0f, 0.0002f, 0.05f, 0.3f}) {
    gassol(st, 3, 280.0f, 50.0f, f, w, x);
    EXPECT_EQ(x(1), 1.0f) << w;
    EXPECT_EQ(x(2), 1.0f) << w;
    EXPECT_LT(x(3), 1e-3f) << w;
  }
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
