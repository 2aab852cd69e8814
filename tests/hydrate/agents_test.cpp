// MEG and ethanol in the free water: more of either never lowers the hydrate
// pressure, from none upwards, with and without salt; at low concentration
// the depressions of the hydrate temperature agree with Hammerschmidt's
// correlation and with methanol at the same freezing point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "aqueous/organic.h"
#include "aqueous/water.h"
#include "hydrate/predict.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

// Hydrate pressure (atm) of the feed at t (K) in a fresh state loaded as the
// front ends load it; not a number when the pressure search fails.
float pressureWith(const Feed& feed, float t, const InhibitorInput& inh) {
  auto st = test::loadedState(feed, inh);
  st->pred.tempk = t;
  hydpred(*st);
  const int s = st->pred.istruc;
  return st->pred.noconv(s) == 0 ? st->pred.peq(s) : std::nanf("");
}

struct AgentCase {
  Agent agent;
  std::vector<float> pct;  // from none to the model's limit, wt%
};

// MEG to 70 wt% and ethanol to 60 wt%, from a trickle upwards.
const AgentCase kAgents[] = {
    {Agent::meg, {0.0f, 0.02f, 0.1f, 1.0f, 5.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f}},
    {Agent::ethanol, {0.0f, 0.02f, 0.1f, 1.0f, 5.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f}},
};
constexpr float kSaltPct[] = {0.0f, 5.0f, 10.0f};

// A lean gas (structure II), methane (I) and a sour gas (I).
const Feed kGases[] = {
    test::feedOf({{1, 0.9f}, {2, 0.07f}, {3, 0.03f}}),
    test::feedOf({{1, 1.0f}}),
    test::feedOf({{1, 0.8f}, {6, 0.1f}, {8, 0.1f}}),
};
const char* const kGasNames[] = {"lean gas", "methane", "sour gas"};

// A trickle of 0.02 wt% lowers ln a_w by about its mole fraction, 6e-5 for
// MEG and 8e-5 for ethanol, which moves the hydrate temperature by some
// 70 K per unit of ln a_w: well below this (K).
constexpr float kTrickleShiftK = 0.02f;
constexpr float kSlopeStepK = 0.1f;
// Every amount up to this converges (wt%); beyond it the hydrate pressure of
// a heavily inhibited sour gas with brine at 285 K may exceed what the
// pressure search reaches, after a pressure above kFarAboveAtm.
constexpr float kConvergedUpToPct = 40.0f;
constexpr float kFarAboveAtm = 1000.0f;

TEST(Agents, MoreOfEitherAgentNeverLowersTheHydratePressure) {
  // 260 K lies below the ice point of the water with little of either agent
  // (and above it with more): the hydrate is in equilibrium with ice, then
  // with the inhibited liquid, as the amount grows. 275 and 285 K lie above
  // every ice point of the table.
  for (std::size_t g = 0; g < std::size(kGases); ++g) {
    for (const AgentCase& a : kAgents) {
      for (const float t : {260.0f, 275.0f, 285.0f}) {
        for (const float s : kSaltPct) {
          SCOPED_TRACE(testing::Message()
                       << kGasNames[g] << ", " << text(a.agent) << ", " << s << " wt% NaCl at " << t << " K");
          std::vector<float> p;
          for (const float w : a.pct) p.push_back(pressureWith(kGases[g], t, test::agentOf(a.agent, w, s)));
          for (std::size_t i = 1; i < p.size(); ++i) {
            // The search gives up only far above pipeline pressures (10^4
            // atm): the sequence ends there.
            if (std::isnan(p[i])) {
              EXPECT_GT(a.pct[i], kConvergedUpToPct) << "no convergence";
              EXPECT_GT(p[i - 1], kFarAboveAtm) << "no convergence after " << a.pct[i - 1] << " wt%";
              break;
            }
            EXPECT_GE(p[i], p[i - 1]) << "from " << a.pct[i - 1] << " to " << a.pct[i] << " wt%";
          }
          // Continuous at none: the step to a trickle, read as a shift of
          // the hydrate temperature along the curve without the agent.
          const float up = pressureWith(kGases[g], t + kSlopeStepK, test::agentOf(a.agent, 0.0f, s));
          const float shift = std::log(p[1] / p[0]) / (std::log(up / p[0]) / kSlopeStepK);
          EXPECT_GE(shift, 0.0f);
          EXPECT_LT(shift, kTrickleShiftK);
        }
      }
    }
  }
}

