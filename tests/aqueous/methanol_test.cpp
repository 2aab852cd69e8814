// UNIQUAC activity coefficient of water with methanol and dissolved gases.
#include "aqueous/methanol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reference.h"

namespace meldon {
namespace {

// Absolute tolerance of ln gamma_w against its double reference: a few
// float ulps of the largest terms (ln ratios and q*ln R1 of order 1).
constexpr double kLnGammaTol = 4e-6;

TEST(UniquacTables, MatchTheListedValues) {
  // Reference: the tables typed a second time in the test, uqb in the
  // sparse form in which its nonzero entries are listed.
  for (int c = 1; c <= 16; ++c)
    EXPECT_EQ(uqspec(c), aqtest::kSpeciesOf[static_cast<std::size_t>(c - 1)]) << c;
  for (int i = 1; i <= kUqSpecies; ++i) {
    EXPECT_EQ(uqr(i), static_cast<float>(aqtest::uqR(i))) << i;
    EXPECT_EQ(uqq(i), static_cast<float>(aqtest::uqQ(i))) << i;
    for (int j = 1; j <= kUqSpecies; ++j) {
      EXPECT_EQ(uqa(i, j), static_cast<float>(aqtest::uqA(i, j))) << i << "," << j;
      EXPECT_EQ(uqb(i, j), static_cast<float>(aqtest::uqB(i, j))) << i << "," << j;
    }
  }
}

// A water-methanol phase holding the gases of the given codes.
struct MeohCase {
  const char* name;
  std::vector<int> codes;
  double t;
  double xw, xm;  // water and methanol mole fractions
  double xg;      // mole fraction of each dissolved gas
};

std::vector<int> twentyCodes() {
  std::vector<int> c;
  for (int i = 0; i < 20; ++i) c.push_back(i % 16 + 1);
  return c;
}

const MeohCase kMeohCases[] = {
    {"methane, 10 wt% methanol", {1}, 275.0, 0.94, 0.058, 1e-3},
    {"light alkanes at 265 K", {1, 2, 3, 4, 5}, 265.0, 0.80, 0.19, 1e-3},
    {"nitrogen and carbon dioxide (species 12, 13)", {7, 8, 1}, 280.0, 0.85, 0.12, 5e-3},
    {"heavy ends and hydrogen sulfide", {14, 15, 16, 9, 10, 6}, 290.0, 0.70, 0.28, 2e-3},
    {"methanol-rich at 240 K", {1, 2}, 240.0, 0.55, 0.44, 2e-3},
    {"negative water fraction", {1}, 280.0, -0.02, 0.5, 1e-3},
    {"twenty components", twentyCodes(), 280.0, 0.75, 0.23, 5e-4},
};

TEST(Awmeoh, MatchesDoubleReference) {
  for (const MeohCase& c : kMeohCases) {
    SCOPED_TRACE(c.name);
    State st;
    aqtest::fillFeed(st, c.codes);
    const int n = st.feed.ncomp;
    AqVec x;
    std::vector<double> xd{c.xw, c.xm};
    x(1) = static_cast<float>(c.xw);
    x(2) = static_cast<float>(c.xm);
    for (int j = 1; j <= n; ++j) {
      x(j + 2) = static_cast<float>(c.xg);
      xd.push_back(c.xg);
    }
    // Reference: UNIQUAC in double precision with the tables typed in the test.
    const double ref = aqtest::refLnAwmeoh(c.codes, c.t, xd);
    const float g = awmeoh(st, n, static_cast<float>(c.t), x);
    ASSERT_TRUE(std::isfinite(g));
    EXPECT_NEAR(std::log(static_cast<double>(g)), ref, kLnGammaTol);
  }
}

TEST(Awmeoh, SpeciesWithoutParametersEnterOnlyThroughTheBulkFactor) {
  // Nitrogen (species 12) has r = q = 0: no area or volume fraction, but
  // l = 1, so adding an amount d of it changes ln gamma_w by -(r1/sum x r)*d.
  const float t = 278.0f;
  const double xw = 0.9, xm = 0.09, d = 0.01;
  State st;
  aqtest::fillFeed(st, {7});
  AqVec x;
  x(1) = static_cast<float>(xw);
  x(2) = static_cast<float>(xm);
  const double without = std::log(static_cast<double>(awmeoh(st, 0, t, x)));
  x(3) = static_cast<float>(d);
  const double with = std::log(static_cast<double>(awmeoh(st, 1, t, x)));
  // Reference: Phi_1/x_1 = r_w/(x_w r_w + x_m r_m), in double precision.
  const double phix = 1.56 / (xw * 1.56 + xm * 1.4311);
  EXPECT_NEAR(with - without, -phix * d, kLnGammaTol);
}

TEST(Awmeoh, PureWaterHasUnitActivityCoefficient) {
  // x_w = 1: every fraction is that of water and ln gamma_w vanishes.
  State st;
  aqtest::fillFeed(st, {1});
  AqVec x;
  x(1) = 1.0f;
  EXPECT_NEAR(awmeoh(st, 1, 280.0f, x), 1.0f, 1e-6f);
}

TEST(Meohjoin, MethanolsOwnShareOfTheTenPercentSolution) {
  State st;
  for (const double t : {250.0, 275.0, 300.0}) {
    SCOPED_TRACE(t);
    const float tf = static_cast<float>(t);
    EXPECT_EQ(meohjoin(st, tf, kWmeohJoin), 1.0f);
    float prev = 0.0f;
    for (const double w : {1e-5, 0.0002, 0.01, 0.03, 0.05, 0.08, 0.0999}) {
      const float lam = meohjoin(st, tf, static_cast<float>(w));
      // Reference: ln((1 - x_m) gamma_w) of the water-methanol pair at w
      // over that at 10 wt%, binary UNIQUAC in double.
      EXPECT_NEAR(lam, aqtest::refJoinWeight(t, w), 1e-5) << w;
      // Rising from 0, and at most w/10 wt%: methanol's own ln a_w falls
      // ever faster with w (below its chord). At a trickle its slope is
      // that of ln(1 - x_m), -dx_m/dw = -18.02/32.039, so lambda starts at
      // 0.5624 w over ln a_w of the pair at 10 wt% (about -0.07).
      EXPECT_GT(lam, prev) << w;
      EXPECT_LE(lam, w / 0.1 + 1e-6) << w;
      EXPECT_GT(lam, 0.75 * w / 0.1) << w;
      prev = lam;
    }
  }
}

}  // namespace
}  // namespace meldon
