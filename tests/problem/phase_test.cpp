// The fluid phases a result reports: a split into equal phases is one phase,
// and one fluid phase is named by the pseudo-critical temperature and, below
// it, by its density against the critical density of the equation of state.
#include "problem/phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "problem/study.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

using test::feedListed;
using test::methanolOf;
using test::modelOf;

// Critical volume over co-volume of the SRK equation: vc = Zc R Tc/Pc with
// Zc = 1/3, b = 0.08664 R Tc/Pc, so vc/b = 1/(3 * 0.08664) = 3.8473.
constexpr double kSrkVcOverB = 1.0 / (3.0 * 0.08664);

// A two-component state with critical temperatures tc1, tc2, feed z1, 1 - z1,
// co-volumes b1, b2 (L/mol), SRK.
State twoComponents(float tc1, float tc2, float z1, float b1, float b2) {
  State st;
  st.eos.ieos = 1;
  st.feed.ncomp = 2;
  st.feed.icode(1) = 1;
  st.feed.icode(2) = 3;
  st.pure.tc(1) = tc1;
  st.pure.tc(2) = tc2;
  st.feed.zfeed(1) = z1;
  st.feed.zfeed(2) = 1.0f - z1;
  st.eos.bsrk(1) = b1;
  st.eos.bsrk(2) = b2;
  return st;
}

