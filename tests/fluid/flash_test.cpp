// Isothermal flash: one-component decisions, the Wilson single-phase exits,
// the Rachford-Rice split checked by mass balance, equal fugacities and a
// double-precision flash, the values carried from one flash to the next,
// and the vapour pressure.
#include "fluid/flash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/loaders.h"
#include "fluid/eos.h"
#include "fluid/fugacity.h"
#include "reference.h"

namespace meldon {
namespace {

using test::compVec;
using test::expectRel;
using test::kRelPhi;
using test::loadCodes;

// A feed: substance codes and mole fractions, loaded into a State whose
// screen writes into out.
struct FeedFixture {
  State st;
  std::ostringstream out;
  int n = 0;

  FeedFixture(const std::vector<int>& codes, const std::vector<float>& z) {
    loadCodes(st, out, codes);
    n = static_cast<int>(codes.size());
    for (int i = 1; i <= n; ++i) st.feed.zfeed(i) = z[static_cast<std::size_t>(i - 1)];
  }
  void run(float t, float p, CompVec& f) { flash(st, t, p, st.feed.zfeed, n, f); }
};

std::vector<double> toDouble(const CompVec& v, int n) {
  std::vector<double> d;
  for (int i = 1; i <= n; ++i) d.push_back(v(i));
  return d;
}

// --- Vapour pressure --------------------------------------------------------

// Riedel's correlation in double: psi = 36/Tr - 35 - Tr^6 + 42 ln Tr,
// log10(Psat/Pc) = 7 log10 Tr - 0.118 psi - (4.93 omega - 1.192)(0.0364 psi - log10 Tr).
double riedel(int code, double t) {
  const test::Critical c = test::criticalOf(code);
  const double tr = t / c.tc;
  const double psi = 36.0 / tr - 35.0 - std::pow(tr, 6.0) + 42.0 * std::log(tr);
  const double e =
      7.0 * std::log10(tr) - 0.118 * psi - (4.93 * c.omega - 1.192) * (0.0364 * psi - std::log10(tr));
  return c.pc * std::pow(10.0, e);
}

TEST(Pvap, RiedelCorrelationWithCapAndFloor) {
  FeedFixture fx({1, 3, 15}, {0.2f, 0.3f, 0.5f});
  struct Row {
    const char* name;
    float t;
    int position;
    double expected;  // atm
  };
  const Row rows[] = {
      {"methane 150 K", 150.0f, 1, riedel(1, 150.0)},
      {"methane 120 K", 120.0f, 1, riedel(1, 120.0)},
      {"propane 300 K", 300.0f, 2, riedel(3, 300.0)},
      {"decane 450 K", 450.0f, 3, riedel(15, 450.0)},
      // Methane far above its critical temperature extrapolates past 50 atm.
      {"methane 300 K capped", 300.0f, 1, 50.0},
      // Decane at 100 K: Riedel gives about 1e-23 atm, below 1e-8; the floor is 1e-4.
      {"decane 100 K floored", 100.0f, 3, 1.0e-4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CompVec psat;
    pvap(fx.st, 3, r.t, psat);
    expectRel(psat(r.position), r.expected, 2e-5, "psat");
  }
  EXPECT_GT(riedel(1, 300.0), 50.0);
  EXPECT_LT(riedel(15, 100.0), 1e-8);
}

// --- One component ----------------------------------------------------------

TEST(Flash, OneComponentFollowsTheVapourPressure) {
  FeedFixture fx({1}, {1.0f});
  CompVec psat;
  pvap(fx.st, 1, 150.0f, psat);
  const float ps = psat(1);
  struct Row {
    const char* name;
    float t, p;
    int iphase;
  };
  const Row rows[] = {
      {"at the vapour pressure: vapour", 150.0f, ps, 1},
      {"just above it: liquid", 150.0f, std::nextafter(ps, 100.0f), 0},
      {"just below it: vapour", 150.0f, std::nextafter(ps, 0.0f), 1},
      // At and above the quadruple point no vapour-pressure test is made.
      {"at tmd: liquid", 350.0f, 1.0f, 0},
      {"above tmd: liquid", 400.0f, 1.0f, 0},
      // Just below tmd the extrapolated vapour pressure is capped at 50 atm.
      {"below tmd at 50 atm: vapour", 349.9f, 50.0f, 1},
      {"below tmd above 50 atm: liquid", 349.9f, 50.01f, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fx.st.phase.xph1 = compVec({-1.0f});
    fx.st.phase.xph2 = compVec({-2.0f});
    CompVec f;
    fx.run(r.t, r.p, f);
    EXPECT_EQ(fx.st.phase.iphase, r.iphase);
    // The fugacity of the chosen root, from the SRK closed form in double.
    const test::EosRef ref = test::srkRef({1}, {1.0}, r.t, r.p, r.iphase == 0);
    expectRel(f(1), std::exp(ref.lnphi[0]) * r.p, kRelPhi, "f");
    // The phase compositions are left alone and nothing is printed.
    EXPECT_EQ(fx.st.phase.xph1(1), -1.0f);
    EXPECT_EQ(fx.st.phase.xph2(1), -2.0f);
  }
  EXPECT_TRUE(fx.out.str().empty());
}

TEST(Flash, OneComponentBelowTheSpinodalUsesTheChosenRoot) {
  // Methane at 150 K: at 5 atm (below Psat ~ 10 atm) the vapour root, at
  // 12 atm the liquid root; their fugacity coefficients differ widely.
  FeedFixture fx({1}, {1.0f});
  CompVec fv, fl;
  fx.run(150.0f, 5.0f, fv);
  fx.run(150.0f, 12.0f, fl);
  const test::EosRef v = test::srkRef({1}, {1.0}, 150.0, 5.0, false);
  const test::EosRef l = test::srkRef({1}, {1.0}, 150.0, 12.0, true);
  expectRel(fv(1), std::exp(v.lnphi[0]) * 5.0, kRelPhi, "vapour f");
  expectRel(fl(1), std::exp(l.lnphi[0]) * 12.0, kRelPhi, "liquid f");
}

// --- Wilson single-phase exits ----------------------------------------------

TEST(Flash, WilsonValuesDecideASinglePhaseWithoutIterating) {
  struct Row {
    const char* name;
    std::vector<int> codes;
    std::vector<float> z;
    float t, p;
    int iphase;
  };
  const Row rows[] = {
      // K(methane) ~ 23, K(propane) ~ 1.0: S2 = 0.9/23 + 0.1/1.0 < 1.
      {"dry gas: vapour", {1, 3}, {0.9f, 0.1f}, 300.0f, 10.0f, 1},
      // K(methane) ~ 1.6, K(decane) ~ 2e-5: S1 < 1 < S2.
      {"heavy liquid: liquid", {1, 15}, {0.05f, 0.95f}, 300.0f, 200.0f, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FeedFixture fx(r.codes, r.z);
    fx.st.fluid.lprev = 0.25f;
    fx.st.fluid.gprev = -3.0f;
    CompVec f;
    fx.run(r.t, r.p, f);
    EXPECT_EQ(fx.st.phase.iphase, r.iphase);
    const std::vector<double> z = {r.z[0], r.z[1]};
    const test::EosRef ref = test::srkRef(r.codes, z, r.t, r.p, r.iphase == 0);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(fx.st.phase.xph1(i), r.z[static_cast<std::size_t>(i - 1)]);
      EXPECT_EQ(fx.st.phase.xph2(i), r.z[static_cast<std::size_t>(i - 1)]);
      expectRel(
          f(i),
          std::exp(ref.lnphi[static_cast<std::size_t>(i - 1)]) * z[static_cast<std::size_t>(i - 1)] * r.p,
          kRelPhi, "f " + std::to_string(i));
    }
    // No pass of the iteration ran.
    EXPECT_EQ(fx.st.fluid.lprev, 0.25f);
    EXPECT_EQ(fx.st.fluid.gprev, -3.0f);
    EXPECT_TRUE(fx.out.str().empty());
  }
}

TEST(Flash, WilsonConstantDecidesAtTheDewPoint) {
  // S2 = sum z_i/K_i is proportional to P: C = S2/P from Wilson's correlation
  // in double for methane-propane (0.5, 0.5) at 250 K. At P = 0.9999/C the
  // feed is a vapour (S2 < 1); at 1.0001/C the iteration runs. With 5.373 in
  // place of 5.3727 the first pressure would already give S2 > 1.
  auto c = [](double a) {
    double s = 0.0;
    for (const int code : {1, 3}) {
      const test::Critical cr = test::criticalOf(code);
      s += 0.5 / (cr.pc * std::exp(a * (1.0 + cr.omega) * (1.0 - cr.tc / 250.0)));
    }
    return s;
  };
  EXPECT_GT(0.9999 / c(5.3727) * c(5.373), 1.00003);
  struct Row {
    const char* name;
    double s2;
    bool iterates;
  };
  const Row rows[] = {{"just above the dew pressure: vapour", 0.9999, false},
                      {"just below it: two-phase iteration", 1.0001, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FeedFixture fx({1, 3}, {0.5f, 0.5f});
    fx.st.fluid.lprev = 0.25f;
    fx.st.fluid.gprev = -3.0f;
    CompVec f;
    fx.run(250.0f, static_cast<float>(r.s2 / c(5.3727)), f);
    EXPECT_EQ(fx.st.fluid.gprev != -3.0f, r.iterates);
    if (!r.iterates) {
      EXPECT_EQ(fx.st.phase.iphase, 1);
    }
  }
}

// Two components whose critical temperatures are set to T, so that Wilson's
// K-values are exactly Pc/P. The equation of state keeps the components'
// own attraction constants and co-volumes with alpha = 1.
FeedFixture wilsonFixture(const std::vector<int>& codes, float t, float pc1, float pc2,
                          const std::vector<float>& z) {
  FeedFixture fx(codes, z);
  fx.st.pure.tc(1) = t;
  fx.st.pure.tc(2) = t;
  fx.st.pure.pc(1) = pc1;
  fx.st.pure.pc(2) = pc2;
  return fx;
}

TEST(Flash, NearlyCriticalWilsonSumsCountAsVapour) {
  // K = (1.01, 0.9896): S1 = 0.9998 < 1 < S2 = 1.0003, but both sums lie
  // within 0.001 of 1 and of each other, so the feed is taken as vapour.
  // K = (1.01, 0.95): S1 = 0.98, S2 = 1.0214 is a plain liquid.
  struct Row {
    const char* name;
    float pc2;
    int iphase;
  };
  const Row rows[] = {{"inside the band: vapour", 9.896f, 1}, {"outside the band: liquid", 9.5f, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FeedFixture fx = wilsonFixture({1, 3}, 300.0f, 10.1f, r.pc2, {0.5f, 0.5f});
    fx.st.scr.os = &fx.out;
    fx.st.fluid.lprev = 0.25f;
    CompVec f;
    fx.run(300.0f, 10.0f, f);
    EXPECT_EQ(fx.st.phase.iphase, r.iphase);
    EXPECT_EQ(fx.st.fluid.lprev, 0.25f);
  }
  // The sums, in double.
  const double k1 = 1.01, k2 = 0.9896;
  const double s1 = 0.5 * k1 + 0.5 * k2, s2 = 0.5 / k1 + 0.5 / k2;
  EXPECT_LT(s1, 1.0);
  EXPECT_GT(s2, 1.0);
  EXPECT_LE(std::fabs(s2 - 1.0), 0.001);
  EXPECT_LT(std::fabs(s2 - s1), 0.001);
}

TEST(Flash, UnitKValuesConvergeOnTheFirstPass) {
  // Two copies of methane with Pc set to P at T = Tc: every Wilson K is 1,
  // S1 = S2 = 1, and the first pass has g = 0 at L = 0.5 with x = y = z.
  FeedFixture fx({1, 1}, {0.5f, 0.5f});
  fx.st.pure.pc(1) = 30.0f;
  fx.st.pure.pc(2) = 30.0f;
  fx.st.fluid.lprev = 0.25f;
  fx.st.fluid.gprev = -3.0f;
  CompVec f;
  fx.run(190.6f, 30.0f, f);
  EXPECT_EQ(fx.st.phase.iphase, 2);
  // The fugacity is that of methane vapour at 190.6 K and 30 atm, halved.
  const test::EosRef ref = test::srkRef({1}, {1.0}, 190.6, 30.0, false);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(fx.st.phase.xph1(i), 0.5f);
    EXPECT_EQ(fx.st.phase.xph2(i), 0.5f);
    expectRel(f(i), std::exp(ref.lnphi[0]) * 0.5 * 30.0, kRelPhi, "f");
  }
  EXPECT_EQ(fx.st.fluid.lprev, 0.25f);
  EXPECT_EQ(fx.st.fluid.gprev, -3.0f);
  EXPECT_TRUE(fx.out.str().empty());
}

// --- Two-phase split --------------------------------------------------------

// A flash in double precision: SRK fugacity coefficients, K = phiL/phiV,
// Rachford-Rice solved by bisection, repeated until the K-values settle.
struct DoubleSplit {
  double l;
  std::vector<double> x, y;
};
DoubleSplit doubleFlash(const std::vector<int>& codes, const std::vector<double>& z, double t, double p,
                        std::vector<double> k) {
  const std::size_t n = codes.size();
  DoubleSplit s{0.5, z, z};
  for (int iter = 0; iter < 2000; ++iter) {
    auto rr = [&](double l) {
      double g = 0.0;
      for (std::size_t i = 0; i < n; ++i) g += (k[i] - 1.0) * z[i] / (k[i] + (1.0 - k[i]) * l);
      return g;
    };
    double lo = 0.0, hi = 1.0;
    for (int b = 0; b < 200; ++b) {
      const double mid = 0.5 * (lo + hi);
      (rr(mid) > 0.0 ? hi : lo) = mid;
    }
    s.l = 0.5 * (lo + hi);
    for (std::size_t i = 0; i < n; ++i) {
      s.x[i] = z[i] / (s.l + (1.0 - s.l) * k[i]);
      s.y[i] = k[i] * s.x[i];
    }
    const test::EosRef liq = test::srkRef(codes, s.x, t, p, true);
    const test::EosRef vap = test::srkRef(codes, s.y, t, p, false);
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double knew = std::exp(liq.lnphi[i] - vap.lnphi[i]);
      change = std::max(change, std::fabs(knew / k[i] - 1.0));
      k[i] = knew;
    }
    if (change < 1e-13) break;
  }
  return s;
}

TEST(Flash, FourComponentSplitBalancesAndEqualisesFugacities) {
  const std::vector<int> codes = {1, 3, 5, 15};
  const std::vector<float> zf = {0.6f, 0.1f, 0.1f, 0.2f};
  const std::vector<double> z(zf.begin(), zf.end());
  const float conds[][2] = {{300.0f, 50.0f}, {350.0f, 100.0f}, {280.0f, 20.0f}};
  for (const auto& c : conds) {
    const float t = c[0], p = c[1];
    SCOPED_TRACE("T = " + std::to_string(t) + " K, P = " + std::to_string(p) + " atm");
    FeedFixture fx(codes, zf);
    CompVec f;
    fx.run(t, p, f);
    ASSERT_EQ(fx.st.phase.iphase, 2);
    const CompVec& x = fx.st.phase.xph1;
    const CompVec& y = fx.st.phase.xph2;
    // The liquid fraction from component 1; the others must share it.
    const double l = (z[0] - y(1)) / (static_cast<double>(x(1)) - y(1));
    ASSERT_GT(l, 0.0);
    ASSERT_LT(l, 1.0);
    double sx = 0.0, sy = 0.0;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(l * x(i) + (1.0 - l) * y(i), z[static_cast<std::size_t>(i - 1)], 1e-5) << "balance " << i;
      sx += x(i);
      sy += y(i);
    }
    EXPECT_NEAR(sx, 1.0, 1e-5);
    EXPECT_NEAR(sy, 1.0, 1e-5);
    // Liquid and vapour fugacities agree; f is the vapour's, from the SRK
    // closed form in double at the returned y.
    CompVec fl, phil;
    float v = 0.0f;
    fugcty(fx.st, x, 4, t, p, kLiquidRoot, 1, fl, phil, v);
    const test::EosRef vap = test::srkRef(codes, toDouble(y, 4), t, p, false);
    for (int i = 1; i <= 4; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      expectRel(fl(i), f(i), 1e-4, "liquid and vapour fugacity " + std::to_string(i));
      expectRel(f(i), std::exp(vap.lnphi[k]) * y(i) * p, kRelPhi, "vapour fugacity " + std::to_string(i));
    }
    // The same split from a flash in double precision.
    std::vector<double> kw;
    for (std::size_t i = 0; i < 4; ++i) {
      const test::Critical cr = test::criticalOf(codes[i]);
      kw.push_back(cr.pc / p * std::exp(5.3727 * (1.0 + cr.omega) * (1.0 - cr.tc / t)));
    }
    const DoubleSplit ds = doubleFlash(codes, z, t, p, kw);
    EXPECT_NEAR(l, ds.l, 1e-4);
    for (int i = 1; i <= 4; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      EXPECT_NEAR(x(i), ds.x[k], 1e-4) << "x " << i;
      EXPECT_NEAR(y(i), ds.y[k], 1e-4) << "y " << i;
    }
    EXPECT_TRUE(fx.out.str().empty());
  }
}

// --- Values carried from one flash to the next ------------------------------

// The first pass of a flash of the Wilson fixture below, repeated in single
// precision with the flash's own order of operations: K = Pc/P = (20, 0.8),
// L = 0.5, z = (0.02, 0.98).
struct FirstPass {
  float k[2];
  float g;
  float xn[2], yn[2];  // renormalised compositions
};
FirstPass firstPass(const FeedFixture& fx, float t, float p) {
  FirstPass r{};
  const float l = 0.5f;
  float x[2], y[2], sx = 0.0f, sy = 0.0f, g = 0.0f;
  for (int i = 0; i < 2; ++i) {
    const float pc = fx.st.pure.pc(i + 1), tc = fx.st.pure.tc(i + 1), w = fx.st.pure.omega(i + 1);
    const float z = fx.st.feed.zfeed(i + 1);
    r.k[i] = pc / p * std::exp(5.3727f * (1.0f + w) * (1.0f - tc / t));
    x[i] = z / (l + (1.0f - l) * r.k[i]);
    y[i] = r.k[i] * x[i];
    sx = sx + x[i];
    sy = sy + y[i];
    g = g + (r.k[i] - 1.0f) * z / (r.k[i] + (1.0f - r.k[i]) * l);
  }
  r.g = g;
  for (int i = 0; i < 2; ++i) {
    r.xn[i] = x[i] / sx;
    r.yn[i] = y[i] / sy;
  }
  return r;
}

// Methane and n-pentane at 300 K and 5 atm with Pc set to (100, 4) atm.
constexpr float kCarryT = 300.0f;
constexpr float kCarryP = 5.0f;
FeedFixture carryFixture() {
  return wilsonFixture({1, 9}, kCarryT, 100.0f, 4.0f, {0.02f, 0.98f});
}

TEST(Flash, FirstPassNewtonStepLeavesTheRange) {
  // Precondition of the carry-over tests, in double: with K = (20, 0.8) and
  // z = (0.02, 0.98) the Newton step from L = 0.5 lands at L ~ 2.09.
  const double z[2] = {0.02, 0.98}, k[2] = {20.0, 0.8};
  double h = 0.0, d = 0.0;
  for (int i = 0; i < 2; ++i) {
    const double den = k[i] + (1.0 - k[i]) * 0.5;
    h += (1.0 - k[i]) * z[i] / den;
    d += (1.0 - k[i]) * (1.0 - k[i]) * z[i] / (den * den);
  }
  EXPECT_GT(0.5 + h / d, 1.5);
  EXPECT_GE(0.02 * 20.0 + 0.98 * 0.8, 1.0);
  EXPECT_GE(0.02 / 20.0 + 0.98 / 0.8, 1.0);
}

TEST(Flash, ResidualEqualToThePreviousOneEndsAsASinglePhase) {
  // The previous flash left gprev equal to this flash's first residual: the
  // Newton step leaves the range and g == gprev ends the flash at once with
  // Lambda = L_new > 1, a liquid; Lprev and gprev stay as they were.
  FeedFixture fx = carryFixture();
  fx.st.scr.os = &fx.out;
  const FirstPass fp = firstPass(fx, kCarryT, kCarryP);
  fx.st.fluid.lprev = 0.125f;
  fx.st.fluid.gprev = fp.g;
  CompVec f;
  fx.run(kCarryT, kCarryP, f);
  EXPECT_EQ(fx.st.phase.iphase, 0);
  EXPECT_EQ(fx.st.fluid.lprev, 0.125f);
  EXPECT_EQ(fx.st.fluid.gprev, fp.g);
  // The compositions are the renormalised ones of the first pass.
  for (int i = 1; i <= 2; ++i) {
    EXPECT_FLOAT_EQ(fx.st.phase.xph1(i), fp.xn[i - 1]);
    EXPECT_FLOAT_EQ(fx.st.phase.xph2(i), fp.yn[i - 1]);
  }
  // f is the feed's fugacity as a liquid.
  FeedFixture twin = carryFixture();
  twin.st.scr.os = &twin.out;
  CompVec fl, phil;
  float v = 0.0f;
  fugcty(twin.st, twin.st.feed.zfeed, 2, kCarryT, kCarryP, kLiquidRoot, 1, fl, phil, v);
  EXPECT_EQ(f(1), fl(1));
  EXPECT_EQ(f(2), fl(2));
  EXPECT_TRUE(fx.out.str().empty());
}

TEST(Flash, SecantStepStartsFromThePreviousFlash) {
  // The first Newton step leaves the range, so the flash takes a secant step
  // through the previous flash's (Lprev, gprev):
  //   L2 = 0.5 - g1 (Lprev - 0.5)/(gprev - g1).
  // Lprev = 0.25 and gprev are chosen so that L2 is the Rachford-Rice root of
  // the K-values of the second pass, found here in double by bisection; the
  // second pass then converges, leaving Lprev = 0.5 and gprev = g1.
  FeedFixture fx = carryFixture();
  fx.st.scr.os = &fx.out;
  const FirstPass fp = firstPass(fx, kCarryT, kCarryP);
  // K-values of the second pass from the renormalised first-pass compositions.
  FeedFixture twin = carryFixture();
  twin.st.scr.os = &twin.out;
  CompVec xn = compVec({fp.xn[0], fp.xn[1]}), yn = compVec({fp.yn[0], fp.yn[1]});
  CompVec fw, phil, phiv;
  float v = 0.0f;
  fugcty(twin.st, xn, 2, kCarryT, kCarryP, kLiquidRoot, 1, fw, phil, v);
  fugcty(twin.st, yn, 2, kCarryT, kCarryP, kVapourRoot, 1, fw, phiv, v);
  const double k2[2] = {static_cast<double>(phil(1)) / phiv(1), static_cast<double>(phil(2)) / phiv(2)};
  const double z[2] = {0.02f, 0.98f};
  auto rr = [&](double l) {
    return (k2[0] - 1.0) * z[0] / (k2[0] + (1.0 - k2[0]) * l) +
           (k2[1] - 1.0) * z[1] / (k2[1] + (1.0 - k2[1]) * l);
  };
  ASSERT_LT(rr(0.0) * rr(1.0), 0.0) << "the second pass has a root inside (0, 1)";
  double lo = 0.0, hi = 1.0;
  for (int b = 0; b < 200; ++b) {
    const double mid = 0.5 * (lo + hi);
    ((rr(mid) > 0.0) == (rr(hi) > 0.0) ? hi : lo) = mid;
  }
  const double lstar = 0.5 * (lo + hi);
  const double lp = 0.25;
  const double gp = fp.g - fp.g * (lp - 0.5) / (lstar - 0.5);
  fx.st.fluid.lprev = static_cast<float>(lp);
  fx.st.fluid.gprev = static_cast<float>(gp);

  CompVec f;
  fx.run(kCarryT, kCarryP, f);
  EXPECT_EQ(fx.st.phase.iphase, 2);
  EXPECT_EQ(fx.st.fluid.lprev, 0.5f);
  EXPECT_EQ(fx.st.fluid.gprev, fp.g);
  for (int i = 1; i <= 2; ++i) {
    const double x = z[i - 1] / (lstar + (1.0 - lstar) * k2[i - 1]);
    EXPECT_NEAR(fx.st.phase.xph1(i), x, 1e-5) << "x " << i;
    EXPECT_NEAR(fx.st.phase.xph2(i), k2[i - 1] * x, 1e-5) << "y " << i;
  }

  // The same flash once more, right after: its first residual now equals the
  // gprev that the flash above left, so it ends at once as a liquid.
  CompVec again;
  fx.run(kCarryT, kCarryP, again);
  EXPECT_EQ(fx.st.phase.iphase, 0);
  EXPECT_EQ(fx.st.fluid.lprev, 0.5f);
  EXPECT_EQ(fx.st.fluid.gprev, fp.g);
  EXPECT_TRUE(fx.out.str().empty());
}

TEST(Flash, PassesStuckAtLEqualOneEndAsLiquidAtTheCap) {
  // With Lprev = 1 and gprev = 0 left by an earlier flash, the first secant
  // step gives L = 0.5 - g1 (1 - 0.5)/(0 - g1) = 1 exactly. Near the critical
  // region the K-values then drift to 1 while every later secant step through
  // Lprev = L = 1 returns 1: L never leaves 1 and never enters (0, 1). The
  // pass cap ends the flash on the side where L lies: liquid.
  FeedFixture fx({1, 5}, {0.9f, 0.1f});
  fx.st.fluid.lprev = 1.0f;
  fx.st.fluid.gprev = 0.0f;
  CompVec f;
  fx.run(306.0f, 113.0f, f);
  EXPECT_EQ(fx.st.phase.iphase, 0);
  EXPECT_EQ(fx.st.fluid.lprev, 1.0f);
  // f is the feed's fugacity as a liquid, from the SRK closed form in double.
  const test::EosRef ref = test::srkRef({1, 5}, {0.9f, 0.1f}, 306.0, 113.0, true);
  expectRel(f(1), std::exp(ref.lnphi[0]) * 0.9f * 113.0, kRelPhi, "f 1");
  expectRel(f(2), std::exp(ref.lnphi[1]) * 0.1f * 113.0, kRelPhi, "f 2");
  EXPECT_TRUE(fx.out.str().empty());
}

TEST(Flash, KeptTemperatureTermsGiveTheResultsOfAFreshComputation) {
  // Flashes one after another on one state, at temperatures, pressures and
  // feeds that change: each result, and the values the flash carries to the
  // next call, equal those of a copy of the state made just before the call
  // with the kept temperature-only terms dropped (computed afresh).
  struct Step {
    const char* name;
    std::vector<int> codes;
    std::vector<float> z;
    float t, p;
  };
  const std::vector<int> gas = {1, 2, 3, 5, 12};
  const std::vector<float> zgas = {0.7f, 0.1f, 0.05f, 0.05f, 0.1f};
  const Step steps[] = {
      {"gas-condensate 250 K 20 atm", gas, zgas, 250.0f, 20.0f},
      {"same T, 60 atm", gas, zgas, 250.0f, 60.0f},
      {"280 K 20 atm", gas, zgas, 280.0f, 20.0f},
      {"back to 250 K 20 atm", gas, zgas, 250.0f, 20.0f},
      {"propane-n-butane 250 K 2 atm", {3, 5}, {0.6f, 0.4f}, 250.0f, 2.0f},
      {"methane below its quadruple point, 150 K 5 atm", {1}, {1.0f}, 150.0f, 5.0f},
      {"methane 150 K 20 atm", {1}, {1.0f}, 150.0f, 20.0f},
      {"methane 200 K 20 atm", {1}, {1.0f}, 200.0f, 20.0f},
  };
  State st;
  std::ostringstream out;
  std::vector<int> loaded;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const int n = static_cast<int>(s.codes.size());
    if (s.codes != loaded) {
      loadCodes(st, out, s.codes);
      loaded = s.codes;
    }
    for (int i = 1; i <= n; ++i) st.feed.zfeed(i) = s.z[static_cast<std::size_t>(i - 1)];
    State afresh = st;
    clrtrm(afresh);
    CompVec f, g;
    flash(st, s.t, s.p, st.feed.zfeed, n, f);
    flash(afresh, s.t, s.p, afresh.feed.zfeed, n, g);
    EXPECT_EQ(st.phase.iphase, afresh.phase.iphase);
    EXPECT_EQ(st.fluid.lprev, afresh.fluid.lprev);
    EXPECT_EQ(st.fluid.gprev, afresh.fluid.gprev);
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(f(i), g(i)) << i;
      EXPECT_EQ(st.phase.xph1(i), afresh.phase.xph1(i)) << i;
      EXPECT_EQ(st.phase.xph2(i), afresh.phase.xph2(i)) << i;
      EXPECT_EQ(st.fluid.phil(i), afresh.fluid.phil(i)) << i;
      EXPECT_EQ(st.fluid.phiv(i), afresh.fluid.phiv(i)) << i;
    }
  }
}

}  // namespace
}  // namespace meldon
