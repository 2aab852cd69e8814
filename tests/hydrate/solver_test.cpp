// Equilibrium pressure solver: the reference-potential terms against hand
// formulas, the guest composition, the secant rules on synthetic residuals,
// and whole searches with the real flash and water activity.
#include "hydrate/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aqueous/ice.h"
#include "data/loaders.h"
#include "hydrate/langmuir.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

// Float results against double references.
constexpr double kRelTol = 1e-5;
// Near zero, an absolute tolerance instead (cal/(mol K)).
constexpr double kAbsTol = 1e-6;
// The convergence test of the search on the residual F.
constexpr double kResTol = 1e-4;

void expectClose(double got, double ref) {
  EXPECT_NEAR(got, ref, std::max(kRelTol * std::fabs(ref), kAbsTol)) << "reference " << ref;
}

// A state with a feed of (code, mole fraction) pairs, no inhibitor, SRK, and
// the constants loaded (as the front ends load them); the screen is captured.
struct Fixture {
  std::unique_ptr<State> st;
  std::ostringstream screen;

  explicit Fixture(const std::vector<std::pair<int, float>>& feed) {
    Feed f;
    for (const auto& [code, z] : feed) {
      ++f.ncomp;
      f.icode(f.ncomp) = code;
      f.zfeed(f.ncomp) = z;
    }
    st = test::loadedState(f, {}, &screen);
    EXPECT_NE(st, nullptr);
  }
  // Equilibrium pressure of structure s at T (K), atm.
  float solve(float t, int s) {
    hydprs(*st, t, st->pred.peq(s), st->feed.ncomp, st->feed.zfeed, s);
    return st->pred.peq(s);
  }
  // Residual F at T (K) and p (atm), with the Langmuir constants of T.
  HydResidual residual(float t, float p, int s) {
    langmr(*st, t, hydng(*st, s));
    return hydres(*st, t, p, st->feed.ncomp, st->feed.zfeed, s);
  }
};

const std::vector<std::pair<int, float>> kMethane = {{1, 1.0f}};
const std::vector<std::pair<int, float>> kPropane = {{3, 1.0f}};
const std::vector<std::pair<int, float>> kNitrogen = {{7, 1.0f}};

// ---------------------------------------------------------------------------
// Reference-potential terms

// Integral of dh(T')/T'^2 from T0 to T with dh = dh0 + a (T'-T0) + b (T'-T0)^2/2,
// in double; below the freezing point only the constant-dh term.
double dhtermDouble(double t, double t0, double tf, double dh0) {
  const double a = -9.11, b = 0.0336;
  const double dh = t > tf ? dh0 - 1436.3 : dh0;
  const double t1 = -dh * (1.0 / t - 1.0 / t0);
  if (t < tf) return t1;
  const double t2 = (a - b * t0) * std::log(t / t0);
  const double t3 = (a * t0 - b * t0 * t0 / 2.0) * (1.0 / t - 1.0 / t0);
  const double t4 = (t - t0) * b / 2.0;
  return t1 + t2 + t3 + t4;
}

TEST(ReferenceTerms, EnthalpyAndVolumeAgainstHandFormulas) {
  struct Case {
    const char* name;
    float t, tf;
    int s;
    double dh0, dv;  // dh0 of the structure; dv the volume difference that applies
  };
  // dh0 and dv0 of structures I, II, H: 332.0, 245.0, 202.3351 cal/mol;
  // 2.9982, 3.3984, 3.85 cm3/mol, plus 1.598 against liquid water.
  const std::vector<Case> cases = {
      {"ice, structure I", 260.0f, 273.15f, 1, 332.0, 2.9982},
      {"ice, structure II", 200.0f, 273.15f, 2, 245.0, 3.3984},
      {"liquid, structure I", 285.0f, 273.15f, 1, 332.0, 2.9982 + 1.598},
      {"liquid, structure H", 300.0f, 273.15f, 3, 202.3351, 3.85 + 1.598},
      {"inhibited liquid below T0, structure II", 265.0f, 255.0f, 2, 245.0, 3.3984 + 1.598},
      {"at the freezing point, unreduced dh0, liquid volume", 265.0f, 265.0f, 1, 332.0, 2.9982 + 1.598},
      {"at the freezing point 273.15 K", 273.15f, 273.15f, 2, 245.0, 3.3984 + 1.598},
  };
  auto st = std::make_unique<State>();
  const float p = 50.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    st->phase.tice0 = 273.15f;
    st->phase.tfrz = c.tf;
    expectClose(dhterm(*st, c.t, c.s), dhtermDouble(c.t, 273.15, c.tf, c.dh0));
    // I_v = dv P 0.024201 / T, cal/(mol K).
    expectClose(dvterm(*st, c.t, p, c.s), c.dv * p * 0.024201 / c.t);
  }
}

