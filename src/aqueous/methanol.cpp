#include "aqueous/methanol.h"

#include <cmath>

namespace meldon {

namespace {

// Solvent properties of the water-methanol mixture.
constexpr float kVolWater = 18.5f;          // molar volume of water, cm3/mol
constexpr float kVolMeoh = 47.2f;           // molar volume of methanol, cm3/mol
constexpr float kMwWater = 0.018143f;       // molar mass of water, kg/mol
constexpr float kMwMeoh = 0.0320421f;       // molar mass of methanol, kg/mol
constexpr float kRhoWater = 55.5084f;       // molar density of water, mol/L
constexpr float kRhoMeoh = 25.724f;         // molar density of methanol, mol/L
constexpr float kDhA = 1327757.0f;          // Debye-Hueckel A constant
constexpr float kDhB = 6.359696f;           // Debye-Hueckel b constant
constexpr float kMwWaterSalt = 0.0180153f;  // molar mass of water, kg/mol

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

// Activity coefficient of water with methanol and salt: UNIQUAC over water,
// methanol, cation and anion, an ion-interaction term and a Debye-Hueckel
// term in the dielectric constant of the mixed solvent; T in K.
float awmslt(const State& st, float t, const AqVec& x) {
  const float zh = kZcoord / 2.0f;

  // Salt-free solvent and its properties.
  const float xw = x(1) / (x(1) + x(2));
  const float xm = x(2) / (x(1) + x(2));
  const float vol = kVolWater * xw + kVolMeoh * xm;
  const float phim = kVolMeoh * xm / vol;
  const float dw = 0.0011f * (t * t) - 0.9962f * t + 280.7f;
  const float dm = 0.0007f * (t * t) - 0.5463f * t + 133.59f;
  const float dmix = dw + ((2.0f * (dm * dm) + dm - 1.0f - 2.0f * dw * dm) / (2.0f * dm) - dw + 1.0f) * phim;
  const float ds = (kMwWater * xw + kMwMeoh * xm) / (xw / kRhoWater + xm / kRhoMeoh);

  // Debye-Hueckel term.
  const float adh = kDhA * std::sqrt(ds) / std::pow(dmix * t, 1.5f);
  const float bdh = kDhB * std::sqrt(ds) / std::sqrt(dmix * t);
  const float y = 1.0f + bdh * std::sqrt(st.brine.ionstr);
  const float lngdh =
      (2.0f * adh * kMwWater * ds / ((bdh * bdh * bdh) * kRhoWater)) * (y - 1.0f / y - 2.0f * std::log(y));

  // UNIQUAC fractions and interaction factors.
  float sumq = 0.0f;
  float sumr = 0.0f;
  for (int i = 1; i <= 4; ++i) {
    sumq += x(i) * uqq4(i);
    sumr += x(i) * uqr4(i);
  }
  Vec<float, 4> theta, phi, w;
  for (int i = 1; i <= 4; ++i) {
    theta(i) = x(i) * uqq4(i) / sumq;
    phi(i) = x(i) * uqr4(i) / sumr;
  }
  Mat<float, 4, 4> tau;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      tau(i, j) = std::exp(-(uqe4(i, j) - uqe4(j, i)) / t);
    }
  }
  for (int j = 1; j <= 4; ++j) {
    w(j) = 0.0f;
    for (int k = 1; k <= 4; ++k) {
      w(j) += theta(k) * tau(k, j);
    }
  }

  // Ion-interaction term.
  float xsum = 0.0f;
  for (int i = 1; i <= 4; ++i) {
    float inner = 0.0f;
    for (int j = 1; j <= 4; ++j) {
      const float nij = tau(j, i) / w(i) + tau(i, j) / w(j);
      float msum = 0.0f;
      for (int k = 1; k <= 4; ++k) {
        if (k != i) {
          msum += uqm4(k, j);
        }
      }
      inner += theta(j) * nij * msum;
    }
    xsum += (theta(i) * theta(i)) * inner;
  }
  const float e = -2.0f * uqq4(1) * xsum / t;

  // A negative fraction (only from a negative water mole fraction) is taken
  // by its magnitude from here on, so that the logarithms stay defined.
  phi(1) = std::fabs(phi(1));
  theta(1) = std::fabs(theta(1));
  w(1) = std::fabs(w(1));
  const float x1 = std::fabs(x(1));

  const float lngc = std::log(phi(1) / x1) + 1.0f - phi(1) / x1 -
                     zh * uqq4(1) * (std::log(phi(1) / theta(1)) + 1.0f - phi(1) / theta(1));
  float sres = 0.0f;
  for (int j = 1; j <= 4; ++j) {
    sres += theta(j) * tau(1, j) / w(j);
  }
  const float lngr = uqq4(1) * (1.0f - std::log(w(1)) - sres) + e;
  return std::exp(lngc + lngr + lngdh);
}

// Moles of each ion of the first salt per mole of water.
float saltmw(const State& st) {
  return st.brine.sioni(1) * kMwWaterSalt;
}

}  // namespace meldon
