// Water activity of aqueous MEG and ethanol and their ice points, against the
// measured data they were fitted to, double-precision re-evaluations, and the
// ice line against an independent quadrature and vapour-pressure formula.
#include "aqueous/organic.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "aqueous/ice.h"
#include "data/constants.h"

namespace meldon {
namespace {

// ---- double-precision references ------------------------------------------

// The ice line as the integral of the enthalpy of fusion over d(1/T):
// d ln a_ice / dT = dH(T) / (R T^2), dH(T) = Hfus - (a (T - T0) + b (T - T0)^2 / 2),
// a = -9.11 cal/(mol K), b = 0.0336 cal/(mol K^2) the hydrate model's
// dCp = a + b (T - T0) of the empty lattice (= ice) against liquid water.
// Composite Simpson rule on 2000 intervals: an independent quadrature, not
// the closed form of the code.
double refLnAice(double t) {
  const double r = 1.987, hfus = 1436.3, a = -9.11, b = 0.0336, t0 = 273.15;
  auto f = [&](double u) {
    const double du = u - t0;
    return (hfus - (a * du + b * du * du / 2.0)) / (r * u * u);
  };
  const int n = 2000;
  const double h = (t0 - t) / n;
  double s = f(t) + f(t0);
  for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(t + i * h);
  return -s * h / 3.0;
}

// ln(p_ice / p_liquid) of Murphy and Koop, Q. J. R. Meteorol. Soc. 131 (2005)
// 1539, eqs. 7 and 10: vapour pressures of ice and of supercooled water from
// measurements, independent of the hydrate model's constants.
double murphyKoopLnAice(double t) {
  const double lnpi = 9.550426 - 5723.265 / t + 3.53068 * std::log(t) - 0.00728332 * t;
  const double lnpl =
      54.842763 - 6763.22 / t - 4.210 * std::log(t) + 0.000367 * t +
      std::tanh(0.0415 * (t - 218.8)) * (53.878 - 1331.22 / t - 9.44523 * std::log(t) + 0.014025 * t);
  return lnpi - lnpl;
}

// The model's constants typed a second time: molar mass (g/mol), c, d (K),
// tmin (K), highest weight fraction.
struct RefModel {
  double mw;
  std::array<double, 4> c, d;
  double tmin, wmax;
};
const RefModel kRefMeg{62.068, {14.458, -29.1256, -9.14598, 0.0}, {-4563.19, 10425.5, 0.0, 0.0}, 226.0, 0.70};
const RefModel kRefEthanol{
    46.068, {25.4238, -61.1662, 69.0962, -151.068}, {-7402.93, 17265.8, 0.0, 0.0}, 226.0, 0.60};

const RefModel& ref(Organic g) {
  return g == Organic::Meg ? kRefMeg : kRefEthanol;
}

double refX2(const RefModel& m, double w) {
  const double ng = w / m.mw;
  return ng / (ng + (1.0 - w) / 18.015);
}

// ln a_w = ln(1 - x2) + x2^2 sum_k (c_k + d_k / T) x2^k, with explicit powers.
double refLnAw(const RefModel& m, double t, double w) {
  const double x2 = refX2(m, w);
  const double te = std::max(t, m.tmin);
  double s = 0;
  for (std::size_t k = 0; k < 4; ++k)
    s += (m.c[k] + m.d[k] / te) * std::pow(x2, 2.0 + static_cast<double>(k));
  return std::log(1.0 - x2) + s;
}

// Highest root below 273.15 K of refLnAw = refLnAice: scanned down in 0.25 K
// steps to the first change of sign, then bisected to 1e-9 K.
double refIcePoint(const RefModel& m, double w) {
  auto f = [&](double t) { return refLnAw(m, t, w) - refLnAice(t); };
  double hi = 273.15;
  while (f(hi - 0.25) < 0.0) hi -= 0.25;
  double lo = hi - 0.25;
  while (hi - lo > 1e-9) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) > 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// ---- the data files ----------------------------------------------------------

// Rows of a CSV file of data/inhibitors/, comment lines and the header left out.
std::vector<std::vector<std::string>> readCsv(const std::string& name) {
  std::ifstream in(std::string(MELDON_INHIBITOR_DATA) + "/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

struct FreezingPoint {
  std::string source;
  double w, tf;  // weight fraction, K
};

std::vector<FreezingPoint> freezingPoints(const std::string& agent, double wmax) {
  std::vector<FreezingPoint> out;
  for (const auto& r : readCsv("freezing_points.csv")) {
    const double w = std::stod(r[2]) / 100.0;
    if (r[0] == agent && w <= wmax + 1e-9) out.push_back({r[1], w, std::stod(r[3]) + 273.15});
  }
  return out;
}

// Saturation pressure of pure water, kPa: IAPWS, Wagner and Pruss, J. Phys.
// Chem. Ref. Data 22 (1993) 783.
double pSatWaterKpa(double t) {
  const double tc = 647.096, pc = 22064.0, tau = 1.0 - t / tc;
  const double s = -7.85951783 * tau + 1.84408259 * std::pow(tau, 1.5) - 11.7866497 * std::pow(tau, 3.0) +
                   22.6807411 * std::pow(tau, 3.5) - 15.9618719 * std::pow(tau, 4.0) +
                   1.80122502 * std::pow(tau, 7.5);
  return pc * std::exp(tc / t * s);
}

struct ActivityPoint {
  std::string name;
  double t, w, lnaw;  // K, weight fraction, measured ln a_w
};

// Ethanol + water at 303.15 K (Pemberton and Mash): a_w = (1 - y) P / p_sat,
// the vapour taken as ideal (at 4-10 kPa the correction is below 2e-4).
std::vector<ActivityPoint> ethanolActivities() {
  std::vector<ActivityPoint> out;
  for (const auto& r : readCsv("ethanol_vle_30C.csv")) {
    const double t = std::stod(r[0]), x = std::stod(r[1]), y = std::stod(r[2]), p = std::stod(r[3]);
    const double w = x * 46.068 / (x * 46.068 + (1.0 - x) * 18.015);
    if (w <= kRefEthanol.wmax)
      out.push_back({"x = " + r[1], t, w, std::log((1.0 - y) * p / pSatWaterKpa(t))});
  }
  return out;
}

// MEG + water: the manufacturer's vapour-pressure curves at 50 and 70 wt%,
// 0-40 degC, against its curve for water: a_w = P(w) / P(0).
std::vector<ActivityPoint> megActivities() {
  std::vector<std::array<double, 4>> ant;  // w percent, A, B, C
  for (const auto& r : readCsv("meg_vapour_pressure.csv"))
    ant.push_back({std::stod(r[0]), std::stod(r[1]), std::stod(r[2]), std::stod(r[3])});
  auto log10p = [&](double wp, double tc) {
    for (const auto& a : ant)
      if (a[0] == wp) return a[1] - a[2] / (tc + a[3]);
    ADD_FAILURE() << "no curve for " << wp << " wt%";
    return 0.0;
  };
  std::vector<ActivityPoint> out;
  for (double wp : {50.0, 70.0})
    for (double tc : {0.0, 10.0, 20.0, 30.0, 40.0})
      out.push_back(
          {std::to_string(static_cast<int>(wp)) + " wt% at " + std::to_string(static_cast<int>(tc)) + " C",
           tc + 273.15, wp / 100.0, std::log(10.0) * (log10p(wp, tc) - log10p(0.0, tc))});
  return out;
}

const std::array<Organic, 2> kAgents{Organic::Meg, Organic::Ethanol};
const char* agentName(Organic g) {
  return g == Organic::Meg ? "meg" : "ethanol";
}

// ---- the ice line -------------------------------------------------------------

TEST(IceLine, MatchesTheIntegralOfTheHeatOfFusion) {
  EXPECT_EQ(lnaice(kTicePure), 0.0f);
  for (double t : {272.0, 265.0, 250.0, 235.0, 220.0, 200.0}) {
    SCOPED_TRACE(t);
    // A few float ulps of the terms (of order 1) that cancel in the sum.
    EXPECT_NEAR(lnaice(static_cast<float>(t)), refLnAice(t), 2e-6);
  }
}

TEST(IceLine, AgreesWithMeasuredVapourPressuresOfIceAndSupercooledWater) {
  // The hydrate model's constants reproduce the measured ice line to 1e-3 in
  // ln a (0.1 K of freezing point) down to 243 K; lower down, where
  // supercooled water's heat capacity climbs, the two part slowly (4e-3 at
  // 233 K, 1.4e-2 at 223 K: the model's freezing points there err by 0.4 and
  // 1.4 K on the conservative side, ice forming too early).
  struct Case {
    double t, tol;
  };
  for (const Case& c : {Case{268.15, 1e-3}, Case{258.15, 1e-3}, Case{248.15, 1e-3}, Case{243.15, 1e-3},
                        Case{233.15, 4e-3}, Case{223.15, 1.5e-2}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(lnaice(static_cast<float>(c.t)), murphyKoopLnAice(c.t), c.tol);
  }
}

// ---- the water-activity model ------------------------------------------------

TEST(OrganicModel, MatchesTheListedValues) {
  for (Organic g : kAgents) {
    SCOPED_TRACE(agentName(g));
    const OrganicModel& m = orgmodel(g);
    const RefModel& r = ref(g);
    EXPECT_EQ(m.mw, static_cast<float>(r.mw));
    for (int k = 0; k < kOrgTerms; ++k) {
      EXPECT_EQ(m.c[k], static_cast<float>(r.c[static_cast<std::size_t>(k)])) << k;
      EXPECT_EQ(m.d[k], static_cast<float>(r.d[static_cast<std::size_t>(k)])) << k;
    }
    EXPECT_EQ(m.tmin, static_cast<float>(r.tmin));
    EXPECT_EQ(m.wmax, static_cast<float>(r.wmax));
  }
}

TEST(OrganicModel, MatchesDoubleReference) {
  struct Case {
    Organic g;
    double t, w;
  };
  const Case cases[] = {
      {Organic::Meg, 275.0, 0.05},     {Organic::Meg, 290.0, 0.30},     {Organic::Meg, 260.0, 0.50},
      {Organic::Meg, 305.0, 0.70},     {Organic::Meg, 210.0, 0.60},  // below tmin: held at 226 K
      {Organic::Ethanol, 280.0, 0.10}, {Organic::Ethanol, 295.0, 0.35}, {Organic::Ethanol, 250.0, 0.60},
      {Organic::Ethanol, 320.0, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(agentName(c.g)) + " T=" + std::to_string(c.t) + " w=" + std::to_string(c.w));
    const double want = refLnAw(ref(c.g), c.t, c.w);
    // Terms of order 1 to 20 that cancel: a few float ulps of the largest.
    EXPECT_NEAR(lnaworg(c.g, static_cast<float>(c.t), static_cast<float>(c.w)), want, 2e-6);
    EXPECT_NEAR(x2org(c.g, static_cast<float>(c.w)), refX2(ref(c.g), c.w), 1e-7);
  }
}

TEST(OrganicModel, WaterActivityGoesToOneWithoutTheAgent) {
  for (Organic g : kAgents) {
    SCOPED_TRACE(agentName(g));
    for (float t : {230.0f, 273.15f, 300.0f}) {
      EXPECT_EQ(lnaworg(g, t, 0.0f), 0.0f);
      EXPECT_EQ(lngworg(g, t, 0.0f), 0.0f);
      // Continuous at zero: ln a_w -> ln x_w, gamma_w -> 1 as x2^2.
      for (float w : {1e-6f, 1e-4f, 1e-2f}) {
        const double x2 = refX2(ref(g), w);
        EXPECT_NEAR(lnaworg(g, t, w), std::log(1.0 - x2), 30.0 * x2 * x2 + 1e-7) << w;
      }
    }
  }
}

TEST(OrganicModel, WaterActivityFallsAsTheAgentRises) {
  // Strictly decreasing on a 0.001 grid up to the highest weight fraction, at
  // every temperature the program takes: no phase split, no inhibitor that
  // helps hydrates form.
  for (Organic g : kAgents) {
    SCOPED_TRACE(agentName(g));
    const float wmax = orgmodel(g).wmax;
    for (float t = 140.0f; t <= 330.0f; t += 10.0f) {
      float prev = lnaworg(g, t, 0.0f);
      for (int i = 1; 0.001f * static_cast<float>(i) <= wmax + 1e-6f; ++i) {
        const float w = 0.001f * static_cast<float>(i);
        const float cur = lnaworg(g, t, w);
        ASSERT_LT(cur, prev) << "T=" << t << " w=" << w;
        prev = cur;
      }
    }
  }
}

// ---- against the measured data --------------------------------------------------

TEST(OrganicModel, WaterActivityMatchesTheVapourPressureData) {
  // Ethanol at 303.15 K, measured: the fit's residuals reach 0.006 in ln a_w
  // (0.6 % in a_w, twice the weight of 0.003 the fit gave them).
  for (const ActivityPoint& p : ethanolActivities()) {
    SCOPED_TRACE("ethanol " + p.name);
    EXPECT_NEAR(lnaworg(Organic::Ethanol, static_cast<float>(p.t), static_cast<float>(p.w)), p.lnaw, 0.0065);
  }
  // MEG, smoothed curves: the model lies up to 0.037 below the 50 wt% curve at
  // 0 degC and up to 0.017 above it at 40 degC, because that curve's slight
  // fall of gamma_w with T runs against the exothermic mixing that the
  // freezing points demand (docs/inhibitors.md).
  for (const ActivityPoint& p : megActivities()) {
    SCOPED_TRACE("meg " + p.name);
    EXPECT_NEAR(lnaworg(Organic::Meg, static_cast<float>(p.t), static_cast<float>(p.w)), p.lnaw, 0.04);
  }
}

TEST(OrganicIcePoint, MatchesEveryMeasuredFreezingPoint) {
  // Tolerances: the largest residual of the fit (0.65 K for MEG, 0.82 K for
  // ethanol, docs/inhibitors.md) with 0.05 K to spare; the two compilations
  // differ from each other by up to 0.35 K.
  struct Agent {
    Organic g;
    double tol;
  };
  for (const Agent& a : {Agent{Organic::Meg, 0.70}, Agent{Organic::Ethanol, 0.87}}) {
    const auto points = freezingPoints(agentName(a.g), ref(a.g).wmax);
    EXPECT_GE(points.size(), 20u) << agentName(a.g);
    for (const FreezingPoint& p : points) {
      SCOPED_TRACE(std::string(agentName(a.g)) + " " + p.source + " w=" + std::to_string(p.w));
      const OrganicIcePoint ip = tforg(a.g, static_cast<float>(p.w));
      ASSERT_TRUE(ip.ok);
      EXPECT_NEAR(ip.t, p.tf, a.tol);
    }
  }
}

TEST(OrganicIcePoint, SolvesTheEquilibriumWithIceInDoublePrecision) {
  for (Organic g : kAgents) {
    // Up to the highest weight fraction offered: an ice point at every dose.
    for (double w : {0.001, 0.05, 0.2, 0.4, 0.55, ref(g).wmax}) {
      SCOPED_TRACE(std::string(agentName(g)) + " w=" + std::to_string(w));
      const OrganicIcePoint ip = tforg(g, static_cast<float>(w));
      ASSERT_TRUE(ip.ok);
      // The bisection's bracket of 1e-3 K and the float rounding of ln a_w.
      EXPECT_NEAR(ip.t, refIcePoint(ref(g), w), 1.5e-3);
    }
  }
}

TEST(OrganicIcePoint, PureWaterAndTheEdgesOfTheBracket) {
  for (Organic g : kAgents) {
    SCOPED_TRACE(agentName(g));
    const OrganicIcePoint pure = tforg(g, 0.0f);
    EXPECT_TRUE(pure.ok);
    EXPECT_EQ(pure.t, kTicePure);
    // A trace of agent: below 273.15 K by the ideal-dilute depression,
    // R T0^2 x2 / Hfus = 103.3 K * x2, to within the bracket.
    const float w = 1e-4f;
    const OrganicIcePoint trace = tforg(g, w);
    ASSERT_TRUE(trace.ok);
    EXPECT_LT(trace.t, kTicePure);
    EXPECT_NEAR(kTicePure - trace.t, 1.987 * 273.15 * 273.15 / 1436.3 * refX2(ref(g), w), 1.5e-3);
  }
  // Far beyond the fitted range (ethanol to 60 wt%) the expansion keeps the
  // liquid down to the bottom of the bracket: no ice point, and the routine
  // says so instead of returning a temperature.
  const OrganicIcePoint none = tforg(Organic::Ethanol, 0.80f);
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(std::isnan(none.t));
}

}  // namespace
}  // namespace meldon
