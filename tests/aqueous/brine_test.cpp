// Brine freezing temperature and activity of water.
#include "aqueous/brine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reference.h"

namespace meldon {
namespace {

using aqtest::BrineMix;
using aqtest::kRelTol;
using aqtest::relErr;

struct BrineCase {
  const char* name;
  BrineMix brine;
  double t;  // K, for the activity of water
};

// Single salts of both charge types, two- and three-salt mixtures, on both
// sides of the switch between the A_phi correlations.
const BrineCase kBrineCases[] = {
    {"NaCl 10 wt% at 280 K", {{1}, {1.0}, 10.0}, 280.0},
    {"NaCl 3 wt% at 265 K", {{1}, {1.0}, 3.0}, 265.0},
    {"CaCl2 15 wt% at 260 K", {{6}, {1.0}, 15.0}, 260.0},
    {"CaCl2 20 wt% at 300 K", {{6}, {1.0}, 20.0}, 300.0},
    {"NaCl + CaCl2 12 wt% at 290 K", {{1, 6}, {0.7, 0.3}, 12.0}, 290.0},
    {"KBr + MgCl2 + Na2SO4 8 wt% at 273 K", {{4, 7, 2}, {0.5, 0.3, 0.2}, 8.0}, 273.0},
    {"KCl + SrCl2 + NaF 5 wt% at 310 K", {{5, 8, 3}, {0.2, 0.2, 0.6}, 5.0}, 310.0},
};

TEST(Tfsalt, MatchesDoubleReference) {
  for (const BrineCase& c : kBrineCases) {
    SCOPED_TRACE(c.name);
    State st;
    aqtest::fillBrine(st, c.brine);
    // Reference: the brine formulas evaluated in double precision.
    const aqtest::BrineRef ref = aqtest::refBrine(c.brine);
    const float tf = tfsalt(st);
    EXPECT_LT(relErr(tf, ref.tf), kRelTol);
    EXPECT_LT(relErr(st.brine.sxw, ref.sxw), kRelTol);
    EXPECT_LT(relErr(st.brine.ionstr, ref.ionstr), kRelTol);
    for (int i = 1; i <= st.inh.nsalt; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      EXPECT_LT(relErr(st.brine.smolal(i), ref.smolal[k]), kRelTol) << "salt " << i;
      EXPECT_LT(relErr(st.brine.sioni(i), ref.sioni[k]), kRelTol) << "salt " << i;
      EXPECT_LT(relErr(st.brine.smeq(i), ref.smeq[k]), kRelTol) << "salt " << i;
    }
  }
}

TEST(Awsalt, MatchesDoubleReference) {
  for (const BrineCase& c : kBrineCases) {
    SCOPED_TRACE(c.name);
    State st;
    aqtest::fillBrine(st, c.brine);
    tfsalt(st);
    // Reference: Pitzer osmotic coefficients evaluated in double precision.
    const double ref = aqtest::refAwsalt(c.brine, c.t);
    EXPECT_LT(relErr(awsalt(st, static_cast<float>(c.t)), ref), kRelTol);
  }
}

TEST(Tfsalt, SingleOneOneSaltGivesIonicStrengthEqualToMolality) {
  // For szz = 1 and snu = 2 the ionic strength is the molality itself, and
  // the equivalent molality is the molality: all exact in binary arithmetic.
  State st;
  aqtest::fillBrine(st, {{5}, {1.0}, 7.5});
  tfsalt(st);
  EXPECT_EQ(st.brine.ionstr, st.brine.smolal(1));
  EXPECT_EQ(st.brine.smeq(1), st.brine.smolal(1));
  EXPECT_EQ(st.brine.sioni(1), st.brine.smolal(1));
}

TEST(Tfsalt, SaltFreeBrineIsNotANumber) {
  // No salt: zero ionic strength, and the weighted mean is 0/0.
  State st;
  aqtest::fillBrine(st, {{1}, {1.0}, 0.0});
  EXPECT_TRUE(std::isnan(tfsalt(st)));
  EXPECT_EQ(st.brine.ionstr, 0.0f);
  EXPECT_EQ(st.brine.sxw, 1.0f);
}

TEST(Tfsalt, BrineWithoutSaltPositionsIsNotANumber) {
  // No salt positions at all (nsalt = 0): the mean over no salts has no
  // value, and must not read as a freezing temperature of 0 K.
  State st;
  aqtest::fillBrine(st, {{}, {}, 0.0});
  EXPECT_TRUE(std::isnan(tfsalt(st)));
}

TEST(Tfsalt, LeavesPositionsAboveNsaltAlone) {
  State st;
  aqtest::fillBrine(st, {{1}, {1.0}, 10.0});
  st.brine.smolal(2) = 99.0f;
  st.brine.smeq(2) = 99.0f;
  tfsalt(st);
  EXPECT_EQ(st.brine.smolal(2), 99.0f);
  EXPECT_EQ(st.brine.smeq(2), 99.0f);
}

TEST(Aphi, SwitchesCorrelationAbove273K) {
  // Reference: both correlations in double precision. They differ by about
  // 7e-5 relative at 273 K, enough for a float evaluation to tell apart.
  const double lo = aqtest::refAphiLow(273.0);
  const double hi = aqtest::refAphiHigh(273.0);
  ASSERT_GT(relErr(hi, lo), 5.0 * kRelTol);
  EXPECT_LT(relErr(aphi(273.0f), lo), kRelTol);
  const float above = std::nextafter(273.0f, 300.0f);
  EXPECT_LT(relErr(aphi(above), aqtest::refAphiHigh(static_cast<double>(above))), kRelTol);
  for (double t : {250.0, 260.0, 270.0}) {
    EXPECT_LT(relErr(aphi(static_cast<float>(t)), aqtest::refAphiLow(t)), kRelTol) << t;
  }
  for (double t : {280.0, 298.15, 320.0}) {
    EXPECT_LT(relErr(aphi(static_cast<float>(t)), aqtest::refAphiHigh(t)), kRelTol) << t;
  }
}

TEST(Aphi, NearTheLiteratureValueAt25C) {
  // Published Debye-Hueckel osmotic coefficient of water at 298.15 K: 0.3915.
  EXPECT_NEAR(aphi(298.15f), 0.3915f, 0.002f);
}

TEST(Tfsalt, SodiumChlorideTenPercentFreezesNear266K) {
  // Measured freezing point of 10 wt% NaCl: about -6.6 C, 266.55 K.
  constexpr float kMeasured = 266.55f;
  constexpr float kModelTolK = 1.0f;
  State st;
  aqtest::fillBrine(st, {{1}, {1.0}, 10.0});
  EXPECT_NEAR(tfsalt(st), kMeasured, kModelTolK);
}

TEST(Awsalt, SodiumChlorideTenPercentNearMeasuredActivity) {
  // 10 wt% NaCl is 1.90 mol/kg; measured activity of water there at 25 C is
  // about 0.935 (osmotic coefficient about 0.98).
  State st;
  aqtest::fillBrine(st, {{1}, {1.0}, 10.0});
  tfsalt(st);
  EXPECT_NEAR(awsalt(st, 298.15f), 0.935f, 0.005f);
}

TEST(Awsalt, MoreSaltLowersTheActivityOfWater) {
  float prev = 1.0f;
  for (double s : {1.0, 5.0, 10.0, 20.0}) {
    State st;
    aqtest::fillBrine(st, {{6}, {1.0}, s});
    tfsalt(st);
    const float aw = awsalt(st, 280.0f);
    EXPECT_LT(aw, prev) << s;
    prev = aw;
  }
}

}  // namespace
}  // namespace meldon
