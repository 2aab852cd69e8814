// UNIQUAC activity coefficient of water with methanol, and with methanol and
// salt.
#include "aqueous/methanol.h"

#include <gtest/gtest.h>

#include <array>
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
  for (int i = 1; i <= 4; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    EXPECT_EQ(uqr4(i), static_cast<float>(aqtest::kR4[k])) << i;
    EXPECT_EQ(uqq4(i), static_cast<float>(aqtest::kQ4[k])) << i;
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(uqe4(i, j), static_cast<float>(aqtest::kN4[i - 1][j - 1])) << i << "," << j;
      EXPECT_EQ(uqm4(i, j), static_cast<float>(aqtest::m4(i - 1, j - 1))) << i << "," << j;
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

// Methanol-salt phase: water, methanol, cation and anion fractions built as
// in the methanol-and-salt case from the methanol weight fraction w and the
// moles y of each ion per mole of water.
struct SaltCase {
  const char* name;
  double t, w, y, ionstr;
};

const SaltCase kSaltCases[] = {
    {"10 wt% methanol, 1 molal NaCl", 270.0, 0.1, 0.018, 1.0},
    {"30 wt% methanol, 2 molal CaCl2 ionic strength", 255.0, 0.3, 0.036, 6.0},
    {"50 wt% methanol, dilute salt", 240.0, 0.5, 0.002, 0.1},
    {"trace methanol, brine", 285.0, 0.0005, 0.03, 1.7},
    {"warm", 300.0, 0.2, 0.01, 0.55},
};

std::array<double, 4> saltPhase(double w, double y) {
  const double xm = 18.02 * w / (32.039 - 14.0237 * w);
  const double d = 1.0 + 1e-3 + y;  // with 0.001 of dissolved gas
  return {1.0 / d, xm / d, y / d, y / d};
}

TEST(Awmslt, MatchesDoubleReference) {
  for (const SaltCase& c : kSaltCases) {
    SCOPED_TRACE(c.name);
    State st;
    st.brine.ionstr = static_cast<float>(c.ionstr);
    const std::array<double, 4> xd = saltPhase(c.w, c.y);
    AqVec x;
    for (int i = 1; i <= 4; ++i) x(i) = static_cast<float>(xd[static_cast<std::size_t>(i - 1)]);
    x(5) = 0.5f;  // entries beyond the fourth are not read
    // Reference: the four-species model with its Debye-Hueckel term in double.
    const double ref = aqtest::refLnAwmslt(c.t, xd, c.ionstr);
    EXPECT_NEAR(std::log(static_cast<double>(awmslt(st, static_cast<float>(c.t), x))), ref, kLnGammaTol);
  }
}

TEST(Awmslt, SaltFreeLimitIsBinaryUniquac) {
  // Without ions the Debye-Hueckel term is zero (y = 1) and the ion term
  // vanishes; what remains is the binary UNIQUAC of water and methanol.
  for (double t : {250.0, 275.0, 300.0}) {
    // Methanol up to 50 wt%: salt-free water fractions down to 0.64.
    for (double xw : {0.98, 0.8, 0.65}) {
      SCOPED_TRACE(testing::Message() << "T " << t << " xw " << xw);
      const double xm = 1.0 - xw;
      State st;
      st.brine.ionstr = 0.0f;
      AqVec x;
      x(1) = static_cast<float>(xw);
      x(2) = static_cast<float>(xm);
      // Reference: textbook binary UNIQUAC for component 1, in double:
      // ln g1 = ln(P1/x1) + 1 - P1/x1 - (z/2) q1 [ln(P1/T1) + 1 - P1/T1]
      //       + q1 [1 - ln(T1 + T2 t21) - T1/(T1 + T2 t21) - T2 t12/(T1 t12 + T2)].
      const double r1 = 0.92, r2 = 1.4311, q1 = 1.4, q2 = 1.4322;
      const double p1 = xw * r1 / (xw * r1 + xm * r2), th1 = xw * q1 / (xw * q1 + xm * q2), th2 = 1.0 - th1;
      const double t12 = std::exp(-(256.6 - -164.8) / t), t21 = 1.0 / t12;
      const double lng =
          std::log(p1 / xw) + 1.0 - p1 / xw - 5.0 * q1 * (std::log(p1 / th1) + 1.0 - p1 / th1) +
          q1 * (1.0 - std::log(th1 + th2 * t21) - th1 / (th1 + th2 * t21) - th2 * t12 / (th1 * t12 + th2));
      EXPECT_NEAR(std::log(static_cast<double>(awmslt(st, static_cast<float>(t), x))), lng, kLnGammaTol);
    }
  }
}

TEST(Awmslt, DebyeHueckelTermRaisesTheWaterCoefficient) {
  // At fixed composition, ionic strength enters only through the
  // Debye-Hueckel term, which is positive for the solvent.
  const std::array<double, 4> xd = saltPhase(0.2, 0.02);
  AqVec x;
  for (int i = 1; i <= 4; ++i) x(i) = static_cast<float>(xd[static_cast<std::size_t>(i - 1)]);
  State st;
  st.brine.ionstr = 0.0f;
  const double g0 = std::log(static_cast<double>(awmslt(st, 270.0f, x)));
  st.brine.ionstr = 1.1f;
  const double g1 = std::log(static_cast<double>(awmslt(st, 270.0f, x)));
  // Reference: the Debye-Hueckel term alone in double precision.
  EXPECT_NEAR(g1 - g0, aqtest::refLnDh(270.0, xd[0], xd[1], 1.1), kLnGammaTol);
  EXPECT_GT(g1, g0);
}

TEST(Saltmw, IsIonicStrengthOfTheFirstSaltTimesMolarMassOfWater) {
  State st;
  aqtest::fillBrine(st, {{1, 6}, {0.5, 0.5}, 10.0});
  st.brine.sioni(1) = 2.0f;
  st.brine.sioni(2) = 5.0f;
  // Reference: 2.0 * 0.0180153 kg/mol by hand.
  EXPECT_FLOAT_EQ(saltmw(st), 0.0360306f);
}

}  // namespace
}  // namespace meldon
