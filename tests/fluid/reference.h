// Shared fixtures of the fluid tests: a State loaded with the constants of a
// feed, and the Soave-Redlich-Kwong and Peng-Robinson closed forms evaluated
// independently in double precision from the component table.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "data/state.h"
#include "problem/feed.h"

namespace meldon::test {

// Relative tolerances of single-precision results against a double reference.
constexpr double kRelZ = 2e-5;
constexpr double kRelPhi = 1e-4;

// Loads the constants of the substance codes into st through the property
// loader; the screen writes into out.
inline void loadCodes(State& st, std::ostringstream& out, const std::vector<int>& codes) {
  st.scr.os = &out;
  Feed feed;
  feed.ncomp = static_cast<int>(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) feed.icode(static_cast<int>(i) + 1) = codes[i];
  ASSERT_EQ(loadFeed(st, feed), 0);
}

inline CompVec compVec(std::initializer_list<float> values) {
  CompVec v;
  int i = 0;
  for (float x : values) v(++i) = x;
  return v;
}

inline CompVec toVec(const std::vector<double>& x) {
  CompVec v;
  for (std::size_t i = 0; i < x.size(); ++i) v(static_cast<int>(i) + 1) = static_cast<float>(x[i]);
  return v;
}

inline void expectRel(double actual, double expected, double rel, const std::string& what) {
  EXPECT_LE(std::fabs(actual - expected), rel * std::fabs(expected))
      << what << ": " << actual << " vs " << expected;
}

// States at which the equations are compared with their closed forms: one
// and two components, vapour and liquid, one and three real roots.
struct EosCase {
  const char* name;
  std::vector<int> codes;
  std::vector<double> x;
  double t, p;
};

inline const std::vector<EosCase>& eosCases() {
  static const std::vector<EosCase> cases = {
      {"methane 200 K 30 atm", {1}, {1.0}, 200.0, 30.0},
      {"methane 150 K 10 atm", {1}, {1.0}, 150.0, 10.0},
      {"methane 120 K 50 atm", {1}, {1.0}, 120.0, 50.0},
      {"methane 280 K 100 atm", {1}, {1.0}, 280.0, 100.0},
      {"methane-propane 250 K 20 atm", {1, 3}, {0.7, 0.3}, 250.0, 20.0},
      {"methane-propane 300 K 60 atm", {1, 3}, {0.7, 0.3}, 300.0, 60.0},
      {"methane-propane 230 K 5 atm", {1, 3}, {0.2, 0.8}, 230.0, 5.0},
      {"methane-carbon dioxide 260 K 40 atm", {1, 8}, {0.8, 0.2}, 260.0, 40.0},
  };
  return cases;
}

// Critical constants of the component table, K, atm, acentric factor.
struct Critical {
  double tc, pc, omega;
};
inline Critical criticalOf(int code) {
  switch (code) {
    case 1:
      return {190.6, 45.4, 0.008};
    case 3:
      return {369.8, 41.9, 0.152};
    case 5:
      return {423.92, 36.696, 0.193};
    case 8:
      return {304.2, 72.8, 0.225};
    case 15:
      return {617.6, 20.8, 0.49};
    default:
      return {0.0, 0.0, 0.0};
  }
}
// SRK interaction parameter of the pairs the tests use.
inline double kijOf(int c1, int c2) {
  if ((c1 == 1 && c2 == 8) || (c1 == 8 && c2 == 1)) return 0.103;
  if ((c1 == 3 && c2 == 8) || (c1 == 8 && c2 == 3)) return 0.112;
  return 0.0;
}

constexpr double kR = 0.082057;

// Real roots of z^3 + c2 z^2 + c1 z + c0 in double precision, ascending.
inline std::vector<double> realRoots(double c2, double c1, double c0) {
  const double p = c1 - c2 * c2 / 3.0;
  const double q = 2.0 * c2 * c2 * c2 / 27.0 - c2 * c1 / 3.0 + c0;
  const double d = q * q / 4.0 + p * p * p / 27.0;
  std::vector<double> roots;
  if (d > 0.0) {
    roots.push_back(std::cbrt(-q / 2.0 + std::sqrt(d)) + std::cbrt(-q / 2.0 - std::sqrt(d)) - c2 / 3.0);
  } else {
    const double r = 2.0 * std::sqrt(-p / 3.0);
    const double phi = std::acos(std::clamp(3.0 * q / (p * r), -1.0, 1.0));
    for (int k = 0; k < 3; ++k)
      roots.push_back(r * std::cos((phi - 2.0 * std::numbers::pi * k) / 3.0) - c2 / 3.0);
  }
  // One Newton polish per root.
  for (double& z : roots) {
    const double f = ((z + c2) * z + c1) * z + c0;
    const double df = (3.0 * z + 2.0 * c2) * z + c1;
    if (df != 0.0) z -= f / df;
  }
  std::sort(roots.begin(), roots.end());
  return roots;
}

// The vapour root is the largest; the liquid root the smallest positive one.
inline double pickRoot(const std::vector<double>& roots, bool liquid) {
  if (!liquid) return roots.back();
  for (double z : roots) {
    if (z > 0.0) return z;
  }
  return roots.back();
}

struct EosRef {
  double a, b, A, B, Z, V;
  std::vector<double> lnphi;
};

// SRK: a_i = 0.42747 (R Tc)^2/Pc [1 + m (1 - sqrt(T/Tc))]^2, b_i = 0.08664 R Tc/Pc,
// a_ij = (1 - k_ij) sqrt(a_i a_j); ln phi_i = (b_i/b)(Z-1) - ln(Z-B)
// - (A/B)(2 sum_j x_j a_ij/a - b_i/b) ln(1 + B/Z).
inline EosRef srkRef(const std::vector<int>& codes, const std::vector<double>& x, double t, double p,
                     bool liquid) {
  const std::size_t n = codes.size();
  std::vector<double> ai(n), bi(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Critical c = criticalOf(codes[i]);
    const double m = 0.48 + 1.574 * c.omega - 0.176 * c.omega * c.omega;
    const double s = 1.0 + m * (1.0 - std::sqrt(t / c.tc));
    ai[i] = 0.42747 * (kR * c.tc) * (kR * c.tc) / c.pc * s * s;
    bi[i] = 0.08664 * kR * c.tc / c.pc;
  }
  EosRef r{};
  std::vector<double> si(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const double aij = (1.0 - kijOf(codes[i], codes[j])) * std::sqrt(ai[i] * ai[j]);
      r.a += x[i] * x[j] * aij;
      si[i] += x[j] * aij;
    }
    r.b += x[i] * bi[i];
  }
  const double rt = kR * t;
  r.A = r.a * p / (rt * rt);
  r.B = r.b * p / rt;
  r.Z = pickRoot(realRoots(-1.0, r.A - r.B - r.B * r.B, -r.A * r.B), liquid);
  r.V = rt * r.Z / p;
  for (std::size_t i = 0; i < n; ++i) {
    r.lnphi.push_back(bi[i] / r.b * (r.Z - 1.0) - std::log(r.Z - r.B) -
                      r.A / r.B * (2.0 * si[i] / r.a - bi[i] / r.b) * std::log(1.0 + r.B / r.Z));
  }
  return r;
}

