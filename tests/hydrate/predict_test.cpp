// One prediction: which structures the feed calls for, which is reported,
// and the phases shown with it.
#include "hydrate/predict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "hydrate/langmuir.h"
#include "hydrate/solver.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

// Values a structure that is not computed keeps.
constexpr float kUntouchedP = -7.0f;
constexpr int kUntouchedFlag = 5;

struct Fixture {
  std::unique_ptr<State> st;
  std::ostringstream screen;

  Fixture(const std::vector<std::pair<int, float>>& feed, float t) {
    Feed f;
    for (const auto& [code, z] : feed) {
      ++f.ncomp;
      f.icode(f.ncomp) = code;
      f.zfeed(f.ncomp) = z;
    }
    st = test::loadedState(f, {}, &screen);
    EXPECT_NE(st, nullptr);
    st->pred.tempk = t;
    for (int s = 1; s <= 2; ++s) {
      st->pred.peq(s) = kUntouchedP;
      st->pred.noconv(s) = kUntouchedFlag;
    }
  }
  bool computed(int s) const {
    return st->pred.peq(s) != kUntouchedP && st->pred.noconv(s) != kUntouchedFlag;
  }
};

TEST(Hydpred, StructuresComputedForEachFeed) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    bool sI, sII;
    int istruc;
  };
  const std::vector<Case> cases = {
      {"pure methane", {{1, 1.0f}}, true, false, 1},
      {"pure ethane", {{2, 1.0f}}, true, false, 1},
      {"pure carbon dioxide", {{8, 1.0f}}, true, false, 1},
      {"pure propane", {{3, 1.0f}}, false, true, 2},
      {"pure i-butane", {{4, 1.0f}}, false, true, 2},
      {"pure decane", {{15, 1.0f}}, false, true, 2},
      {"pure nitrogen", {{7, 1.0f}}, false, true, 2},
      // Only FEED.DAT can hold it; computed like any other one-component feed.
      {"pure n-butane", {{5, 1.0f}}, true, false, 1},
      {"propane and butanes", {{3, 0.5f}, {4, 0.3f}, {5, 0.2f}}, false, true, 2},
      {"propane and n-butane", {{3, 0.6f}, {5, 0.4f}}, false, true, 2},
      {"methane and ethane", {{1, 0.9f}, {2, 0.1f}}, true, true, 0},
      {"nitrogen and methane", {{7, 0.5f}, {1, 0.5f}}, true, true, 0},
      {"propane and n-hexane", {{3, 0.9f}, {11, 0.1f}}, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx(c.feed, 275.0f);
    hydpred(*fx.st);
    EXPECT_EQ(fx.computed(1), c.sI);
    EXPECT_EQ(fx.computed(2), c.sII);
    if (c.istruc != 0) {
      EXPECT_EQ(fx.st->pred.istruc, c.istruc);
    } else {
      // Both converged: the lower pressure is reported.
      ASSERT_EQ(fx.st->pred.noconv(1), 0);
      ASSERT_EQ(fx.st->pred.noconv(2), 0);
      EXPECT_EQ(fx.st->pred.istruc, fx.st->pred.peq(1) <= fx.st->pred.peq(2) ? 1 : 2);
    }
  }
}

TEST(Hydpred, NitrogenIsComputedAsStructureTwo) {
  // Pure nitrogen forms structure II; its measured dissociation pressure at
  // 273.15 K is about 15-17.5 MPa (1 atm = 0.101325 MPa).
  Fixture fx({{7, 1.0f}}, 273.15f);
  hydpred(*fx.st);
  EXPECT_EQ(fx.st->pred.istruc, 2);
  EXPECT_EQ(fx.st->pred.noconv(2), 0);
  EXPECT_EQ(fx.st->pred.peq(1), kUntouchedP);
  const double mpa = fx.st->pred.peq(2) * 0.101325;
  EXPECT_GE(mpa, 15.0);
  EXPECT_LE(mpa, 17.5);
}