TEST(ReferenceTerms, FreezingPointSitsBetweenIceAndLiquidForEnthalpy) {
  // At T = tfrz all four terms are used with the unreduced dh0, so the value
  // differs both from the ice formula (t1 only) and from just above tfrz
  // (heat of fusion subtracted).
  auto st = std::make_unique<State>();
  st->phase.tice0 = 273.15f;
  st->phase.tfrz = 260.0f;
  const double at = dhterm(*st, 260.0f, 1);
  const double t0 = 273.15, t = 260.0;
  const double iceOnly = -332.0 * (1.0 / t - 1.0 / t0);
  EXPECT_GT(std::fabs(at - iceOnly), 1e-3);
  expectClose(dhterm(*st, std::nextafter(260.0f, 300.0f), 1),
              dhtermDouble(std::nextafter(260.0f, 300.0f), t0, 260.0, 332.0));
  EXPECT_GT(std::fabs(at - dhterm(*st, std::nextafter(260.0f, 300.0f), 1)), 1e-2);
}

TEST(ReferenceTerms, IceAndLiquidBranchesDifferByTheIceLine) {
  // The ice point of inhibited water is where ln a_w = lnaice(T); there the
  // hydrate equation's liquid branch, ln a_w included, must meet its ice
  // branch: (ice - liquid enthalpy terms) / R = ln a_ice, structure by
  // structure. Reference: the ice line as the Simpson integral of the heat of
  // fusion, dH(T) = 1436.3 - (-9.11 (T - T0) + 0.0336 (T - T0)^2 / 2) cal/mol,
  // over d(1/T), in double.
  auto refLnAice = [](double t) {
    const double t0 = 273.15;
    auto f = [&](double u) {
      return (1436.3 - (-9.11 * (u - t0) + 0.0336 * (u - t0) * (u - t0) / 2.0)) / (1.987 * u * u);
    };
    const int n = 2000;
    const double h = (t0 - t) / n;
    double s = f(t) + f(t0);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(t + i * h);
    return -s * h / 3.0;
  };
  auto st = std::make_unique<State>();
  st->phase.tice0 = 273.15f;
  for (int s = 1; s <= 3; ++s) {
    for (float t : {268.0f, 250.0f, 232.0f}) {
      SCOPED_TRACE("structure " + std::to_string(s) + " T=" + std::to_string(t));
      st->phase.tfrz = 150.0f;  // liquid water down to 150 K
      const double liquid = dhterm(*st, t, s);
      st->phase.tfrz = 273.15f;  // ice below 273.15 K
      const double ice = dhterm(*st, t, s);
      // Float terms of order 1 cal/(mol K) that cancel in the difference.
      EXPECT_NEAR((ice - liquid) / 1.987, lnaice(t), 2e-6);
      EXPECT_NEAR(lnaice(t), refLnAice(t), 2e-6);
    }
  }
}

// ---------------------------------------------------------------------------
// Guest composition

TEST(Hydcmp, CageWeightedFractionsSumToOne) {
  auto st = std::make_unique<State>();
  st->guest.nform = 3;
  st->guest.nsh = 1;  // position 3 belongs to structure H only
  st->phase.theta(1, 1) = 0.2f;
  st->phase.theta(2, 1) = 0.5f;
  st->phase.theta(1, 2) = 0.1f;
  st->phase.theta(2, 2) = 0.3f;
  st->phase.theta(2, 3) = 0.4f;  // never read for structure I
  CompVec y;
  y(3) = 9.0f;
  y(20) = 9.0f;
  hydcmp(*st, 1, y);
  // w = 2 theta(1, j) + 6 theta(2, j): 3.4 and 2.0, total 5.4.
  EXPECT_NEAR(y(1), 3.4 / 5.4, 1e-6);
  EXPECT_NEAR(y(2), 2.0 / 5.4, 1e-6);
  EXPECT_EQ(y(3), 0.0f);
  EXPECT_EQ(y(20), 0.0f);
  EXPECT_NEAR(y(1) + y(2), 1.0, 1e-6);
}

