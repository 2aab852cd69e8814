// Activity of water by inhibitor case, freezing temperature of the water
// phase and freezing temperature of water with methanol.
#include "aqueous/water.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "aqueous/brine.h"
#include "reference.h"

namespace meldon {
namespace {

using aqtest::kRelTol;

// Absolute tolerance of ln a_w against its double reference.
constexpr double kLnAwTol = 4e-6;

constexpr float kP = 40.0f;  // atm

// Methane, ethane, propane and carbon dioxide with their fugacities (atm).
const std::vector<int> kCodes{1, 2, 3, 8};
const std::vector<double> kFug{30.0, 5.0, 1.0, 2.0};

struct WaterPhase {
  State st;
  CompVec f;
};

WaterPhase makeWaterPhase(const std::vector<int>& codes, const std::vector<double>& fug, double w, double s) {
  WaterPhase u;
  aqtest::fillFeed(u.st, codes);
  aqtest::fillBrine(u.st, {{1}, {1.0}, s});
  u.st.inh.wmeoh = static_cast<float>(w);
  for (std::size_t j = 0; j < fug.size(); ++j) u.f(static_cast<int>(j) + 1) = static_cast<float>(fug[j]);
  // Stale values that the routine must overwrite.
  for (int i = 1; i <= kMaxAq; ++i) u.st.phase.xaq(i) = 7.0f;
  u.st.inh.inhcase = -1;
  return u;
}

// ln a_w of the liquid water phase, in double precision, for the given case:
// dissolved gases by Henry's law; 0 pure water, 1 brine (Pitzer), 2 methanol
// (UNIQUAC), 3 methanol and salt (UNIQUAC with ions and Debye-Hueckel).
double refLnAw(int icase, const std::vector<int>& codes, const std::vector<double>& fug, double t, double p,
               double w, double s) {
  const std::vector<double> x = aqtest::refGassol(codes, t, p, fug, w);
  double sx = 0;
  for (double v : x) sx += v;
  const double xm = 18.02 * w / (32.039 - 14.0237 * w);
  const aqtest::BrineMix brine{{1}, {1.0}, s};
  switch (icase) {
    case 0:
      return std::log(1.0 - sx);
    case 1:
      return std::log((1.0 - sx) * aqtest::refAwsalt(brine, t));
    case 2: {
      const double r = xm / (1.0 - xm);
      const double xw = (1.0 - sx) / (1.0 + r);
      std::vector<double> xl{xw, xw * r};
      xl.insert(xl.end(), x.begin(), x.end());
      return std::log(xw) + aqtest::refLnAwmeoh(codes, t, xl);
    }
    default: {
      const aqtest::BrineRef b = aqtest::refBrine(brine);
      const double y = b.sioni[0] * 0.0180153;
      const double d = 1.0 + sx + y;
      return std::log(1.0 / d) + aqtest::refLnAwmslt(t, {1.0 / d, xm / d, y / d, y / d}, b.ionstr);
    }
  }
}

// Tolerance of ln a_w: the float rounding of the liquid-phase formulas plus
// what the dissolved gases carry over from their Henry constants, whose
// exponents cancel heavily (reference.h, henryTol).
double lnAwTol(const std::vector<int>& codes, const std::vector<double>& x, double t, double w) {
  double tol = kLnAwTol;
  double sx = 0;
  for (std::size_t j = 0; j < codes.size(); ++j) {
    tol += x[j] * aqtest::henryTol(aqtest::solRow(codes[j]), t, w);
    sx += x[j];
  }
  return tol / (1.0 - sx);
}

struct CaseRow {
  const char* name;
  double w, s;  // methanol weight fraction, salt weight percent
  int icase;
};

// The inhibitor-case table at its boundaries; the first condition that
// holds decides.
const CaseRow kCaseRows[] = {
    {"no inhibitor", 0.0, 0.0, 0},
    {"methanol just below 0.00001", 0.0000099, 0.0, 0},
    {"methanol 0.00001 without salt", 0.00001, 0.0, 3},
    {"methanol 0.0005 without salt", 0.0005, 0.0, 3},
    {"methanol just below 0.001", 0.00099, 0.0, 3},
    {"methanol 0.001", 0.001, 0.0, 2},
    {"methanol 30 wt%", 0.3, 0.0, 2},
    {"salt 0.1 wt% counts as none", 0.0, 0.1, 0},
    {"salt just above 0.1 wt%", 0.0, 0.11, 1},
    {"salt 10 wt%", 0.0, 10.0, 1},
    {"methanol 0.001 with salt 0.1 wt%", 0.001, 0.1, 2},
    {"methanol 0.001 with salt", 0.001, 5.0, 3},
    {"methanol 0.00001 with salt", 0.00001, 5.0, 3},
    {"trace methanol below 0.00001 with salt", 0.0000099, 5.0, 1},
    {"methanol 0.0005 with salt 0.1 wt%", 0.0005, 0.1, 3},
    {"methanol 20 wt% with salt 5 wt%", 0.2, 5.0, 3},
};

TEST(Awater, CaseTableAndLiquidActivityOfWater) {
  const double t = 280.0;
  for (const CaseRow& c : kCaseRows) {
    SCOPED_TRACE(c.name);
    WaterPhase u = makeWaterPhase(kCodes, kFug, c.w, c.s);
    const int n = u.st.feed.ncomp;
    const float lnaw = awater(u.st, n, static_cast<float>(t), kP, u.f);
    EXPECT_EQ(u.st.inh.inhcase, c.icase);
    EXPECT_EQ(u.st.phase.tice0, 273.15f);
    // Reference: the freezing temperature of each case, by its own routine.
    State fresh = u.st;
    const float tfb = tfsalt(fresh);
    const float tfm = tfmeoh(static_cast<float>(c.w));
    switch (c.icase) {
      case 0:
        EXPECT_EQ(u.st.phase.tfrz, 273.15f);
        break;
      case 1:
        EXPECT_EQ(u.st.phase.tfrz, tfb);
        break;
      case 2:
        EXPECT_EQ(u.st.phase.tfrz, tfm);
        break;
      default:
        // 280 K lies above every brine freezing temperature here.
        EXPECT_EQ(u.st.phase.tfrz, std::isnan(tfb) ? tfm : tfb);
        break;
    }
    // Reference: the whole case in double precision.
    const std::vector<double> x = aqtest::refGassol(kCodes, t, kP, kFug, c.w);
    EXPECT_NEAR(lnaw, refLnAw(c.icase, kCodes, kFug, t, kP, c.w, c.s), lnAwTol(kCodes, x, t, c.w));
    // Dissolved gases in xaq, the rest cleared.
    for (int j = 1; j <= n; ++j) {
      const std::size_t k = static_cast<std::size_t>(j - 1);
      EXPECT_LT(aqtest::relErr(u.st.phase.xaq(j), x[k]), aqtest::henryTol(aqtest::solRow(kCodes[k]), t, c.w))
          << j;
    }
    for (int j = n + 1; j <= kMaxAq; ++j) EXPECT_EQ(u.st.phase.xaq(j), 0.0f) << j;
  }
}

TEST(Awater, IceBelowTheIcePointWithoutInhibitor) {
  WaterPhase u = makeWaterPhase(kCodes, kFug, 0.0, 0.0);
  EXPECT_EQ(awater(u.st, 4, 270.0f, kP, u.f), 0.0f);
  EXPECT_EQ(u.st.inh.inhcase, 0);
  EXPECT_EQ(u.st.phase.tfrz, 273.15f);
  EXPECT_EQ(u.st.phase.tice0, 273.15f);
  for (int j = 1; j <= kMaxAq; ++j) EXPECT_EQ(u.st.phase.xaq(j), 0.0f) << j;
}

TEST(Awater, IcePointItselfIsLiquid) {
  // T = 273.15 K is not below tfrz = 273.15 K: gases dissolve in liquid water.
  WaterPhase u = makeWaterPhase(kCodes, kFug, 0.0, 0.0);
  const float lnaw = awater(u.st, 4, 273.15f, kP, u.f);
  // Reference: ln(1 - sum x) with Henry's law in double precision.
  const double ref = refLnAw(0, kCodes, kFug, 273.15, kP, 0.0, 0.0);
  ASSERT_LT(ref, -1e-4);
  EXPECT_NEAR(lnaw, ref, kLnAwTol);
  EXPECT_GT(u.st.phase.xaq(1), 0.0f);
}

struct FreezeRow {
  const char* name;
  double w, s, t;
  bool icy;
  bool brineValue;  // tfrz is the brine's; otherwise the methanol value
};

// Methanol 20 wt% with 5 wt% NaCl: the brine freezes near 269.9 K and the
// methanol solution near 258.0 K. Methanol 0.05 wt% without salt: 273.11 K.
const FreezeRow kFreezeRows[] = {
    {"above the brine freezing temperature", 0.2, 5.0, 272.0, false, true},
    {"between methanol and brine freezing temperatures", 0.2, 5.0, 265.0, false, false},
    {"below both freezing temperatures", 0.2, 5.0, 250.0, true, false},
    {"salt-free case 3, above", 0.0005, 0.0, 273.12, false, false},
    {"salt-free case 3, below", 0.0005, 0.0, 273.1, true, false},
};

TEST(Awater, MethanolAndSaltFreezingTemperature) {
  for (const FreezeRow& c : kFreezeRows) {
    SCOPED_TRACE(c.name);
    WaterPhase u = makeWaterPhase(kCodes, kFug, c.w, c.s);
    const float lnaw = awater(u.st, 4, static_cast<float>(c.t), kP, u.f);
    EXPECT_EQ(u.st.inh.inhcase, 3);
    State fresh = u.st;
    const float tfb = tfsalt(fresh);
    EXPECT_EQ(u.st.phase.tfrz, c.brineValue ? tfb : tfmeoh(static_cast<float>(c.w)));
    if (c.icy) {
      EXPECT_EQ(lnaw, 0.0f);
      for (int j = 1; j <= kMaxAq; ++j) EXPECT_EQ(u.st.phase.xaq(j), 0.0f) << j;
    } else {
      // Reference: the methanol-salt case in double precision.
      const std::vector<double> x = aqtest::refGassol(kCodes, c.t, kP, kFug, c.w);
      EXPECT_NEAR(lnaw, refLnAw(3, kCodes, kFug, c.t, kP, c.w, c.s), lnAwTol(kCodes, x, c.t, c.w));
      EXPECT_GT(u.st.phase.xaq(1), 0.0f);
    }
  }
}

TEST(Awater, TraceMethanolWithoutAnySaltPositionFreezesAtTheMethanolValue) {
  // Case 3 with an empty brine (nsalt = 0): tfrz is the methanol value, so
  // the water phase is still ice below it.
  WaterPhase u = makeWaterPhase(kCodes, kFug, 0.0005, 0.0);
  u.st.inh.nsalt = 0;
  EXPECT_EQ(awater(u.st, 4, 260.0f, kP, u.f), 0.0f);
  EXPECT_EQ(u.st.inh.inhcase, 3);
  EXPECT_EQ(u.st.phase.tfrz, tfmeoh(0.0005f));
}

TEST(Awater, NegativeWaterFractionIsReplaced) {
  // A fugacity far beyond the solubility limit dissolves more than one mole
  // of gas per mole of phase; x_w is then taken as 0.985.
  const std::vector<double> fug{1.0e6};
  {
    WaterPhase u = makeWaterPhase({1}, fug, 0.0, 0.0);
    EXPECT_FLOAT_EQ(awater(u.st, 1, 285.0f, kP, u.f), std::log(0.985f));
    ASSERT_GT(u.st.phase.xaq(1), 1.0f);
  }
  {
    WaterPhase u = makeWaterPhase({1}, fug, 0.0, 10.0);
    const float lnaw = awater(u.st, 1, 285.0f, kP, u.f);
    EXPECT_EQ(u.st.inh.inhcase, 1);
    // Reference: 0.985 times the Pitzer activity of the brine, in double.
    const double ref = std::log(0.985 * aqtest::refAwsalt({{1}, {1.0}, 10.0}, 285.0));
    EXPECT_NEAR(lnaw, ref, kLnAwTol);
  }
}

TEST(Awater, TwentyComponentFeedWithMethanol) {
  // Water, methanol and twenty gases fill all 22 entries of the composition.
  std::vector<int> codes;
  std::vector<double> fug;
  for (int i = 0; i < 20; ++i) {
    codes.push_back(i % 16 + 1);
    fug.push_back(0.5 + 0.25 * i);
  }
  WaterPhase u = makeWaterPhase(codes, fug, 0.25, 0.0);
  const float lnaw = awater(u.st, 20, 275.0f, 60.0f, u.f);
  EXPECT_EQ(u.st.inh.inhcase, 2);
  // Reference: the methanol case in double precision.
  const std::vector<double> x = aqtest::refGassol(codes, 275.0, 60.0, fug, 0.25);
  EXPECT_NEAR(lnaw, refLnAw(2, codes, fug, 275.0, 60.0, 0.25, 0.0), lnAwTol(codes, x, 275.0, 0.25));
  EXPECT_EQ(u.st.phase.xaq(21), 0.0f);
  EXPECT_EQ(u.st.phase.xaq(22), 0.0f);
}

TEST(Awater, InhibitorsLowerTheActivityOfWater) {
  const double t = 285.0;
  WaterPhase none = makeWaterPhase(kCodes, kFug, 0.0, 0.0);
  WaterPhase meoh = makeWaterPhase(kCodes, kFug, 0.2, 0.0);
  WaterPhase salt = makeWaterPhase(kCodes, kFug, 0.0, 10.0);
  const float a0 = awater(none.st, 4, static_cast<float>(t), kP, none.f);
  EXPECT_LT(awater(meoh.st, 4, static_cast<float>(t), kP, meoh.f), a0);
  EXPECT_LT(awater(salt.st, 4, static_cast<float>(t), kP, salt.f), a0);
}

TEST(Tfmeoh, MatchesExpandedPolynomial) {
  for (double w : {0.0, 0.001, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5}) {
    // Reference: 273.14 - 54.25 W - 119.96 W^2 + 96.18 W^3 - 150.67 W^4 in double.
    EXPECT_LT(aqtest::relErr(tfmeoh(static_cast<float>(w)), aqtest::refTfmeoh(w)), kRelTol) << w;
  }
  EXPECT_EQ(tfmeoh(0.0f), 273.14f);
}

TEST(Tfmeoh, MethanolLowersTheIcePoint) {
  // Measured freezing points of aqueous methanol: about -6.7 C at 10 wt% and
  // -15.0 C at 20 wt%.
  constexpr float kModelTolK = 1.0f;
  EXPECT_NEAR(tfmeoh(0.1f), 266.45f, kModelTolK);
  EXPECT_NEAR(tfmeoh(0.2f), 258.15f, kModelTolK);
  float prev = tfmeoh(0.0f);
  for (int k = 1; k <= 50; ++k) {
    const float tf = tfmeoh(0.01f * static_cast<float>(k));
    EXPECT_LT(tf, prev) << k;
    prev = tf;
  }
}

}  // namespace
}  // namespace meldon