TEST(Hydpred, StructureOneFailureIsPassedOver) {
  // Propane cannot enter the cages of structure I: noconv(1) = 1 and the
  // structure II result is reported, although peq(1) is lower.
  Fixture fx({{3, 0.9f}, {11, 0.1f}}, 275.0f);
  hydpred(*fx.st);
  EXPECT_EQ(fx.st->pred.noconv(1), 1);
  EXPECT_EQ(fx.st->pred.noconv(2), 0);
  EXPECT_LT(fx.st->pred.peq(1), fx.st->pred.peq(2));
  EXPECT_EQ(fx.st->pred.istruc, 2);
}

// The phase results a prediction shows: phase state, fluid phases, water phase.
void expectSamePhases(const State& a, const State& b) {
  EXPECT_EQ(a.phase.iphase, b.phase.iphase);
  for (int i = 1; i <= kMaxComp; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.phase.xph1(i), b.phase.xph1(i));
    EXPECT_EQ(a.phase.xph2(i), b.phase.xph2(i));
  }
  for (int i = 1; i <= kMaxAq; ++i) EXPECT_EQ(a.phase.xaq(i), b.phase.xaq(i)) << "xaq " << i;
  EXPECT_EQ(a.phase.tfrz, b.phase.tfrz);
  EXPECT_EQ(a.phase.tice0, b.phase.tice0);
}

// Carbon dioxide with 10 % methane at 276.5 K. Structure I converges near
// 1.9 MPa, on the measured carbon dioxide hydrate curve. The structure II
// residual changes sign only where the gas starts to condense (near 58 atm):
// there it jumps from the two-phase to the liquid side, the secant hops
// across the jump and the search stops at the evaluation limit. Its last
// trial pressure lies in the condensed region.
const std::vector<std::pair<int, float>> kCarbonDioxideGas = {{8, 0.9f}, {1, 0.1f}};
constexpr float kCarbonDioxideT = 276.5f;

// Mole fraction in water of a gas of fugacity f (bar) by Henry's law with
// the solubility constant kh298 (mol/(kg bar)) at 298.15 K and its
// temperature coefficient d ln kH / d(1/T) (K), at T (K).
double henry(double kh298, double dlnk, double t, double f) {
  const double molality = kh298 * std::exp(dlnk * (1.0 / t - 1.0 / 298.15)) * f;
  return molality / (1000.0 / 18.015 + molality);
}

TEST(Hydpred, AFailedStructureTwoSearchLeavesNoTraceOnTheReportedPhases) {
  Fixture fx(kCarbonDioxideGas, kCarbonDioxideT);
  hydpred(*fx.st);
  const State& st = *fx.st;
  ASSERT_EQ(st.pred.noconv(1), 0);
  ASSERT_EQ(st.pred.noconv(2), 1);
  ASSERT_EQ(st.pred.istruc, 1);
  // Measured carbon dioxide hydrate: about 1.8-1.9 MPa at 276.5 K; the
  // methane raises it a little.
  const double mpa = st.pred.peq(1) * 0.101325;
  EXPECT_GT(mpa, 1.6);
  EXPECT_LT(mpa, 2.3);

  // The phases are those of an evaluation at peq(1) in a fresh state.
  Fixture at(kCarbonDioxideGas, kCarbonDioxideT);
  langmr(*at.st, kCarbonDioxideT, hydng(*at.st, 1));
  const HydResidual res = hydres(*at.st, kCarbonDioxideT, st.pred.peq(1), 2, at.st->feed.zfeed, 1);
  EXPECT_LT(std::fabs(res.dmul - res.dmuh), 1.0e-4f) << "peq(1) is the structure I equilibrium";
  expectSamePhases(st, *at.st);

  // At 1.9 MPa and 276.5 K the gas is far from condensing (carbon dioxide
  // liquefies near 3.8 MPa at this temperature): vapour only.
  EXPECT_EQ(st.phase.iphase, 1);
  // Henry's law with the fugacity taken as the partial pressure, which
  // overstates it by the fugacity coefficient, about 0.9 here: carbon
  // dioxide 0.034 mol/(kg bar) and 2400 K, methane 0.0014 mol/(kg bar) and
  // 1600 K.
  const double pbar = st.pred.peq(1) * 1.01325;
  const double co2 = henry(0.034, 2400.0, kCarbonDioxideT, 0.9 * pbar);
  const double ch4 = henry(0.0014, 1600.0, kCarbonDioxideT, 0.1 * pbar);
  EXPECT_GT(st.phase.xaq(1), 0.75 * co2);
  EXPECT_LT(st.phase.xaq(1), 1.05 * co2);
  EXPECT_GT(st.phase.xaq(2), 0.75 * ch4);
  EXPECT_LT(st.phase.xaq(2), 1.05 * ch4);
  EXPECT_LT(st.phase.xaq(2), 1.0e-3f);

  // The occupancies shown are those of the structure I search.
  Fixture alone(kCarbonDioxideGas, kCarbonDioxideT);
  hydprs(*alone.st, kCarbonDioxideT, alone.st->pred.peq(1), 2, alone.st->feed.zfeed, 1);
  for (int m = 1; m <= 2; ++m) {
    for (int j = 1; j <= 2; ++j)
      EXPECT_EQ(st.phase.theta(m, j), alone.st->phase.theta(m, j)) << m << "," << j;
  }
}