TEST(Hydcmp, StructureHCountsEveryFormerWithItsCages) {
  auto st = std::make_unique<State>();
  st->guest.nform = 2;
  st->guest.nsh = 1;
  st->phase.theta(8, 1) = 0.5f;
  st->phase.theta(9, 1) = 0.25f;
  st->phase.theta(10, 2) = 0.9f;
  CompVec y;
  hydcmp(*st, 3, y);
  // w = 3 theta(8, j) + 2 theta(9, j) + theta(10, j): 2.0 and 0.9.
  EXPECT_NEAR(y(1), 2.0 / 2.9, 1e-6);
  EXPECT_NEAR(y(2), 0.9 / 2.9, 1e-6);
}

TEST(Hydcmp, EmptyHydrateGivesZerosNotNaN) {
  auto st = std::make_unique<State>();
  st->guest.nform = 2;
  CompVec y;
  y(1) = 5.0f;
  hydcmp(*st, 2, y);
  for (int j = 1; j <= kMaxComp; ++j) EXPECT_EQ(y(j), 0.0f) << "position " << j;
}

// ---------------------------------------------------------------------------
// Secant rules on synthetic residuals

TEST(Secstp, FirstStepFollowsTheSignOfTheResidual) {
  struct Case {
    const char* name;
    float f;
    float pstep;
    float expected;
  };
  const std::vector<Case> cases = {
      {"hydrate not yet stable, structure I", 0.5f, 0.3f, 0.6f + 0.3f},
      {"hydrate too stable, structure I", -0.5f, 0.3f, 0.6f - 0.3f},
      {"undefined residual steps down", std::numeric_limits<float>::quiet_NaN(), 0.3f, 0.6f - 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecantSearch sr;
    float next = 0.0f;
    EXPECT_EQ(secstp(sr, 0.6f, c.f, c.pstep, next), SearchStep::next);
    EXPECT_EQ(next, c.expected);
    EXPECT_EQ(sr.k, 2);
    EXPECT_EQ(sr.pprev, 0.6f);
  }
}

TEST(Secstp, SecantMidpointAndRestartRules) {
  struct Case {
    const char* name;
    float pprev, fprev, pk, fk;
    float expected;
  };
  const std::vector<Case> cases = {
      // 2 - (2 - 1)*(-0.5)/(-0.5 - 1) = 2 - 1/3.
      {"secant between the points", 1.0f, 1.0f, 2.0f, -0.5f, 2.0f - 1.0f / 3.0f},
      // 2 - 1*0.5/(0.5 - 0.6) = 7: extrapolation is allowed.
      {"secant extrapolates", 1.0f, 0.6f, 2.0f, 0.5f, 7.0f},
      // 2 - 1*(-1)/(-1 - (-0.6)) = 2 - 2.5 < 0: midpoint 1.5.
      {"negative estimate takes the midpoint", 1.0f, -0.6f, 2.0f, -1.0f, 1.5f},
      // (pk - pprev) = 0 and fk - fprev = 0: 0/0.
      {"0/0 takes the midpoint", 3.0f, 0.5f, 3.0f, 0.5f, 3.0f},
      // 1 - (1 - 2)*0.5/(0.5 - 0.5) = 1 - (-inf) = +inf.
      {"infinite estimate restarts at 0.02 atm", 2.0f, 0.5f, 1.0f, 0.5f, 0.02f},
      // 2 - 1*0.99999/(0.99999 - 1) = about 1e5.
      {"estimate above 10000 atm restarts at 0.02 atm", 1.0f, 1.0f, 2.0f, 0.99999f, 0.02f},
      // 2 - (2 - 1)*0.5/(0.5 - 0.5) = 2 - inf: negative, so the midpoint.
      {"minus infinity takes the midpoint", 1.0f, 0.5f, 2.0f, 0.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecantSearch sr;
    sr.k = 5;
    sr.pprev = c.pprev;
    sr.fprev = c.fprev;
    float next = 0.0f;
    EXPECT_EQ(secstp(sr, c.pk, c.fk, 0.3f, next), SearchStep::next);
    EXPECT_NEAR(next, c.expected, 1e-6 * c.expected);
    EXPECT_EQ(sr.k, 6);
    // The point just evaluated becomes the previous one, restart or not.
    EXPECT_EQ(sr.pprev, c.pk);
    EXPECT_EQ(sr.fprev, c.fk);
  }
}

TEST(Secstp, SecondRestartGoesToFourHundredths) {
  SecantSearch sr;
  sr.k = 3;
  sr.pprev = 1.0f;
  sr.fprev = 1.0f;
  float next = 0.0f;
  ASSERT_EQ(secstp(sr, 2.0f, 0.99999f, 0.3f, next), SearchStep::next);
  EXPECT_EQ(next, 0.02f);
  // From (2, 0.99999) to (0.02, 0.999995): far above 10000 again.
  ASSERT_EQ(secstp(sr, 0.02f, 0.999995f, 0.3f, next), SearchStep::next);
  EXPECT_EQ(next, 0.04f);
  EXPECT_EQ(sr.restarts, 4);
}

TEST(Secstp, ConvergedResultIsTheEvaluatedPressure) {
  // |F| < 1e-4 at the first trial: that trial is the result.
  SecantSearch sr;
  float next = 0.0f;
  EXPECT_EQ(secstp(sr, 0.6f, 0.99e-4f, 0.3f, next), SearchStep::converged);
  EXPECT_EQ(next, 0.6f);
  // Later, the new estimate is discarded in favour of the evaluated point.
  sr = SecantSearch{};
  sr.k = 4;
  sr.pprev = 10.0f;
  sr.fprev = 0.01f;
  EXPECT_EQ(secstp(sr, 11.0f, -0.5e-4f, 0.3f, next), SearchStep::converged);
  EXPECT_EQ(next, 11.0f);
  // |F| = 1e-4 exactly is not converged.
  sr = SecantSearch{};
  EXPECT_EQ(secstp(sr, 0.6f, 1e-4f, 0.3f, next), SearchStep::next);
}

TEST(Secstp, IterationLimitKeepsTheUnevaluatedEstimate) {
  SecantSearch sr;
  sr.k = 1000;
  sr.pprev = 1.0f;
  sr.fprev = 1.0f;
  float next = 0.0f;
  // Evaluation 1000 may still go on.
  ASSERT_EQ(secstp(sr, 2.0f, 0.5f, 0.3f, next), SearchStep::next);
  EXPECT_EQ(next, 3.0f);
  // Evaluation 1001 ends the search with the estimate 2 - 1*(0.99999)/(...)
  // of about 1e5 atm, which is not restarted.
  sr.pprev = 1.0f;
  sr.fprev = 1.0f;
  EXPECT_EQ(secstp(sr, 2.0f, 0.99999f, 0.3f, next), SearchStep::limit);
  EXPECT_GT(next, 10000.0f);
}

// Runs the search loop of the solver on a synthetic residual and returns the
// pressures evaluated and the result.
struct SyntheticRun {
  std::vector<float> trials;
  SearchStep end = SearchStep::next;
  float p = 0.0f;
};
SyntheticRun runSynthetic(const std::function<float(float)>& f, float pstep) {
  SyntheticRun run;
  SecantSearch sr;
  float pk = 2.0f * pstep;
  for (;;) {
    run.trials.push_back(pk);
    float next = 0.0f;
    const SearchStep step = secstp(sr, pk, f(pk), pstep, next);
    if (step != SearchStep::next) {
      run.end = step;
      run.p = next;
      return run;
    }
    pk = next;
  }
}

TEST(Secstp, SearchFindsTheRootOfASmoothResidual) {
  // F = ln(P*/P)/5 is positive below P* = 25 atm, like the hydrate residual.
  const auto f = [](float p) { return std::log(25.0f / p) / 5.0f; };
  const SyntheticRun run = runSynthetic(f, 0.3f);
  ASSERT_EQ(run.end, SearchStep::converged);
  EXPECT_EQ(run.trials[0], 0.6f);
  EXPECT_EQ(run.trials[1], 0.6f + 0.3f);
  // |ln(25/P)/5| < 1e-4 means P within 5e-4 relative of 25.
  EXPECT_NEAR(run.p, 25.0, 25.0 * 5.0 * kResTol);
  EXPECT_LT(run.trials.size(), 30u);
}

TEST(Secstp, FlatResidualEndsAtTheLimitAfter1001Evaluations) {
  // A residual that never changes sign: every estimate runs away.
  const auto f = [](float p) { return 0.5f + 1e-3f * p; };
  const SyntheticRun run = runSynthetic(f, 3.0f);
  EXPECT_EQ(run.end, SearchStep::limit);
  EXPECT_EQ(run.trials.size(), 1001u);
  for (float p : run.trials) EXPECT_TRUE(std::isfinite(p) && p >= 0.0f) << p;
}

// ---------------------------------------------------------------------------
// Whole searches with the flash and the water activity

TEST(Hydprs, PropaneAndButanesDoNotFormStructureOne) {
  Fixture fx({{3, 0.5f}, {4, 0.3f}, {5, 0.2f}});
  // Markers that a call of awater would overwrite.
  fx.st->phase.xaq(1) = 0.125f;
  fx.st->phase.tfrz = -1.0f;
  fx.st->pred.peq(1) = 123.0f;
  const float p = fx.solve(275.0f, 1);
  EXPECT_EQ(fx.st->pred.noconv(1), 1);
  // The first trial pressure, 2 * 0.3 atm, after a single evaluation: the
  // water activity was never computed.
  EXPECT_EQ(p, 0.6f);
  EXPECT_EQ(fx.st->phase.xaq(1), 0.125f);
  EXPECT_EQ(fx.st->phase.tfrz, -1.0f);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(fx.st->phase.theta(1, j), 0.0f);
    EXPECT_EQ(fx.st->phase.theta(2, j), 0.0f);
  }
  EXPECT_EQ(fx.screen.str(), "");
}

TEST(Hydprs, FirstTrialPressureAlreadyConverged) {
  // Find by bisection the temperature at which pure methane is in
  // structure-I equilibrium at exactly 0.6 atm (the first trial pressure);
  // F grows with T at fixed P.
  Fixture fx(kMethane);
  float lo = 150.0f, hi = 260.0f;
  float t = 0.0f;
  for (int i = 0; i < 60; ++i) {
    t = 0.5f * (lo + hi);
    const HydResidual r = fx.residual(t, 0.6f, 1);
    const float f = r.dmul - r.dmuh;
    if (std::fabs(f) < 0.2f * kResTol) break;
    (f > 0.0f ? hi : lo) = t;
  }
  const HydResidual r = fx.residual(t, 0.6f, 1);
  ASSERT_LT(std::fabs(r.dmul - r.dmuh), 0.2 * kResTol) << "no bisection root near " << t;
  EXPECT_EQ(fx.solve(t, 1), 0.6f);
  EXPECT_EQ(fx.st->pred.noconv(1), 0);
}

TEST(Hydprs, ResultBalancesTheChemicalPotentialOfWater) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    float t;
    int s;
  };
  const std::vector<Case> cases = {
      {"methane, liquid water, I", kMethane, 280.0f, 1},
      {"methane, ice, I", kMethane, 260.0f, 1},
      {"propane, liquid water, II", kPropane, 274.0f, 2},
      {"methane, structure H", kMethane, 280.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx(c.feed);
    const float p = fx.solve(c.t, c.s);
    ASSERT_EQ(fx.st->pred.noconv(c.s), 0);
    // Occupancies left by the last evaluation: Langmuir's C f / (1 + sum C f)
    // for each cage, recomputed in double from the state.
    const HydStructure& hs = kHydStructure[c.s - 1];
    for (int i = 0; i < hs.nslot; ++i) {
      const int m = hs.slot[i];
      const double cf = static_cast<double>(fx.st->hyd.clang(m, 1)) * fx.st->hyd.fug(1);
      expectClose(fx.st->phase.theta(m, 1), cf / (1.0 + cf));
      EXPECT_LT(fx.st->phase.theta(m, 1), 1.0f);
    }
    // The large cage always holds the guest.
    EXPECT_GT(fx.st->phase.theta(hs.slot[hs.nslot - 1], 1), 0.0f);
    // The pressure returned satisfies the balance when evaluated afresh.
    const HydResidual r = fx.residual(c.t, p, c.s);
    EXPECT_LT(std::fabs(r.dmul - r.dmuh), kResTol);
  }
}

