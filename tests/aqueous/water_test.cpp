// Activity of water by inhibitor case (methanol and salt together by the
// mixed-inhibitor rule), freezing temperature of the water phase and
// freezing temperature of water with methanol.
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
  return u;
}

// Dissolved gases x by Henry's law at methanol weight fraction w, and the
// part of the phase they leave to water and methanol (when they would fill
// it they take 0.015, shared in proportion).
double solventShare(const std::vector<int>& codes, const std::vector<double>& fug, double t, double p,
                    double w, std::vector<double>& x) {
  x = aqtest::refGassol(codes, t, p, fug, w);
  double sx = 0;
  for (double v : x) sx += v;
  if (sx < 1.0) return 1.0 - sx;
  for (double& v : x) v *= 0.015 / sx;
  return 0.985;
}

// ln a_w of the liquid water phase in double precision, from the amounts:
// methanol weight fraction w (none below 0.00001), salt weight percent s of
// the brine (none at or below 0.1). Water with methanol from 10 wt%: ln x_w
// + ln gamma_w (UNIQUAC over water, methanol and gases). Below 10 wt%:
// methanol's own ln a_w at w (the water-methanol pair), plus the gases'
// part of ln a_w of pure water, ln(1 - sum x), and of the 10 wt% solution,
// ln(1 - sum x) + ln gamma_w - ln gamma_w of the pair, mixed with the weight
// refJoinWeight. Salt adds ln a_w of the brine (Pitzer): the mixed-inhibitor
// rule.
double refLnAw(const std::vector<int>& codes, const std::vector<double>& fug, double t, double p, double w,
               double s, const aqtest::BrineMix& brine) {
  std::vector<double> x;
  double lnaw = 0;
  if (w < 0.00001) {
    lnaw = std::log(solventShare(codes, fug, t, p, 0.0, x));
  } else {
    // ln(x_w gamma_w) of the methanol model at weight fraction wm, with the
    // gases dissolved at wm; and ln gamma_w of its water-methanol pair.
    const auto model = [&](double wm, double& lnpairgamma) {
      const double xs = solventShare(codes, fug, t, p, wm, x);
      const double xm = aqtest::refXm(wm);
      std::vector<double> xl{xs * (1.0 - xm), xs * xm};
      xl.insert(xl.end(), x.begin(), x.end());
      lnpairgamma = aqtest::refLnAwmeoh({}, t, {1.0 - xm, xm});
      return std::log(xs * (1.0 - xm)) + aqtest::refLnAwmeoh(codes, t, xl);
    };
    double lnpair = 0;
    if (w >= 0.1) {
      lnaw = model(w, lnpair);
    } else {
      const double lam = aqtest::refJoinWeight(t, w);
      const double e0 = std::log(solventShare(codes, fug, t, p, 0.0, x));
      const double e1 = model(0.1, lnpair) - aqtest::refLnPair(t, 0.1);
      lnaw = aqtest::refLnPair(t, w) + (1.0 - lam) * e0 + lam * e1;
    }
  }
  if (s > 0.1) lnaw += std::log(aqtest::refAwsalt(brine, t));
  return lnaw;
}

// The same with NaCl as the salt.
double refLnAw(const std::vector<int>& codes, const std::vector<double>& fug, double t, double p, double w,
               double s) {
  return refLnAw(codes, fug, t, p, w, s, {{1}, {1.0}, s});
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
  int icase;    // case of the water phase: 0 pure water, 1 salt, 2 methanol, 3 both
};

// The inhibitor cases at their boundaries: methanol counts from a weight
// fraction of 0.00001, salt above 0.1 wt%.
const CaseRow kCaseRows[] = {
    {"no inhibitor", 0.0, 0.0, 0},
    {"methanol just below 0.00001", 0.0000099, 0.0, 0},
    {"methanol 0.00001 without salt", 0.00001, 0.0, 2},
    {"methanol 0.0005 without salt", 0.0005, 0.0, 2},
    {"methanol 2 wt%, joined gas terms", 0.02, 0.0, 2},
    {"methanol just below 10 wt%", 0.0999, 0.0, 2},
    {"methanol 30 wt%", 0.3, 0.0, 2},
    {"salt 0.1 wt% counts as none", 0.0, 0.1, 0},
    {"salt just above 0.1 wt%", 0.0, 0.11, 1},
    {"salt 10 wt%", 0.0, 10.0, 1},
    {"methanol 0.0005 with salt 0.1 wt%", 0.0005, 0.1, 2},
    {"methanol 0.001 with salt", 0.001, 5.0, 3},
    {"methanol 0.00001 with salt", 0.00001, 5.0, 3},
    {"trace methanol below 0.00001 with salt", 0.0000099, 5.0, 1},
    {"methanol 20 wt% with salt 0.11 wt%", 0.2, 0.11, 3},
    {"methanol 20 wt% with salt 5 wt%", 0.2, 5.0, 3},
};

