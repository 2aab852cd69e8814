// Double-precision reference evaluations of the aqueous models, written
// straight from the thermodynamic formulas with their own copies of the
// constant tables, and helpers that fill the program state by hand.
#pragma once

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "data/state.h"

namespace meldon::aqtest {

// Relative tolerance of a float result against its double reference.
constexpr double kRelTol = 1e-5;
// Absolute tolerance of a float logarithm near zero against its reference.
constexpr double kAbsLnTol = 2e-6;

inline double relErr(double got, double ref) {
  return std::fabs(got - ref) / std::fabs(ref);
}

// ---- salt constants (g/mol, -, -, kg/mol, kg/mol, kg2/mol2; K) ----------
struct SaltRow {
  double smw, szz, snu, b0, b1, cphi, tf0, tf1, tf2, tf3;
};
// Ids 1 NaCl, 2 Na2SO4, 3 NaF, 4 KBr, 5 KCl, 6 CaCl2, 7 MgCl2, 8 SrCl2.
inline constexpr std::array<SaltRow, 8> kSalts{{
    {58.4428, 1, 2, 0.0765, 0.2664, 0.001905, 273.15, -0.592, -0.0008, -0.0005},
    {142.0412, 2, 3, 0.019575, 1.113, 0.00176, 273.14, -0.3246, 0.0119, -0.0002},
    {41.988197, 1, 2, 0.0215, 0.2107, 0.0, 273.14, -0.3246, 0.0119, -0.0002},
    {119.018005, 1, 2, 0.0569, 0.2212, -0.00018, 273.14, -0.2582, -0.0014, -7e-05},
    {74.555, 1, 2, 0.04835, 0.2122, -0.00126, 273.15, -0.4578, -0.0003, -0.0002},
    {92.45134, 2, 3, 0.3159, 1.614, -0.0003394, 273.12, -0.3866, -0.0126, -0.0007},
    {95.218, 2, 3, 0.35235, 1.6815, 0.00184, 273.11, -0.4468, -0.0228, -0.0011},
    {158.526, 2, 3, 0.28575, 1.66725, -0.00046, 273.1, -0.2773, -0.0055, -0.0004},
}};

// A brine: salt ids, their mole fractions in the mixture, weight percent.
struct BrineMix {
  std::vector<int> ids;
  std::vector<double> smolp;
  double wsalt;
};

inline void fillBrine(State& st, const BrineMix& b) {
  st.inh.wsalt = static_cast<float>(b.wsalt);
  st.inh.nsalt = static_cast<int>(b.ids.size());
  for (int k = 1; k <= kMaxSalt; ++k) {
    st.salt.smw(k) = st.salt.szz(k) = st.salt.snu(k) = 0.0f;
    st.salt.sbeta0(k) = st.salt.sbeta1(k) = st.salt.scphi(k) = 0.0f;
    st.salt.stf0(k) = st.salt.stf1(k) = st.salt.stf2(k) = st.salt.stf3(k) = 0.0f;
  }
  for (int k = 1; k <= st.inh.nsalt; ++k) {
    const SaltRow& r = kSalts[static_cast<std::size_t>(b.ids[static_cast<std::size_t>(k - 1)] - 1)];
    st.inh.isalt(k) = b.ids[static_cast<std::size_t>(k - 1)];
    st.inh.smolp(k) = static_cast<float>(b.smolp[static_cast<std::size_t>(k - 1)]);
    st.salt.smw(k) = static_cast<float>(r.smw);
    st.salt.szz(k) = static_cast<float>(r.szz);
    st.salt.snu(k) = static_cast<float>(r.snu);
    st.salt.sbeta0(k) = static_cast<float>(r.b0);
    st.salt.sbeta1(k) = static_cast<float>(r.b1);
    st.salt.scphi(k) = static_cast<float>(r.cphi);
    st.salt.stf0(k) = static_cast<float>(r.tf0);
    st.salt.stf1(k) = static_cast<float>(r.tf1);
    st.salt.stf2(k) = static_cast<float>(r.tf2);
    st.salt.stf3(k) = static_cast<float>(r.tf3);
  }
}

struct BrineRef {
  double sxw = 0, ionstr = 0, tf = 0;
  std::vector<double> smolal, sioni, smeq;
};

// Freezing temperature of a brine: per 100 g of solution, (100 - S) g of
// water; each salt's freezing polynomial at the molality that would give the
// whole ionic strength alone, weighted by its share of the ionic strength.
inline BrineRef refBrine(const BrineMix& b) {
  BrineRef r;
  const std::size_t ns = b.ids.size();
  const double gw = 100.0 - b.wsalt;
  const double nw = gw / 18.02;
  std::vector<double> ni(ns);
  double nsum = 0;
  for (std::size_t i = 0; i < ns; ++i) {
    ni[i] = b.wsalt * b.smolp[i] / kSalts[static_cast<std::size_t>(b.ids[i] - 1)].smw;
    nsum += ni[i];
  }
  r.sxw = nw / (nw + nsum);
  for (std::size_t i = 0; i < ns; ++i) {
    const SaltRow& s = kSalts[static_cast<std::size_t>(b.ids[i] - 1)];
    r.smolal.push_back(ni[i] * 1000.0 / gw);
    r.sioni.push_back(0.5 * r.smolal[i] * s.szz * s.szz * s.snu);
    r.ionstr += r.sioni[i];
  }
  for (std::size_t i = 0; i < ns; ++i) {
    const SaltRow& s = kSalts[static_cast<std::size_t>(b.ids[i] - 1)];
    r.smeq.push_back(2.0 * r.ionstr / (s.szz * s.szz * s.snu));
    const double t = r.smeq[i] * s.smw / 10.0;
    const double tfi = s.tf0 + s.tf1 * t + s.tf2 * t * t + s.tf3 * t * t * t;
    r.tf += tfi * r.sioni[i] / r.ionstr;
  }
  return r;
}

// Debye-Hueckel A_phi, the two correlations.
inline double refAphiHigh(double t) {
  return 0.13422 * (4.172533 - 0.1481291 * std::sqrt(t) + 1.5188505e-5 * t * t - 1.8016317e-8 * t * t * t +
                    9.3816144e-10 * std::pow(t, 3.5));
}
inline double refAphiLow(double t) {
  return 0.13422 * (0.0368329 * t - 14.62718 * std::log(t) - 1530.1475 / t + 80.40631);
}

// Activity of water of the brine: Pitzer osmotic coefficient of each salt at
// its equivalent molality, ln a_w mixed by molality and scaled by sxw.
inline double refAwsalt(const BrineMix& b, double t) {
  const BrineRef r = refBrine(b);
  const double aphi = t > 273.0 ? refAphiHigh(t) : refAphiLow(t);
  const double si = std::sqrt(r.ionstr);
  const double f = -aphi * si / (1.0 + 1.2 * si);
  double sl = 0;
  for (std::size_t i = 0; i < b.ids.size(); ++i) {
    const SaltRow& s = kSalts[static_cast<std::size_t>(b.ids[i] - 1)];
    const double bi = s.b0 + s.b1 * std::exp(-2.0 * si);
    const double m = r.smeq[i];
    const double phi = 1.0 + s.szz * f + m * bi + m * m * s.cphi;
    sl += (r.smolal[i] / m) * (-(18.0 * s.snu * m / 1000.0) * phi);
  }
  return std::exp(r.sxw * sl);
}

// ---- gas-solubility coefficients, cal/(mol K) ---------------------------
struct SolRow {
  double hwa, hwb, hwc, hwd, hpcor, hma, hmb, hmc, hmd, hme, hmf, hmg;
};
// Substance codes 1..9, then the row of every other code.
inline constexpr std::array<SolRow, 10> kSol{{
    {-365.183, 18016.7, 49.7554, -0.000285033, 0.17, 1087.3959, 0, -237.98708, 0.81117505, 11.6, -8.7,
     -0.986},
    {-533.392, 26565, 74.624, -0.00457313, 0.24, 97.65101, 0, -7.83553, -0.23071392, -4.247, -5.304, 0.3786},
    {-628.866, 31638.4, 88.0808, 0, 0.34, -9850.749, 0, 2217.6907, -9.297173, -132.65, 132.61, 9.515},
    {190.982, -4912.98, -34.5102, 0, 0, 190.982, -4912.98, -34.5102, 0, 0, 0, 0},
    {-639.209, 32785.7, 89.1483, 0, 0, -639.209, 32785.7, 89.1483, 0, 0, 0, 0},
    {-297.158, 16347.7, 40.2024, 0.00257153, 0.15, 1335.6965, 0, -272.8151, 0.7320108, -18.43, 9.67, 2.883},
    {-327.85, 16757.6, 42.84, 0.0167645, 0.14, -327.85, 16757.6, 42.84, 0.0167645, 0, 0, 0},
    {-317.658, 17371.2, 43.0607, -0.00219107, 0.17, 171.13766, 0, -37.534428, 0.069346294, 9.729, -3.009,
     -1.236},
    {-868.764, 43323.6, 122.986, 0, 0, -868.764, 43323.6, 122.986, 0, 0, 0, 0},
    {-50, 0, 0, 0, 0, -50, 0, 0, 0, 0, 0, 0},
}};

inline const SolRow& solRow(int code) {
  return kSol[static_cast<std::size_t>(code >= 1 && code <= 9 ? code - 1 : 9)];
}

// A feed of the given substance codes with its solubility coefficients.
inline void fillFeed(State& st, const std::vector<int>& codes) {
  st.feed.ncomp = static_cast<int>(codes.size());
  for (int i = 1; i <= st.feed.ncomp; ++i) {
    const int c = codes[static_cast<std::size_t>(i - 1)];
    const SolRow& r = solRow(c);
    st.feed.icode(i) = c;
    st.sol.hwa(i) = static_cast<float>(r.hwa);
    st.sol.hwb(i) = static_cast<float>(r.hwb);
    st.sol.hwc(i) = static_cast<float>(r.hwc);
    st.sol.hwd(i) = static_cast<float>(r.hwd);
    st.sol.hpcor(i) = static_cast<float>(r.hpcor);
    st.sol.hma(i) = static_cast<float>(r.hma);
    st.sol.hmb(i) = static_cast<float>(r.hmb);
    st.sol.hmc(i) = static_cast<float>(r.hmc);
    st.sol.hmd(i) = static_cast<float>(r.hmd);
    st.sol.hme(i) = static_cast<float>(r.hme);
    st.sol.hmf(i) = static_cast<float>(r.hmf);
    st.sol.hmg(i) = static_cast<float>(r.hmg);
  }
}

constexpr double kR = 1.9872;  // cal/(mol K)

// Henry constants (atm) of pure water and of water with methanol.
inline double refHenryWater(const SolRow& r, double t) {
  return std::exp(-(r.hwa + r.hwb / t + r.hwc * std::log(t) + r.hwd * t) / kR);
}
inline double refHenryMeoh(const SolRow& r, double t, double w) {
  return 1.0 / std::exp((r.hma + r.hmb / t + r.hmc * std::log(t) + r.hmd * t) / kR + r.hme * w +
                        r.hmf * w * w + r.hmg * std::log(w));
}
// Methanol weight fraction from which the methanol model's gas terms are
// used as they stand; below it they are mixed with those of pure water.
constexpr double kWJoin = 0.1;
// Poynting-type pressure factor 10^(hpcor (P - 1)/T), with ln 10 as 2.303.
inline double refPfact(const SolRow& r, double t, double p) {
  return std::exp(2.303 * r.hpcor * (p - 1.0) / t);
}

// Relative tolerance of a float solubility against its double reference.
constexpr double kSolRelTol = 1e-4;

// Relative tolerance of a float solubility. The exponent of the Henry
// constant is a sum of large terms of opposite sign (propane with methanol:
// about 1.2e4 before they cancel), so its float rounding error is a few ulps
// of the largest magnitude, and x inherits that error in relative terms.
inline double henryTol(const SolRow& r, double t, double w) {
  const double lt = std::log(t);
  const double magw =
      (std::fabs(r.hwa) + std::fabs(r.hwb / t) + std::fabs(r.hwc * lt) + std::fabs(r.hwd * t)) / kR;
  const auto magm = [&](double wm) {
    return (std::fabs(r.hma) + std::fabs(r.hmb / t) + std::fabs(r.hmc * lt) + std::fabs(r.hmd * t)) / kR +
           std::fabs(r.hme * wm) + std::fabs(r.hmf * wm * wm) + std::fabs(r.hmg * std::log(wm));
  };
  double mag = magw;
  if (w >= kWJoin) {
    mag = magm(w);
  } else if (w > 0.0) {
    mag = magw + magm(kWJoin);  // both exponents enter the join
  }
  return std::max(kSolRelTol, 4.0 * FLT_EPSILON * mag);
}

// ---- UNIQUAC of water, methanol and dissolved gases ---------------------
// Species index of substance codes 1..16.
inline constexpr std::array<int, 16> kSpeciesOf{3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 9, 11, 10};
// r and q of species 1..10 (11..20 zero).
inline constexpr std::array<double, 10> kUqR{1.56, 1.4311, 1, 3.1, 4.4766, 3.1502, 3.151, 3.8254, 1, 1.32};
inline constexpr std::array<double, 10> kUqQ{1, 1.71, 1, 1.096, 1.536, 2.772, 2.776, 3.316, 1, 1.28};
// a(i,j) constant part, K, species 1..10.
inline constexpr double kUqA[10][10] = {
    {0, 440, -600, -770.7, -736.3, -283.5, -284.5, -168, -378.1, -105.3},
    {-224, 0, 80, -425, 109.1, 158.7, -276.7, 96.77, -13.48, 54.77},
    {-110, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2068, 576.9, 0, 0, 156, 68.55, -76.1, 11.55, 230.4, 114.5},
    {1088, 570, 0, -104.5, 0, 43.74, -18.15, -235.9, 225.9, 169.3},
    {4754, 239.4, 0, -30.02, -63.13, 0, 42.17, -206.3, 186.2, 261.4},
    {4155, 1109, 0, 131.6, 15.64, -42.15, 0, -155.2, 352.5, 286},
    {3402, 176.1, 0, 83.76, 520.9, 348.7, 257.5, 0, 368.1, 61.38},
    {3980, 62.2, 0, 112.4, 91.85, 81.34, -65.5, -50.08, 0, 345.3},
    {1577, 540.5, 0, 74.71, 19.7, -13.57, -23.3, 281, -28.85, 0},
};

// a(i,j) temperature part, entered as the nonzero entries are listed: row 1,
// row 2, column 1 (rows 3..10) and column 2 (rows 4, 5, 7, 8, 9, 10).
struct UqbTable {
  double b[10][10] = {};
  constexpr UqbTable() {
    const double row1[10] = {0, -0.3806, 0.05, 10.12, 4.716, 2.994, 3.047, 2.572, 3.632, 1.974};
    const double row2[10] = {-0.2685, 0, 0, 2.005, 0, 0, 1.251, -0.3491, 0, 0};
    const double col1[8] = {-0.7, -10.13, -0.029, -1.14, -9.198, -6.908, -17.2, -7.153};
    const int col2rows[6] = {4, 5, 7, 8, 9, 10};
    const double col2[6] = {-5.9, -3.961, -1.258, -4.294, -4.15, -2};
    for (int j = 0; j < 10; ++j) {
      b[0][j] = row1[j];
      b[1][j] = row2[j];
    }
    for (int i = 0; i < 8; ++i) b[i + 2][0] = col1[i];
    for (int k = 0; k < 6; ++k) b[col2rows[k] - 1][1] = col2[k];
  }
};
inline constexpr UqbTable kUqB{};

inline double uqR(int p) {
  return p <= 10 ? kUqR[static_cast<std::size_t>(p - 1)] : 0.0;
}
inline double uqQ(int p) {
  return p <= 10 ? kUqQ[static_cast<std::size_t>(p - 1)] : 0.0;
}
inline double uqA(int p, int s) {
  return p <= 10 && s <= 10 ? kUqA[p - 1][s - 1] : 0.0;
}
inline double uqB(int p, int s) {
  return p <= 10 && s <= 10 ? kUqB.b[p - 1][s - 1] : 0.0;
}

// ln gamma of water, UNIQUAC (combinatorial + residual), z = 10; x holds
// water, methanol, then the feed components of the given codes.
inline double refLnAwmeoh(const std::vector<int>& codes, double t, const std::vector<double>& x) {
  const std::size_t ns = codes.size() + 2;
  std::vector<int> p{1, 2};
  for (int c : codes) p.push_back(kSpeciesOf[static_cast<std::size_t>(c - 1)]);
  std::vector<double> r(ns), q(ns), l(ns), th(ns), ph(ns);
  double sq = 0, sr = 0;
  for (std::size_t s = 0; s < ns; ++s) {
    r[s] = uqR(p[s]);
    q[s] = uqQ(p[s]);
    l[s] = 5.0 * (r[s] - q[s]) - (r[s] - 1.0);
    sq += x[s] * q[s];
    sr += x[s] * r[s];
  }
  for (std::size_t s = 0; s < ns; ++s) {
    th[s] = x[s] * q[s] / sq;
    ph[s] = x[s] * r[s] / sr;
  }
  auto tau = [&](std::size_t a, std::size_t b) {
    return std::exp(-(uqA(p[a], p[b]) + uqB(p[a], p[b]) * t) / t);
  };
  double r1 = 0, r2 = 0, sl = 0;
  for (std::size_t u = 0; u < ns; ++u) {
    r1 += th[u] * tau(u, 0);
    double den = 0;
    for (std::size_t v = 0; v < ns; ++v) den += th[v] * tau(v, u);
    r2 += th[u] * tau(0, u) / den;
    sl += x[u] * l[u];
  }
  const double phi1 = std::fabs(ph[0]), th1 = std::fabs(th[0]), x1 = std::fabs(x[0]);
  r1 = std::fabs(r1);
  const double lnc = std::log(phi1 / x1) + 5.0 * q[0] * std::log(th1 / phi1) + l[0] - phi1 / x1 * sl;
  const double lnr = q[0] * (1.0 - std::log(r1) - r2);
  return lnc + lnr;
}

// ---- joining the methanol model to pure water below 10 wt% ---------------
// Salt-free mole fraction of methanol of weight fraction w.
inline double refXm(double w) {
  return 18.02 * w / (32.039 - 14.0237 * w);
}
// ln a_w of water with methanol alone: ln((1 - x_m) gamma_w), UNIQUAC pair.
inline double refLnPair(double t, double w) {
  const double xm = refXm(w);
  return std::log(1.0 - xm) + refLnAwmeoh({}, t, {1.0 - xm, xm});
}
// Weight of the 10 wt% solution's gas terms at w: methanol's own ln a_w at
// w over that at 10 wt%.
inline double refJoinWeight(double t, double w) {
  return refLnPair(t, w) / refLnPair(t, kWJoin);
}
// The Henry constant the program uses at methanol weight fraction w: below
// 10 wt% ln H mixed from pure water and the correlation at 10 wt%.
inline double refHenry(const SolRow& r, double t, double w) {
  if (w <= 0.0) return refHenryWater(r, t);
  if (w >= kWJoin) return refHenryMeoh(r, t, w);
  const double lam = refJoinWeight(t, w);
  return std::exp((1.0 - lam) * std::log(refHenryWater(r, t)) + lam * std::log(refHenryMeoh(r, t, kWJoin)));
}

// Dissolved mole fraction of each component (Henry's law).
inline std::vector<double> refGassol(const std::vector<int>& codes, double t, double p,
                                     const std::vector<double>& f, double w) {
  std::vector<double> x;
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const SolRow& r = solRow(codes[j]);
    // Henry's law, a mole fraction of at most 1.
    x.push_back(std::min(1.0, f[j] / (refHenry(r, t, w) * refPfact(r, t, p))));
  }
  return x;
}

// Freezing temperature of water with methanol, expanded polynomial.
inline double refTfmeoh(double w) {
  return 273.14 - 54.25 * w - 119.96 * w * w + 96.18 * w * w * w - 150.67 * w * w * w * w;
}

}  // namespace meldon::aqtest