// PR: a_i = 1.0696 * 0.42747 (R Tc)^2/Pc [1 + kappa (1 - sqrt(T/Tc))]^2,
// b_i = 0.898 * 0.08664 R Tc/Pc, no interaction parameters; the fugacity
// uses the decimals 2.414, 0.414 and 2.828.
inline EosRef prRef(const std::vector<int>& codes, const std::vector<double>& x, double t, double p,
                    bool liquid) {
  const std::size_t n = codes.size();
  std::vector<double> ai(n), bi(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Critical c = criticalOf(codes[i]);
    const double kappa = 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega;
    const double s = 1.0 + kappa * (1.0 - std::sqrt(t / c.tc));
    ai[i] = 1.0696 * 0.42747 * (kR * c.tc) * (kR * c.tc) / c.pc * s * s;
    bi[i] = 0.898 * 0.08664 * kR * c.tc / c.pc;
  }
  EosRef r{};
  std::vector<double> si(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const double aij = std::sqrt(ai[i] * ai[j]);
      r.a += x[i] * x[j] * aij;
      si[i] += x[j] * aij;
    }
    r.b += x[i] * bi[i];
  }
  const double rt = kR * t;
  r.A = r.a * p / (rt * rt);
  r.B = r.b * p / rt;
  const double B = r.B;
  r.Z = pickRoot(realRoots(B - 1.0, r.A - 3.0 * B * B - 2.0 * B, -(r.A * B - B * B - B * B * B)), liquid);
  r.V = rt * r.Z / p;
  for (std::size_t i = 0; i < n; ++i) {
    r.lnphi.push_back(bi[i] / r.b * (r.Z - 1.0) - std::log(r.Z - B) -
                      r.A / (2.828 * B) * (2.0 * si[i] / r.a - bi[i] / r.b) *
                          std::log(std::fabs((r.Z + 2.414 * B) / (r.Z - 0.414 * B))));
  }
  return r;
}

}  // namespace meldon::test