TEST(Awater, CaseTableAndLiquidActivityOfWater) {
  const double t = 280.0;
  for (const CaseRow& c : kCaseRows) {
    SCOPED_TRACE(c.name);
    WaterPhase u = makeWaterPhase(kCodes, kFug, c.w, c.s);
    const int n = u.st.feed.ncomp;
    const float lnaw = awater(u.st, n, static_cast<float>(t), kP, u.f);
    EXPECT_EQ(u.st.phase.tice0, 273.15f);
    // Reference: the freezing temperature of each case, by its own routine;
    // with both inhibitors the two depressions below 273.15 K added.
    State fresh = u.st;
    const double tfb = tfsalt(fresh);
    const double tfm = tfmeoh(static_cast<float>(c.w));
    const double tf[] = {273.15, tfb, tfm, tfm + tfb - 273.15};
    EXPECT_NEAR(u.st.phase.tfrz, tf[c.icase], 3e-5);
    // Reference: the whole water phase in double precision.
    const bool meoh = c.icase >= 2;
    const std::vector<double> x = aqtest::refGassol(kCodes, t, kP, kFug, meoh ? c.w : 0.0);
    EXPECT_NEAR(lnaw, refLnAw(kCodes, kFug, t, kP, c.w, c.s), lnAwTol(kCodes, x, t, meoh ? c.w : 0.0));
    // Dissolved gases in xaq, the rest cleared.
    for (int j = 1; j <= n; ++j) {
      const std::size_t k = static_cast<std::size_t>(j - 1);
      EXPECT_LT(aqtest::relErr(u.st.phase.xaq(j), x[k]),
                aqtest::henryTol(aqtest::solRow(kCodes[k]), t, meoh ? c.w : 0.0))
          << j;
    }
    for (int j = n + 1; j <= kMaxAq; ++j) EXPECT_EQ(u.st.phase.xaq(j), 0.0f) << j;
  }
}

TEST(Awater, IceBelowTheIcePointWithoutInhibitor) {
  WaterPhase u = makeWaterPhase(kCodes, kFug, 0.0, 0.0);
  EXPECT_EQ(awater(u.st, 4, 270.0f, kP, u.f), 0.0f);
  EXPECT_EQ(u.st.phase.tfrz, 273.15f);
  EXPECT_EQ(u.st.phase.tice0, 273.15f);
  for (int j = 1; j <= kMaxAq; ++j) EXPECT_EQ(u.st.phase.xaq(j), 0.0f) << j;
}

TEST(Awater, IcePointItselfIsLiquid) {
  // T = 273.15 K is not below tfrz = 273.15 K: gases dissolve in liquid water.
  WaterPhase u = makeWaterPhase(kCodes, kFug, 0.0, 0.0);
  const float lnaw = awater(u.st, 4, 273.15f, kP, u.f);
  // Reference: ln(1 - sum x) with Henry's law in double precision.
  const double ref = refLnAw(kCodes, kFug, 273.15, kP, 0.0, 0.0);
  ASSERT_LT(ref, -1e-4);
  EXPECT_NEAR(lnaw, ref, kLnAwTol);
  EXPECT_GT(u.st.phase.xaq(1), 0.0f);
}

struct FreezeRow {
  const char* name;
  double w, s, t;
  bool icy;
};

// Methanol 20 wt% with 5 wt% NaCl: the brine alone freezes near 269.9 K,
// the methanol solution alone near 258.0 K, and the two together (the
// depressions of 3.3 and 15.1 K added) near 254.8 K. Methanol 0.05 wt%
// without salt: 273.11 K.
const FreezeRow kFreezeRows[] = {
    {"above the brine freezing temperature", 0.2, 5.0, 272.0, false},
    {"between methanol and brine freezing temperatures", 0.2, 5.0, 265.0, false},
    {"below both, above the mixture's", 0.2, 5.0, 256.0, false},
    {"below the mixture's freezing temperature", 0.2, 5.0, 254.0, true},
    {"trace methanol, above", 0.0005, 0.0, 273.12, false},
    {"trace methanol, below", 0.0005, 0.0, 273.1, true},
};