TEST(Hydprs, PressureGrowsWithTemperature) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    int s;
    std::vector<float> temps;
  };
  const std::vector<Case> cases = {
      {"methane over ice and liquid water",
       kMethane,
       1,
       {250.0f, 260.0f, 270.0f, 273.15f, 276.0f, 280.0f, 285.0f}},
      {"propane over ice and liquid water", kPropane, 2, {255.0f, 265.0f, 272.0f, 274.0f, 276.0f}},
      {"methane-ethane, structure I", {{1, 0.9f}, {2, 0.1f}}, 1, {265.0f, 275.0f, 285.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx(c.feed);
    float last = 0.0f;
    for (float t : c.temps) {
      const float p = fx.solve(t, c.s);
      EXPECT_EQ(fx.st->pred.noconv(c.s), 0) << t << " K";
      EXPECT_GT(p, last) << t << " K";
      last = p;
    }
  }
}

TEST(Hydprs, EachStructureRewritesOnlyItsOwnCages) {
  Fixture fx({{1, 0.9f}, {2, 0.1f}});
  // Occupancies of structure H from some earlier call.
  for (int m = 8; m <= 10; ++m) fx.st->phase.theta(m, 1) = 0.375f;
  fx.solve(280.0f, 1);
  const float small1 = fx.st->phase.theta(1, 1);
  const float large1 = fx.st->phase.theta(2, 2);
  ASSERT_GT(small1, 0.0f);
  ASSERT_GT(large1, 0.0f);
  fx.solve(280.0f, 2);
  EXPECT_GT(fx.st->phase.theta(3, 1), 0.0f);
  EXPECT_GT(fx.st->phase.theta(4, 2), 0.0f);
  EXPECT_EQ(fx.st->phase.theta(1, 1), small1);
  EXPECT_EQ(fx.st->phase.theta(2, 2), large1);
  for (int m = 8; m <= 10; ++m) EXPECT_EQ(fx.st->phase.theta(m, 1), 0.375f);
}

TEST(Hydprs, StructureHWithoutAGuestEndsAtTheIterationLimit) {
  // n-Hexane forms no hydrate: no cage is occupied, and structure H has no
  // formation test, so the search runs to the limit.
  Fixture fx({{11, 1.0f}});
  ASSERT_EQ(fx.st->guest.nform, 0);
  fx.solve(275.0f, 3);
  EXPECT_EQ(fx.st->pred.noconv(3), 1);
}

TEST(Hydprs, NoconvIsClearedAtEntry) {
  Fixture fx(kMethane);
  fx.st->pred.noconv(1) = 1;
  fx.solve(275.0f, 1);
  EXPECT_EQ(fx.st->pred.noconv(1), 0);
}

// ---------------------------------------------------------------------------
// Langmuir constants shared by the searches of a temperature

TEST(Langmc, EveryUseOfFailedConstantsWritesTheMessage) {
  // At 30 K the integration of methane fails; both searches of a prediction
  // write the line, as two computations of the constants would.
  Fixture fx({{1, 0.9f}, {2, 0.1f}});
  langmc(*fx.st, 30.0f, 2);
  langmc(*fx.st, 30.0f, 2);
  EXPECT_EQ(fx.screen.str(), " Error in Calculation\n Error in Calculation\n");
}

TEST(Langmc, ConstantsAreKeptOnlyForTheirTemperatureGuestsAndConstants) {
  // A marker put into clang survives a use of the kept constants and is
  // overwritten whenever they have to be computed again.
  struct Case {
    const char* name;
    std::function<void(State&)> between;
    float t;
    int ng;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"same temperature and guests", [](State&) {}, 280.0f, 2, true},
      {"another temperature", [](State&) {}, 281.0f, 2, false},
      {"one guest more", [](State&) {}, 280.0f, 3, false},
      {"constants dropped by hand", [](State& st) { clrtrm(st); }, 280.0f, 2, false},
      {"constants loaded again",
       [](State& st) {
         int ierr = 0;
         propld(st, st.feed.ncomp, st.feed.zfeed, ierr);
       },
       280.0f, 2, false},
      {"another guest in the same position",
       [](State& st) {
         // The constants of the new code are loaded, but clang must not
         // be taken for them even without the loader.
         st.feed.icode(2) = 8;
       },
       280.0f, 2, false},
      {"langmr called in between", [](State& st) { langmr(st, 250.0f, 1); }, 280.0f, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx({{1, 0.9f}, {2, 0.07f}, {3, 0.03f}});
    langmc(*fx.st, 280.0f, 2);
    c.between(*fx.st);
    fx.st->hyd.clang(1, 1) = -1.0f;
    langmc(*fx.st, c.t, c.ng);
    EXPECT_EQ(fx.st->hyd.clang(1, 1) == -1.0f, c.kept);
    if (!c.kept) {
      // Recomputed: what langmr gives on its own.
      State fresh = *fx.st;
      langmr(fresh, c.t, c.ng);
      EXPECT_EQ(std::memcmp(fresh.hyd.clang.v, fx.st->hyd.clang.v, sizeof fresh.hyd.clang.v), 0);
    }
  }
}

// ---------------------------------------------------------------------------
// Searches against the plain count: the Langmuir constants computed afresh
// for every search and every evaluation made, up to the 1001st

// What the next evaluation of a search starts from (see hydprs).
struct Carried {
  float pnext, pprev, fprev;
  int restarts;
  float lprev, gprev;
  CompVec phil, phiv;
  double nrepl;
};
bool sameCarried(const Carried& a, const Carried& b) {
  const auto eq = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return eq(a.pnext, b.pnext) && eq(a.pprev, b.pprev) && eq(a.fprev, b.fprev) && a.restarts == b.restarts &&
         eq(a.lprev, b.lprev) && eq(a.gprev, b.gprev) && eq(a.phil.v, b.phil.v) && eq(a.phiv.v, b.phiv.v) &&
         eq(a.nrepl, b.nrepl);
}

// The search of structure s at T as written out in full: langmr, then
// flash, occupancies, water activity and a secant step at every trial
// pressure until convergence, no formation or the 1001st evaluation.
// Returns the evaluations made and, in fixedAt, the first evaluation that
// left the search where the one before had left it, bit for bit (0: none).
int plainSearch(State& st, float t, int s, int& fixedAt) {
  const HydStructure& hs = kHydStructure[s - 1];
  const int n = st.feed.ncomp;
  fixedAt = 0;
  st.pred.noconv(s) = 0;
  langmr(st, t, hydng(st, s));
  SecantSearch sr;
  float pk = 2.0f * hs.pstep;
  Carried last{};
  for (int k = 1;; ++k) {
    const std::string before = static_cast<std::ostringstream*>(st.scr.os)->str();
    const HydResidual res = hydres(st, t, pk, n, st.feed.zfeed, s);
    if (res.noform != 0) {
      st.pred.noconv(s) = 1;
      st.pred.peq(s) = pk;
      return k;
    }
    float next = 0.0f;
    const SearchStep step = secstp(sr, pk, res.dmul - res.dmuh, hs.pstep, next);
    if (step != SearchStep::next) {
      if (step == SearchStep::limit) st.pred.noconv(s) = 1;
      st.pred.peq(s) = next;
      return k;
    }
    Carried now{};
    now.pnext = next;
    now.pprev = sr.pprev;
    now.fprev = sr.fprev;
    now.restarts = sr.restarts;
    now.lprev = st.fluid.lprev;
    now.gprev = st.fluid.gprev;
    for (int i = 1; i <= n; ++i) {
      now.phil(i) = st.fluid.phil(i);
      now.phiv(i) = st.fluid.phiv(i);
    }
    now.nrepl = st.fluid.nrepl;
    const bool quiet = static_cast<std::ostringstream*>(st.scr.os)->str() == before;
    if (fixedAt == 0 && k > 1 && quiet && sameCarried(now, last)) fixedAt = k;
    last = now;
    pk = next;
  }
}

// Everything a search leaves in the state, compared bit for bit.
void expectSameState(const State& a, const State& b, int n) {
  const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  EXPECT_TRUE(same(a.pred.peq.v, b.pred.peq.v)) << "peq";
  EXPECT_TRUE(same(a.pred.noconv.v, b.pred.noconv.v)) << "noconv";
  EXPECT_EQ(a.phase.iphase, b.phase.iphase);
  EXPECT_TRUE(same(a.phase.xph1.v, b.phase.xph1.v)) << "xph1";
  EXPECT_TRUE(same(a.phase.xph2.v, b.phase.xph2.v)) << "xph2";
  EXPECT_TRUE(same(a.phase.xaq.v, b.phase.xaq.v)) << "xaq";
  EXPECT_TRUE(same(a.phase.tfrz, b.phase.tfrz)) << "tfrz";
  EXPECT_TRUE(same(a.phase.tice0, b.phase.tice0)) << "tice0";
  EXPECT_TRUE(same(a.phase.theta.v, b.phase.theta.v)) << "theta";
  EXPECT_TRUE(same(a.hyd.clang.v, b.hyd.clang.v)) << "clang";
  EXPECT_TRUE(same(a.hyd.fug.v, b.hyd.fug.v)) << "fug";
  EXPECT_TRUE(same(a.hyd.alpha, b.hyd.alpha) && same(a.hyd.k1, b.hyd.k1) && same(a.hyd.k2, b.hyd.k2))
      << "cellw";
  EXPECT_TRUE(same(a.fluid.lprev, b.fluid.lprev)) << "lprev";
  EXPECT_TRUE(same(a.fluid.gprev, b.fluid.gprev)) << "gprev";
  EXPECT_TRUE(same(a.fluid.phil.v, b.fluid.phil.v)) << "phil";
  EXPECT_TRUE(same(a.fluid.phiv.v, b.fluid.phiv.v)) << "phiv";
  EXPECT_TRUE(same(a.fluid.nrepl, b.fluid.nrepl)) << "nrepl";
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) EXPECT_TRUE(same(a.fluid.aij(i, j), b.fluid.aij(i, j))) << "aij " << i << j;
  }
  EXPECT_EQ(a.scr.pendingWaits, b.scr.pendingWaits);
}

