#include "aqueous/methanol.h"

#include <cmath>

#include "data/constants.h"

namespace meldon {

namespace {

// Working arrays hold the whole water-phase vector: water, methanol and up
// to twenty dissolved feed components.
using AqIVec = Vec<int, kMaxAq>;
using AqMat = Mat<float, kMaxAq, kMaxAq>;

}  // namespace

// UNIQUAC activity coefficient of water over water, methanol and the
// dissolved gases; x(1..n+2) mole fractions, T in K.
float awmeoh(const State& st, int n, float t, const AqVec& x) {
  const int ns = n + 2;
  const float zh = kZcoord / 2.0f;

  AqIVec p;
  p(1) = 1;
  p(2) = 2;
  for (int j = 1; j <= n; ++j) {
    p(j + 2) = uqspec(st.feed.icode(j));
  }

  // Pure-species area, volume and bulk factor l.
  AqVec r, q, l;
  for (int s = 1; s <= ns; ++s) {
    r(s) = uqr(p(s));
    q(s) = uqq(p(s));
    l(s) = zh * (r(s) - q(s)) - (r(s) - 1.0f);
  }

  // Area and volume fractions.
  float sumq = 0.0f;
  float sumr = 0.0f;
  for (int s = 1; s <= ns; ++s) {
    sumq += x(s) * q(s);
    sumr += x(s) * r(s);
  }
  AqVec theta, phi;
  for (int s = 1; s <= ns; ++s) {
    theta(s) = x(s) * q(s) / sumq;
    phi(s) = x(s) * r(s) / sumr;
  }

  // Temperature-dependent interaction factors.
  AqMat tau;
  for (int s = 1; s <= ns; ++s) {
    for (int u = 1; u <= ns; ++u) {
      tau(s, u) = std::exp(-(uqa(p(s), p(u)) + uqb(p(s), p(u)) * t) / t);
    }
  }

  float r1 = 0.0f;
  float r2 = 0.0f;
  float sl = 0.0f;
  for (int u = 1; u <= ns; ++u) {
    r1 += theta(u) * tau(u, 1);
    float den = 0.0f;
    for (int v = 1; v <= ns; ++v) {
      den += theta(v) * tau(v, u);
    }
    r2 += theta(u) * tau(1, u) / den;
    sl += x(u) * l(u);
  }

  // A negative fraction (only from a negative water mole fraction) is taken
  // by its magnitude, so that the logarithms stay defined.
  const float phi1 = std::fabs(phi(1));
  const float theta1 = std::fabs(theta(1));
  const float x1 = std::fabs(x(1));
  r1 = std::fabs(r1);

  const float lngc = std::log(phi1 / x1) + zh * q(1) * std::log(theta1 / phi1) + l(1) - (phi1 / x1) * sl;
  const float lngr = q(1) * (1.0f - std::log(r1) - r2);
  return std::exp(lngc + lngr);
}

namespace {

// Molar mass of methanol in the methanol model, g/mol (32.042 by the
// standard atomic weights), and that less the molar mass of water taken to
// six figures, 32.039 - 18.0153. The mole fraction reads water's molar mass
// as kMwWaterRounded (18.02) above the line and as 18.0153 below it, so that
// pure methanol has x_m = 1.00026: the rounding the UNIQUAC parameters of
// the model were fitted with, kept.
constexpr float kMwMethanol = 32.039f;
constexpr float kMwMethanolLessWater = 14.0237f;

}  // namespace

float xmeoh(float w) {
  // x_m = (w/M_m) / (w/M_m + (1 - w)/M_w) = M_w w / (M_m - (M_m - M_w) w).
  return kMwWaterRounded * w / (kMwMethanol - kMwMethanolLessWater * w);
}

namespace {

// ln a_w of water with methanol alone at methanol mole fraction xm: ln of
// the water fraction times its UNIQUAC coefficient in the pair.
float lnPair(const State& st, float t, float xm) {
  AqVec x;
  x(1) = 1.0f - xm;
  x(2) = xm;
  return std::log(x(1) * awmeoh(st, 0, t, x));
}

}  // namespace

float meohjoin(const State& st, float t, float w) {
  return lnPair(st, t, xmeoh(w)) / lnPair(st, t, xmeoh(kWmeohJoin));
}

}  // namespace meldon