TEST(Hydpred, WithoutTheFreshEvaluationTheFailedSearchWouldBeShown) {
  // The two searches alone, as the prediction runs them: what the structure
  // II search leaves belongs to its last trial pressure, not to peq(1).
  Fixture fx(kCarbonDioxideGas, kCarbonDioxideT);
  State& st = *fx.st;
  hydprs(st, kCarbonDioxideT, st.pred.peq(1), 2, st.feed.zfeed, 1);
  hydprs(st, kCarbonDioxideT, st.pred.peq(2), 2, st.feed.zfeed, 2);
  ASSERT_EQ(st.pred.noconv(1), 0);
  ASSERT_EQ(st.pred.noconv(2), 1);
  EXPECT_NE(st.phase.iphase, 1) << "a hydrocarbon liquid at the failed search's last pressure";
  const double co2 = henry(0.034, 2400.0, kCarbonDioxideT, 0.9 * st.pred.peq(1) * 1.01325);
  EXPECT_GT(st.phase.xaq(1), 1.3 * co2);
}

TEST(Hydpred, PhasesAreThoseOfTheLastSearchWhenItConverged) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    int noconv1, noconv2;
  };
  const std::vector<Case> cases = {
      {"both converge", {{1, 0.9f}, {2, 0.1f}}, 0, 0},
      {"structure I fails", {{3, 0.9f}, {11, 0.1f}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx(c.feed, 275.0f);
    hydpred(*fx.st);
    ASSERT_EQ(fx.st->pred.noconv(1), c.noconv1);
    ASSERT_EQ(fx.st->pred.noconv(2), c.noconv2);
    Fixture searches(c.feed, 275.0f);
    State& st = *searches.st;
    const int n = st.feed.ncomp;
    hydprs(st, 275.0f, st.pred.peq(1), n, st.feed.zfeed, 1);
    hydprs(st, 275.0f, st.pred.peq(2), n, st.feed.zfeed, 2);
    expectSamePhases(*fx.st, st);
  }
}

TEST(Strpick, ReportedStructureWhenBothAreComputed) {
  struct Case {
    const char* name;
    int noconv1, noconv2;
    float peq1, peq2;
    int istruc;
  };
  const std::vector<Case> cases = {
      {"I lower", 0, 0, 20.0f, 30.0f, 1},       {"II lower", 0, 0, 30.0f, 20.0f, 2},
      {"tie goes to I", 0, 0, 25.0f, 25.0f, 1}, {"I failed", 1, 0, 1.0f, 30.0f, 2},
      {"II failed", 0, 1, 30.0f, 1.0f, 1},      {"both failed: II", 1, 1, 1.0f, 30.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prediction pred;
    pred.noconv(1) = c.noconv1;
    pred.noconv(2) = c.noconv2;
    pred.peq(1) = c.peq1;
    pred.peq(2) = c.peq2;
    EXPECT_EQ(strpick(pred), c.istruc);
  }
}

}  // namespace
}  // namespace meldon