const std::vector<std::pair<int, float>> kGas10 = {{1, 0.8f},  {2, 0.07f}, {3, 0.04f}, {4, 0.01f},
                                                   {5, 0.01f}, {6, 0.01f}, {7, 0.02f}, {8, 0.02f},
                                                   {9, 0.01f}, {11, 0.01f}};

TEST(Hydprs, SearchesEndAsThePlainCountEndsThem) {
  // Searches of several structures one after another on one state, as a
  // prediction makes them: hydprs (Langmuir constants shared between the
  // searches of a temperature, a search left at an exact fixed point)
  // against the plain count on a copy of the state. Pressures, flags,
  // everything left in the state and every character written agree.
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    float t;
    std::vector<int> structures;
    float wmeoh;
    int fixedPoints;  // searches of the case that reach an exact fixed point
  };
  const std::vector<Case> cases = {
      {"ten components 142 K: structure I settles on a fixed point", kGas10, 142.0f, {1, 2}, 0.0f, 1},
      {"ten components 141 K: structure II settles on a fixed point", kGas10, 141.0f, {1, 2}, 0.0f, 1},
      {"ten components 187 K: structure II cycles with period 3", kGas10, 187.0f, {1, 2}, 0.0f, 0},
      {"ten components 325 K: restarts to the limit", kGas10, 325.0f, {1, 2}, 0.0f, 0},
      {"ten components 280 K: both converge", kGas10, 280.0f, {1, 2}, 0.0f, 0},
      {"ten components 250 K with 20 wt% methanol", kGas10, 250.0f, {1, 2}, 0.2f, 0},
      {"methane-ethane 30 K: the Langmuir integration fails",
       {{1, 0.9f}, {2, 0.1f}},
       30.0f,
       {1, 2},
       0.0f,
       -1},
      {"isopentane: structure H has one guest more",
       {{1, 0.9f}, {3, 0.05f}, {10, 0.05f}},
       280.0f,
       {1, 2, 3},
       0.0f,
       0},
      {"n-hexane, structure H without a guest", {{11, 1.0f}}, 275.0f, {3}, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx(c.feed);
    fx.st->inh.wmeoh = c.wmeoh;
    Fixture plain(c.feed);
    plain.st->inh.wmeoh = c.wmeoh;
    int fixedPoints = 0;
    for (const int s : c.structures) {
      fx.solve(c.t, s);
      int fixedAt = 0;
      plainSearch(*plain.st, c.t, s, fixedAt);
      if (fixedAt > 0) ++fixedPoints;
    }
    // A count of -1 leaves open how many searches reach a fixed point.
    if (c.fixedPoints >= 0) {
      EXPECT_EQ(fixedPoints, c.fixedPoints);
    }
    expectSameState(*fx.st, *plain.st, fx.st->feed.ncomp);
    EXPECT_EQ(fx.screen.str(), plain.screen.str());
  }
}