TEST(ShownPhase, SplitsIntoEqualPhasesAreOnePhase) {
  // Methane and propane 0.6/0.4: Kay's rule gives 0.6 * 190.6 + 0.4 * 369.8
  // = 262.28 K, below 280 K, so one phase is the gas.
  struct Case {
    const char* name;
    float dx;  // vapour minus liquid in each mole fraction
    int shown;
  };
  const std::vector<Case> cases = {
      {"identical", 0.0f, 1},
      {"the lean gas's remainder at 293.15 K", 1.0e-4f, 1},
      {"just inside the tolerance", 0.019f, 1},
      {"just outside the tolerance", 0.021f, 2},
      {"a near-critical split", 0.07f, 2},
      {"a wide split", 0.5f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State st = twoComponents(190.6f, 369.8f, 0.6f, 0.02985f, 0.06272f);
    st.phase.iphase = 2;
    st.phase.xph1(1) = 0.4f;
    st.phase.xph1(2) = 0.6f;
    st.phase.xph2(1) = 0.4f + c.dx;
    st.phase.xph2(2) = 0.6f - c.dx;
    st.phase.vflu = 0.1f;
    EXPECT_EQ(shownPhase(st, 280.0f), fluidPhasesOf(c.shown));
  }
}

TEST(OnePhaseName, GasAbovePseudoCriticalTemperatureElseByDensity) {
  // Methane and propane 0.6/0.4, co-volumes 0.02985 and 0.06272 L/mol: b =
  // 0.6 * 0.02985 + 0.4 * 0.06272 = 0.042998 L/mol, vc = 3.8473 b =
  // 0.16543 L/mol; pseudo-critical temperature 262.28 K.
  const double b = 0.6 * 0.02985 + 0.4 * 0.06272;
  const float vc = static_cast<float>(kSrkVcOverB * b);
  struct Case {
    const char* name;
    float t;       // K
    int flashed;   // 0 liquid, 1 vapour, as the flash decided
    float vflu;    // L/mol
    int expected;  // 0 liquid, 1 vapour
  };
  const std::vector<Case> cases = {
      {"dense gas above Tpc, flash said liquid", 280.0f, 0, 0.5f * vc, 1},
      {"just above Tpc", 262.3f, 0, 0.5f * vc, 1},
      {"below Tpc, denser than critical", 250.0f, 1, 0.95f * vc, 0},
      {"below Tpc, lighter than critical", 250.0f, 0, 1.05f * vc, 1},
      {"below Tpc, no volume: the flash's liquid", 250.0f, 0, 0.0f, 0},
      {"below Tpc, no volume: the flash's vapour", 250.0f, 1, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State st = twoComponents(190.6f, 369.8f, 0.6f, 0.02985f, 0.06272f);
    st.phase.iphase = c.flashed;
    st.phase.vflu = c.vflu;
    EXPECT_EQ(onePhaseName(st, c.t), c.expected);
    EXPECT_EQ(shownPhase(st, c.t), fluidPhasesOf(c.expected));
  }
}

TEST(OnePhaseName, OneComponentByItsCriticalTemperature) {
  // Critical temperatures of the component table: methane 190.6 K, propane
  // 369.8 K, nitrogen 126.2 K, carbon dioxide 304.2 K, decane 617.6 K.
  struct Case {
    const char* name;
    int code;
    float tc;
    float t;
    int flashed;
    int expected;
  };
  const std::vector<Case> cases = {
      {"methane below its Tc, liquid found", 1, 190.6f, 180.0f, 0, 1},
      {"decane, liquid found", 15, 617.6f, 280.0f, 0, 1},
      {"nitrogen above the capped vapour pressure", 7, 126.2f, 280.0f, 0, 1},
      {"carbon dioxide liquid below its Tc", 8, 304.2f, 286.0f, 0, 0},
      {"carbon dioxide above its Tc", 8, 304.2f, 305.0f, 0, 1},
      {"propane vapour below its Tc", 3, 369.8f, 278.0f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State st;
    st.feed.ncomp = 1;
    st.feed.icode(1) = c.code;
    st.feed.zfeed(1) = 1.0f;
    st.pure.tc(1) = c.tc;
    st.phase.iphase = c.flashed;
    // A liquid-like volume: it does not decide for one component.
    st.phase.vflu = 0.01f;
    EXPECT_EQ(shownPhase(st, c.t), fluidPhasesOf(c.expected));
  }
}

// The molar volume (L/mol) of the feed of st at t (K) and p (atm) by the SRK
// equation in double precision from the loaded constants, on the largest
// real root of Z^3 - Z^2 + (A - B - B^2) Z - A B = 0 (the vapour root the
// flash takes for the fugacities of a split).
double srkVapourVolume(const State& st, double t, double p) {
  const int n = st.feed.ncomp;
  std::vector<double> ai(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const double s = 1.0 + st.eos.msrk(i) * (1.0 - std::sqrt(t / st.pure.tc(i)));
    ai[static_cast<std::size_t>(i - 1)] = st.eos.asrk(i) * s * s;
  }
  double a = 0.0;
  double b = 0.0;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      a += static_cast<double>(st.feed.zfeed(i)) * st.feed.zfeed(j) * (1.0 - st.eos.kij(i, j)) *
           std::sqrt(ai[static_cast<std::size_t>(i - 1)] * ai[static_cast<std::size_t>(j - 1)]);
    }
    b += static_cast<double>(st.feed.zfeed(i)) * st.eos.bsrk(i);
  }
  const double rt = 0.082057 * t;
  const double aa = a * p / (rt * rt);
  const double bb = b * p / rt;
  // Largest root by Newton from above (the cubic is increasing beyond it).
  double z = std::max(1.0, bb) + 10.0;
  for (int k = 0; k < 200; ++k) {
    const double f = ((z - 1.0) * z + (aa - bb - bb * bb)) * z - aa * bb;
    const double df = (3.0 * z - 2.0) * z + (aa - bb - bb * bb);
    z -= f / df;
  }
  return z * rt / p;
}

double feedCoVolume(const State& st) {
  double b = 0.0;
  for (int i = 1; i <= st.feed.ncomp; ++i) b += static_cast<double>(st.feed.zfeed(i)) * st.eos.bsrk(i);
  return b;
}

struct GasCase {
  const char* name;
  const char* feed;
  float methanolPct;
  std::vector<float> temps;  // K
  int raw;                   // what the flash left at each: 2 a split, 0 or 1 one phase
  bool equalSplit;           // the split's phases agree within 0.001
  const char* label;         // shown at every temperature
  bool missed = false;       // the fluid splits there: the flash missed it
};

TEST(ShownPhase, HydratePointsOfGasesNameTheirPhases) {
  // Pseudo-critical temperatures by Kay's rule from the critical
  // temperatures of the component table (methane 190.6, ethane 305.88,
  // propane 369.8, i-butane 409.07, n-butane 423.92, hydrogen sulfide
  // 373.2, carbon dioxide 304.2, heptane 540.2 K):
  //   lean gas 0.90/0.06/0.025/0.005/0.005/0.005 (C1 C2 C3 iC4 nC4 CO2): 204.82 K
  //   sour gas 0.5/0.3/0.2 (H2S CO2 C1): 315.98 K
  //   methane-propane 0.5/0.5: 280.2 K
  //   condensate 0.7/0.1/0.05/0.05/0.1 (C1 C2 C3 nC4 C7): 257.71 K
  const std::vector<GasCase> cases = {
      // The case: the flash converges to the trivial split from 292 K
      // on (FOUR-PHASE at 105 atm and 293.15 K before).
      {"lean gas, split into equal phases",
       "methane=0.90,ethane=0.06,propane=0.025,i-butane=0.005,"
       "n-butane=0.005,CO2=0.005",
       0.0f,
       {292.0f, 293.15f, 295.0f, 298.0f},
       2,
       true,
       "Lw-H-V"},
      // Its neighbours: the gas below, and the dense gas above 298 K, that
      // the flash's single-phase test called liquid (300 atm and more).
      {"lean gas below",
       "methane=0.90,ethane=0.06,propane=0.025,i-butane=0.005,n-butane=0.005,CO2=0.005",
       0.0f,
       {285.0f, 291.0f},
       1,
       false,
       "Lw-H-V"},
      {"lean gas, dense",
       "methane=0.90,ethane=0.06,propane=0.025,i-butane=0.005,n-butane=0.005,CO2=0.005",
       0.0f,
       {299.0f, 300.0f, 303.0f},
       0,
       false,
       "Lw-H-V"},
      // The same with 20 wt% methanol (113 barg at 10 C).
      {"lean gas with methanol", "methane=0.9,ethane=0.07,propane=0.03", 20.0f, {283.15f}, 2, true, "Lw-H-V"},
      // Below the pseudo-critical temperature, by density: a light sour gas
      // at 7 atm, and methane-propane at 89 atm with 40 wt% methanol.
      {"sour gas at 7 atm", "H2S=0.5,CO2=0.3,methane=0.2", 0.0f, {286.0f, 287.0f}, 2, true, "Lw-H-V"},
      {"methane-propane at 89 atm", "methane=0.5,propane=0.5", 40.0f, {272.5f, 273.0f}, 2, true, "Lw-H-Lhc"},
      // Genuine splits stay two phases.
      {"condensate",
       "methane=0.7,ethane=0.1,propane=0.05,n-butane=0.05,heptane=0.1",
       0.0f,
       {285.0f, 290.0f},
       2,
       false,
       "Lw-H-V-Lhc"},
      {"sour gas split", "H2S=0.5,CO2=0.3,methane=0.2", 0.0f, {288.0f}, 2, false, "Lw-H-V-Lhc"},
      // A natural gas with 1 % each of n-pentane and n-hexane: at 276-289 K
      // the flash of the pressure search stops at two equal phases although
      // the gas drops a little condensate there (a double-precision flash
      // finds vapour fractions of 0.993 to 0.974): two phases, the split
      // found by the stability test.
      {"gas with condensate, split missed by the flash",
       "methane=0.8,ethane=0.07,propane=0.04,i-butane=0.01,n-butane=0.01,H2S=0.01,nitrogen=0.02,CO2=0.02,"
       "n-pentane=0.01,n-hexane=0.01",
       0.0f,
       {276.0f, 280.0f, 285.0f, 289.0f},
       2,
       true,
       "Lw-H-V-Lhc",
       true},
  };
  for (const GasCase& c : cases) {
    const Feed f = feedListed(c.feed);
    auto m = modelOf(f, c.methanolPct > 0.0f ? methanolOf(c.methanolPct) : InhibitorInput{});
    const State& st = m->work;
    const double tpc = pseudoCriticalT(m->fresh);
    const double vc = kSrkVcOverB * feedCoVolume(m->fresh);
    for (const float t : c.temps) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(t) + " K");
      const Point p = hydratePoint(*m, t);
      ASSERT_TRUE(p.converged);
      // The fixture is what it claims to be.
      ASSERT_EQ(st.phase.iphase, c.raw);
      if (c.raw == 2) {
        float dx = 0.0f;
        for (int i = 1; i <= st.feed.ncomp; ++i)
          dx = std::max(dx, std::fabs(st.phase.xph1(i) - st.phase.xph2(i)));
        if (c.equalSplit) {
          EXPECT_LT(dx, 1.0e-3f);
        } else {
          EXPECT_GT(dx, 0.1f);
        }
      }
      EXPECT_EQ(code(phaseCondition(p.fluids, t, m->icePointK)), c.label);
      EXPECT_EQ(p.splitMissed, c.missed);
      if (c.missed) {
        const ShownPhases shown = shownPhases(st, t);
        ASSERT_TRUE(shown.resplit);
        float d = 0.0f;
        for (int i = 1; i <= st.feed.ncomp; ++i) d = std::max(d, std::fabs(shown.x(i) - shown.y(i)));
        EXPECT_GT(d, 0.5f);
        continue;
      }
      // The name agrees with the rule evaluated independently: the gas
      // above Kay's temperature, below it the side of the critical volume
      // of the vapour root at the hydrate pressure, in double precision.
      if (c.equalSplit || c.raw != 2) {
        const bool gas = t > tpc || srkVapourVolume(st, t, p.pressureAtm) >= vc;
        EXPECT_EQ(p.fluids, gas ? FluidPhases::vapour : FluidPhases::liquid);
      }
    }
  }
}

}  // namespace
}  // namespace meldon