TEST(Awater, MethanolAndSaltFreezingTemperature) {
  for (const FreezeRow& c : kFreezeRows) {
    SCOPED_TRACE(c.name);
    WaterPhase u = makeWaterPhase(kCodes, kFug, c.w, c.s);
    const float lnaw = awater(u.st, 4, static_cast<float>(c.t), kP, u.f);
    // Reference: the freezing temperatures of each inhibitor alone, by
    // their routines, the depressions below 273.15 K added.
    State fresh = u.st;
    const double tfm = tfmeoh(static_cast<float>(c.w));
    const double tf = c.s > 0.1 ? tfm + tfsalt(fresh) - 273.15 : tfm;
    EXPECT_NEAR(u.st.phase.tfrz, tf, 3e-5);
    // The ice point the result screens name the phase condition by.
    EXPECT_EQ(u.st.phase.tfrz, icepnt(fresh, true, c.s > 0.1));
    if (c.icy) {
      EXPECT_EQ(lnaw, 0.0f);
      for (int j = 1; j <= kMaxAq; ++j) EXPECT_EQ(u.st.phase.xaq(j), 0.0f) << j;
    } else {
      // Reference: the water phase in double precision.
      const std::vector<double> x = aqtest::refGassol(kCodes, c.t, kP, kFug, c.w);
      EXPECT_NEAR(lnaw, refLnAw(kCodes, kFug, c.t, kP, c.w, c.s), lnAwTol(kCodes, x, c.t, c.w));
      EXPECT_GT(u.st.phase.xaq(1), 0.0f);
    }
  }
}

TEST(Awater, MethanolWithABrineWithoutSaltPositionsIsMethanolAlone) {
  // A salt amount with no salt positions (nsalt = 0): no freezing
  // depression and no activity from the brine.
  WaterPhase u = makeWaterPhase(kCodes, kFug, 0.1, 5.0);
  u.st.inh.nsalt = 0;
  EXPECT_EQ(awater(u.st, 4, 260.0f, kP, u.f), 0.0f);
  EXPECT_EQ(u.st.phase.tfrz, tfmeoh(0.1f));
  WaterPhase alone = makeWaterPhase(kCodes, kFug, 0.1, 0.0);
  EXPECT_EQ(awater(u.st, 4, 280.0f, kP, u.f), awater(alone.st, 4, 280.0f, kP, alone.f));
}