// ---------------------------------------------------------------------------
// Measured hydrate pressures (bands around published dissociation data)

TEST(Hydprs, PhysicsBands) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    float t;
    int s;
    double lowMPa, highMPa;
  };
  // Pure-gas Lw-H-V (or I-H-V) dissociation pressures from the hydrate literature:
  // methane 2.5-2.8 MPa at 273.15 K and 5.0-5.6 MPa at 280 K (structure I),
  // propane 0.15-0.20 MPa at 273.15 K (structure II), nitrogen 15-17.5 MPa at
  // 273.15 K (structure II).
  const std::vector<Case> cases = {
      {"methane 273.15 K", kMethane, 273.15f, 1, 2.5, 2.8},
      {"methane 280 K", kMethane, 280.0f, 1, 5.0, 5.6},
      {"propane 273.15 K", kPropane, 273.15f, 2, 0.15, 0.20},
      {"nitrogen 273.15 K", kNitrogen, 273.15f, 2, 15.0, 17.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx(c.feed);
    const float p = fx.solve(c.t, c.s);
    EXPECT_EQ(fx.st->pred.noconv(c.s), 0);
    // 1 atm = 0.101325 MPa.
    const double mpa = p * 0.101325;
    EXPECT_GE(mpa, c.lowMPa);
    EXPECT_LE(mpa, c.highMPa);
    EXPECT_EQ(fx.screen.str(), "");
  }
}

}  // namespace
}  // namespace meldon
