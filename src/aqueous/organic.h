// Activity of water in aqueous solutions of the organic inhibitors other than
// methanol, on the salt-free basis, and the ice point of the solution from the
// same activity.
#pragma once

namespace meldon {

// Organic inhibitors with a water-activity model of their own.
enum class Organic : int { Meg = 0, Ethanol = 1 };
inline constexpr int kNumOrganic = 2;

// Water activity of water (1) + agent (2), x2 the agent's mole fraction:
//   ln a_w = ln(1 - x2) + x2^2 sum_k (c_k + d_k / T) x2^k,   k < kOrgTerms,
// an expansion of ln gamma_w about infinite dilution of the agent. Each d_k
// carries the partial molar excess enthalpy of water,
// H_w^E = R x2^2 sum_k d_k x2^k, so the 1/T terms are the Gibbs-Helmholtz
// link between the freezing line and hydrate temperatures. Below tmin,
// gamma_w is held at its value at tmin.
inline constexpr int kOrgTerms = 4;
struct OrganicModel {
  float mw;            // molar mass of the agent, g/mol
  float c[kOrgTerms];  // dimensionless
  float d[kOrgTerms];  // K
  float tmin;          // K
  float wmax;          // highest weight fraction (salt-free) fitted
};

// One row per Organic; unused terms are zero. c, d and tmin: fitted by
// scripts/fit_inhibitors.py to the freezing points and water activities of
// data/inhibitors/ (sources, fit and residuals in docs/inhibitors.md).
inline constexpr OrganicModel kOrganicModel[kNumOrganic] = {
    // MEG (ethane-1,2-diol): freezing points to 60 wt%, vapour-pressure
    // curves at 50 and 70 wt%, 0-40 degC.
    {62.068f, {14.458f, -29.1256f, -9.14598f, 0.0f}, {-4563.19f, 10425.5f, 0.0f, 0.0f}, 226.0f, 0.70f},
    // Ethanol: freezing points to 60 wt%, vapour-liquid equilibrium at 30 degC.
    {46.068f, {25.4238f, -61.1662f, 69.0962f, -151.068f}, {-7402.93f, 17265.8f, 0.0f, 0.0f}, 226.0f, 0.60f},
};

// The constants of an agent.
const OrganicModel& orgmodel(Organic g);

// Mole fraction of the agent in its salt-free solution with water of agent
// weight fraction w (0 <= w < 1).
float x2org(Organic g, float w);

// ln gamma of water at T (K) and agent mole fraction x2; exactly zero at
// x2 = 0.
float lngworg(Organic g, float t, float x2);

// ln a_w of the salt-free solution of agent weight fraction w at T (K);
// exactly zero at w = 0.
float lnaworg(Organic g, float t, float w);

// Ice point of the salt-free solution of agent weight fraction w: the T at
// which lnaworg(g, T, w) = lnaice(T). ok is false, and t not a number, when
// no ice point lies between kTforgLow and kTicePure.
struct OrganicIcePoint {
  float t;  // K
  bool ok;
};
OrganicIcePoint tforg(Organic g, float w);

// Bracket and stopping test of tforg: bisection on [kTforgLow, kTicePure]
// until the bracket is narrower than kTforgTol, at most kTforgMaxIter halvings.
inline constexpr float kTforgLow = 180.0f;   // K
inline constexpr float kTforgTol = 1.0e-3f;  // K
inline constexpr int kTforgMaxIter = 40;

}  // namespace meldon