TEST(Awater, GasesThatWouldFillThePhaseLeaveWaterItsShare) {
  // A fugacity far beyond the solubility limit would dissolve more than one
  // mole of gas per mole of phase; the gases then take 0.015 of it, and
  // water (with its methanol) 0.985.
  const std::vector<double> fug{1.0e6, 2.0e6};
  const std::vector<int> codes{1, 8};
  struct Row {
    const char* name;
    double w, s;
  };
  const Row rows[] = {{"pure water", 0.0, 0.0},
                      {"brine", 0.0, 10.0},
                      {"methanol", 0.2, 0.0},
                      {"methanol and brine", 0.2, 10.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    WaterPhase u = makeWaterPhase(codes, fug, r.w, r.s);
    const float lnaw = awater(u.st, 2, 285.0f, kP, u.f);
    // Reference: the shares by hand (each gas fills the phase by Henry's
    // law, x = 1, so they share 0.015 equally) and the water phase in double.
    EXPECT_NEAR(u.st.phase.xaq(1), 0.0075f, 1e-7f);
    EXPECT_NEAR(u.st.phase.xaq(2), 0.0075f, 1e-7f);
    EXPECT_NEAR(lnaw, refLnAw(codes, fug, 285.0, kP, r.w, r.s), kLnAwTol);
  }
  // Without inhibitor ln 0.985.
  WaterPhase u = makeWaterPhase(codes, fug, 0.0, 0.0);
  EXPECT_FLOAT_EQ(awater(u.st, 2, 285.0f, kP, u.f), std::log(0.985f));
}

TEST(Awater, TwentyComponentFeedWithMethanol) {
  // Water, methanol and twenty gases fill all 22 entries of the composition.
  std::vector<int> codes;
  std::vector<double> fug;
  for (int i = 0; i < 20; ++i) {
    codes.push_back(i % 16 + 1);
    fug.push_back(0.5 + 0.25 * i);
  }
  for (const double w : {0.25, 0.05}) {
    SCOPED_TRACE(w);
    WaterPhase u = makeWaterPhase(codes, fug, w, 0.0);
    const float lnaw = awater(u.st, 20, 275.0f, 60.0f, u.f);
    // Reference: the methanol case in double precision.
    const std::vector<double> x = aqtest::refGassol(codes, 275.0, 60.0, fug, w);
    EXPECT_NEAR(lnaw, refLnAw(codes, fug, 275.0, 60.0, w, 0.0), lnAwTol(codes, x, 275.0, w));
    EXPECT_EQ(u.st.phase.xaq(21), 0.0f);
    EXPECT_EQ(u.st.phase.xaq(22), 0.0f);
  }
}

// ln a_w at 285 K of the given water phase: methanol weight fraction w,
// salt weight percent s of the salts of brine.
float lnAwAt(const std::vector<int>& codes, const std::vector<double>& fug, double w, double s,
             const aqtest::BrineMix& brine) {
  WaterPhase u = makeWaterPhase(codes, fug, w, s);
  aqtest::fillBrine(u.st, brine);
  u.st.inh.wsalt = static_cast<float>(s);
  return awater(u.st, static_cast<int>(codes.size()), 285.0f, kP, u.f);
}

TEST(Awater, MethanolAndSaltAddTheirLogActivities) {
  // The gases dissolve as with methanol alone, so the brine's ln a_w is the
  // whole difference the salt makes, at every methanol amount.
  const aqtest::BrineMix brines[] = {{{1}, {1.0}, 3.5}, {{1}, {1.0}, 15.0}, {{1, 6}, {0.7, 0.3}, 8.0}};
  for (const aqtest::BrineMix& b : brines) {
    for (const double w : {0.00001, 0.02, 0.1, 0.4}) {
      SCOPED_TRACE(testing::Message() << "salt " << b.wsalt << " methanol " << w);
      const float both = lnAwAt(kCodes, kFug, w, b.wsalt, b);
      const float meoh = lnAwAt(kCodes, kFug, w, 0.0, b);
      // Reference: ln a_w of the brine alone (Pitzer) in double precision.
      EXPECT_NEAR(both - meoh, std::log(aqtest::refAwsalt(b, 285.0)), kLnAwTol);
    }
  }
}

struct GasRow {
  const char* name;
  std::vector<int> codes;
  std::vector<double> fug;
};

// Methane; a sour gas (methane, hydrogen sulfide, carbon dioxide); ethane
// with propane. Hydrogen sulfide is the gas whose UNIQUAC terms move the
// water's activity most.
const GasRow kGasRows[] = {
    {"methane", {1}, {60.0}},
    {"sour gas", {1, 6, 8}, {30.0, 4.0, 4.0}},
    {"ethane and propane", {2, 3}, {8.0, 2.0}},
};

TEST(Awater, ContinuousAtTheEndsOfEachInhibitor) {
  // Limits in double: a trace of methanol gives the water phase without
  // it, just below 10 wt% the methanol model as it stands, a salt amount
  // just above the 0.1 wt% that counts as none a brine of that salt.
  constexpr double kJoinTol = 2e-5;
  const aqtest::BrineMix nacl{{1}, {1.0}, 5.0};
  for (const GasRow& g : kGasRows) {
    SCOPED_TRACE(g.name);
    for (const double s : {0.0, 5.0}) {
      SCOPED_TRACE(s);
      const float none = lnAwAt(g.codes, g.fug, 0.0, s, nacl);
      EXPECT_NEAR(lnAwAt(g.codes, g.fug, 0.00001, s, nacl), none, kJoinTol);
      EXPECT_NEAR(lnAwAt(g.codes, g.fug, 0.0999999, s, nacl), lnAwAt(g.codes, g.fug, 0.1, s, nacl), kJoinTol);
    }
    for (const double w : {0.0, 0.2}) {
      SCOPED_TRACE(w);
      // Reference: ln a_w of 0.11 wt% NaCl alone (Pitzer), in double.
      const double brine = std::log(aqtest::refAwsalt({{1}, {1.0}, 0.11}, 285.0));
      const float plain = lnAwAt(g.codes, g.fug, w, 0.0, nacl);
      EXPECT_NEAR(lnAwAt(g.codes, g.fug, w, 0.11, {{1}, {1.0}, 0.11}) - plain, brine, kLnAwTol);
      EXPECT_EQ(lnAwAt(g.codes, g.fug, w, 0.1, {{1}, {1.0}, 0.1}), plain);
    }
  }
}

TEST(Awater, MoreInhibitorNeverRaisesTheActivityOfWater) {
  // At fixed fugacities: ln a_w falls (or stays) as methanol is added at
  // each salt amount and as salt is added at each methanol amount.
  const double ws[] = {0.0, 0.0002, 0.0005, 0.001, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.4};
  const double ss[] = {0.0, 0.11, 1.0, 3.5, 5.0, 10.0, 15.0};
  for (const GasRow& g : kGasRows) {
    SCOPED_TRACE(g.name);
    float prevW[std::size(ss)];
    for (std::size_t i = 0; i < std::size(ws); ++i) {
      float prevS = 1.0f;
      for (std::size_t k = 0; k < std::size(ss); ++k) {
        const float a = lnAwAt(g.codes, g.fug, ws[i], ss[k], {{1}, {1.0}, ss[k]});
        EXPECT_LE(a, prevS) << "methanol " << ws[i] << " salt " << ss[k];
        if (i > 0) {
          EXPECT_LE(a, prevW[k]) << "methanol " << ws[i] << " salt " << ss[k];
        }
        prevS = a;
        prevW[k] = a;
      }
    }
  }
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