// Formation temperature (K) of the lean gas at 100 bar with inh.
float leanFormation(const InhibitorInput& inh) {
  static const Feed lean = test::feedOf({{1, 0.9f}, {2, 0.07f}, {3, 0.03f}});
  auto m = test::modelOf(lean, inh);
  const Formation f = formationTemperature(*m, 100.0f / 1.01325f);
  EXPECT_EQ(f.status, FormationStatus::found);
  return f.point.temperatureK;
}

// Hammerschmidt's depression of the hydrate temperature, K: dT = K W / (M
// (100 - W)) with K = 2335 for dT in F, W the inhibitor's weight percent in
// the free water and M its molar mass (g/mol), the correlation's usual form
// for methanol and glycols.
double hammerschmidtK(double w, double mw) {
  return 2335.0 * w / (mw * (100.0 - w)) / 1.8;
}

TEST(Agents, DepressionsAgreeWithHammerschmidtAtLowConcentration) {
  // Up to 20 wt%, where the correlation is known to hold, the model's
  // depressions for the lean gas at 100 bar lie within 6 % of it for every
  // agent (measured: methanol +1 to +4 %, MEG +4 to +5 %, ethanol -2 to
  // +2 %).
  struct Row {
    Agent agent;
    double mw;  // g/mol
  };
  const Row rows[] = {{Agent::methanol, 32.04}, {Agent::meg, 62.07}, {Agent::ethanol, 46.07}};
  const float t0 = leanFormation(InhibitorInput{});
  for (const Row& r : rows) {
    for (const float w : {5.0f, 10.0f, 15.0f, 20.0f}) {
      SCOPED_TRACE(testing::Message() << w << " wt% " << text(r.agent));
      const double dt = static_cast<double>(t0 - leanFormation(test::agentOf(r.agent, w, 0.0f)));
      const double h = hammerschmidtK(static_cast<double>(w), r.mw);
      EXPECT_NEAR(dt / h, 1.0, 0.06) << "model " << dt << " K, Hammerschmidt " << h << " K";
    }
  }
}

// Methanol weight fraction whose ice point (tfmeoh) is tf (K), by bisection
// in double on the correlation (which falls with w).
float methanolOfIcePoint(float tf) {
  double lo = 0.0;
  double hi = 0.5;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (tfmeoh(static_cast<float>(mid)) > tf) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return static_cast<float>(0.5 * (lo + hi));
}

TEST(Agents, DepressionMatchesMethanolOfTheSameFreezingPoint) {
  // Two solutions that freeze at the same temperature have the same water
  // activity there; at hydrate temperatures the hydrate depressions differ
  // by what the agents' excess enthalpies make of it (exothermic mixing:
  // gamma_w rises with temperature, most for ethanol), and by the methanol
  // model's UNIQUAC, which puts its own freezing points 0.2-0.5 K below the
  // measured ones up to 25 wt%. Measured for the lean gas at 100 bar: MEG
  // 0.949, 0.955, 0.947 of methanol's depression at 10, 20, 30 wt%; ethanol
  // 0.924, 0.896, 0.850.
  const float t0 = leanFormation(InhibitorInput{});
  struct Row {
    Agent agent;
    float pct;
    double lo, hi;  // bounds on the ratio to methanol's depression
  };
  const Row rows[] = {{Agent::meg, 10.0f, 0.92, 0.98},     {Agent::meg, 20.0f, 0.92, 0.98},
                      {Agent::meg, 30.0f, 0.92, 0.98},     {Agent::ethanol, 10.0f, 0.89, 0.96},
                      {Agent::ethanol, 20.0f, 0.87, 0.93}, {Agent::ethanol, 30.0f, 0.82, 0.88}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.pct << " wt% " << text(r.agent));
    const Organic g = r.agent == Agent::meg ? Organic::Meg : Organic::Ethanol;
    const OrganicIcePoint tf = tforg(g, r.pct / 100.0f);
    ASSERT_TRUE(tf.ok);
    const float wm = methanolOfIcePoint(tf.t);
    const double dt = static_cast<double>(t0 - leanFormation(test::agentOf(r.agent, r.pct, 0.0f)));
    const double dm =
        static_cast<double>(t0 - leanFormation(test::agentOf(Agent::methanol, 100.0f * wm, 0.0f)));
    EXPECT_GT(dt / dm, r.lo) << dt << " K against " << dm << " K with " << 100.0f * wm << " wt% methanol";
    EXPECT_LT(dt / dm, r.hi) << dt << " K against " << dm << " K with " << 100.0f * wm << " wt% methanol";
  }
}

}  // namespace
}  // namespace meldon
