// The hydrate point from a fresh state, the formation-temperature search and
// the methanol-dose search.
#include "problem/study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "aqueous/brine.h"
#include "aqueous/organic.h"
#include "aqueous/water.h"
#include "hydrate/predict.h"
#include "problem/limits.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

using test::agentOf;
using test::methanolOf;
using test::modelOf;

// The tools' description of a feed.
Feed feedOf(const char* text) {
  return test::feedListed(text);
}

// The prediction made from a state built from scratch, the way the
// interactive program builds it, independent of the batch Model.
struct Direct {
  float pressureAtm;
  Structure structure;
  int noconv;
};
Direct directPrediction(const Feed& f, float wmeoh, float wsalt, float tempk) {
  auto st = test::loadedState(f);
  st->inh.wmeoh = wmeoh;
  st->inh.wsalt = wsalt;
  st->pred.tempk = tempk;
  hydpred(*st);
  return {st->pred.peq(st->pred.istruc), structureOf(st->pred.istruc), st->pred.noconv(st->pred.istruc)};
}

// ---------------------------------------------------------------------------
// Units.

TEST(IcePoint, ByInhibitor) {
  const Feed f = feedOf("methane=1");
  EXPECT_EQ(modelOf(f)->icePointK, 273.15f);
  // Methanol: the freezing correlation at wmeoh = 20/100.
  EXPECT_EQ(modelOf(f, methanolOf(20.0f))->icePointK, tfmeoh(20.0f / 100.0f));
  // Salt: the brine freezing temperature; both: the depressions added.
  InhibitorInput salt;
  salt.salt = true;
  salt.saltWtPercent = 10.0f;
  auto ms = modelOf(f, salt);
  const float ts = tfsalt(ms->work);
  EXPECT_EQ(ms->icePointK, ts);
  EXPECT_LT(ts, 273.15f);
  InhibitorInput both = salt;
  both.organic = true;
  both.organicWtPercent = 20.0f;
  const float tm = tfmeoh(0.2f);
  EXPECT_EQ(modelOf(f, both)->icePointK, 273.15f - ((273.15f - tm) + (273.15f - ts)));
  // A salt-free brine freezes as water.
  InhibitorInput none = salt;
  none.saltWtPercent = 0.0f;
  EXPECT_EQ(modelOf(f, none)->icePointK, 273.15f);
}

TEST(IcePoint, OfADoseInPlaceOfTheMethanolGiven) {
  // Methanol 30 wt% and 5 wt% NaCl loaded; the freezing correlations of the
  // water phase evaluated on their own for each dose, the depressions below
  // 273.15 K added.
  auto m = modelOf(feedOf("methane=1"), test::inhibitorOf(30.0f, 5.0f));
  const float ts = tfsalt(m->work);
  ASSERT_LT(ts, kTicePure);
  for (const int tenths : {20, 100, 261, 500}) {
    SCOPED_TRACE(tenths);
    const float tm = tfmeoh(static_cast<float>(tenths) / 10.0f / 100.0f);
    EXPECT_EQ(doseIcePoint(*m, tenths), kTicePure - ((kTicePure - tm) + (kTicePure - ts)));
  }
  // No methanol: the brine alone.
  EXPECT_EQ(doseIcePoint(*m, 0), ts);
  // Without salt: methanol alone, or pure water.
  auto sm = modelOf(feedOf("methane=1"), test::inhibitorOf(30.0f, 0.0f));
  EXPECT_EQ(doseIcePoint(*sm, 100), tfmeoh(0.1f));
  EXPECT_EQ(doseIcePoint(*sm, 0), kTicePure);
}

// ---------------------------------------------------------------------------
// One temperature.

TEST(HydratePoint, SameAsFreshPredictionWhateverCameBefore) {
  // A natural gas whose flash keeps a memory of its previous call: right
  // after a prediction at 274 K, a prediction at 275 K in the same state
  // differs from a fresh one in the fourth digit.
  const Feed f = feedOf(
      "methane=0.80,ethane=0.06,propane=0.03,i-butane=0.01,n-butane=0.01,h2s=0.01,nitrogen=0.03,co2=0.03,"
      "n-pentane=0.01,n-hexane=0.01");
  auto m = modelOf(f);
  for (const float t : {274.0f, 275.0f, 277.0f, 274.0f, 281.0f}) {
    SCOPED_TRACE(t);
    const Point p = hydratePoint(*m, t);
    const Direct d = directPrediction(f, 0.0f, 0.0f, t);
    EXPECT_EQ(p.pressureAtm, d.pressureAtm);
    EXPECT_EQ(p.structure, d.structure);
    EXPECT_EQ(p.converged, d.noconv == 0);
  }
}

// The studies keep the terms that depend on the temperature alone from one
// evaluation to the next and integrate only the cages of structures I and
// II: the doses of a dose search, all at one temperature, give what fresh
// interactive predictions give, to the last bit.
TEST(HydratePoint, KeptTermsGiveTheFreshAnswersAtEveryDose) {
  const Feed f = feedOf("methane=0.9,ethane=0.07,propane=0.03");
  auto m = modelOf(f);
  for (const float w : {0.0f, 0.1f, 0.25f, 0.1f, 0.5f}) {
    SCOPED_TRACE(w);
    const Point p = hydratePointWithDose(*m, 277.15f, w);
    const Direct d = directPrediction(f, w, 0.0f, 277.15f);
    EXPECT_EQ(p.pressureAtm, d.pressureAtm);
    EXPECT_EQ(p.structure, d.structure);
  }
  // The cages of structure H were left out.
  EXPECT_EQ(m->work.hyd.clang(10, 1), 0.0f);
  EXPECT_GT(m->work.hyd.clang(4, 1), 0.0f);
}

TEST(HydratePoint, PressureGrowsWithTemperature) {
  const Feed f = feedOf("methane=0.9,ethane=0.07,propane=0.03");
  auto m = modelOf(f);
  float last = 0.0f;
  for (float t = 250.0f; t <= 300.0f; t += 5.0f) {
    SCOPED_TRACE(t);
    const Point p = hydratePoint(*m, t);
    ASSERT_TRUE(p.converged);
    EXPECT_GT(p.pressureAtm, last);
    last = p.pressureAtm;
  }
}

TEST(HydratePoint, MethaneAndDecaneAloneCountAsVapour) {
  auto m = modelOf(feedOf("methane=1"));
  // At 290 K the hydrate pressure of methane (about 140 atm) lies above the
  // 50 atm cap of its extrapolated vapour pressure, so the flash finds liquid.
  const Point p = hydratePoint(*m, 290.0f);
  ASSERT_GT(p.pressureAtm, 50.0f);
  EXPECT_EQ(p.fluids, FluidPhases::vapour);
  EXPECT_EQ(m->work.phase.iphase, 0);
}

// ---------------------------------------------------------------------------
// Formation temperature.

struct InverseCase {
  const char* name;
  const char* feed;
  float patm;
};

TEST(FormationTemperature, InvertsThePressureSolver) {
  const InverseCase cases[] = {
      {"methane 10 atm below ice point", "methane=1", 10.0f},
      {"methane 50 atm", "methane=1", 50.0f},
      {"methane 300 atm", "methane=1", 300.0f},
      {"lean gas 70 atm", "methane=0.9,ethane=0.07,propane=0.03", 70.0f},
      {"lean gas 5 atm", "methane=0.9,ethane=0.07,propane=0.03", 5.0f},
      {"sour gas 20 atm", "methane=0.8,co2=0.1,h2s=0.05,nitrogen=0.05", 20.0f},
      {"condensate gas 100 atm",
       "methane=0.7,ethane=0.1,propane=0.08,n-butane=0.05,n-hexane=0.04,n-pentane=0.03", 100.0f},
      {"propane 3 atm", "propane=1", 3.0f},
  };
  for (const InverseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Feed f = feedOf(c.feed);
    auto m = modelOf(f);
    const Formation r = formationTemperature(*m, c.patm);
    ASSERT_EQ(r.status, FormationStatus::found);
    // The root lies in a bracket narrower than the tolerance around the
    // reported temperature ...
    EXPECT_LE(r.thi - r.tlo, kTtolK);
    EXPECT_GE(r.point.temperatureK, r.tlo);
    EXPECT_LE(r.point.temperatureK, r.thi);
    // ... and the hydrate pressures at its ends, from fresh predictions,
    // enclose P.
    const Direct lo = directPrediction(f, 0.0f, 0.0f, r.tlo);
    const Direct hi = directPrediction(f, 0.0f, 0.0f, r.thi);
    ASSERT_EQ(lo.noconv, 0);
    ASSERT_EQ(hi.noconv, 0);
    EXPECT_LE(lo.pressureAtm, c.patm);
    EXPECT_GE(hi.pressureAtm, c.patm);
    // The point reported is the prediction at the reported temperature.
    const Direct at = directPrediction(f, 0.0f, 0.0f, r.point.temperatureK);
    EXPECT_EQ(at.pressureAtm, r.point.pressureAtm);
    EXPECT_EQ(at.structure, r.point.structure);
  }
}

TEST(FormationTemperature, PressureOutsideTheRange) {
  const Feed f = feedOf("methane=1");
  auto m = modelOf(f);
  // Methane needs about 0.02 atm at 140 K and thousands of atm at 330 K.
  const Formation low = formationTemperature(*m, 0.001f);
  EXPECT_EQ(low.status, FormationStatus::belowRange);
  EXPECT_GE(low.point.pressureAtm, 0.001f);
  const Formation high = formationTemperature(*m, 50000.0f);
  EXPECT_EQ(high.status, FormationStatus::aboveRange);
  EXPECT_EQ(high.point.temperatureK, kTdataMax);
  EXPECT_LT(high.point.pressureAtm, 50000.0f);
}

TEST(FormationTemperature, WithMethanolIsColder) {
  const Feed f = feedOf("methane=0.9,ethane=0.07,propane=0.03");
  const Formation free = formationTemperature(*modelOf(f), 70.0f);
  const Formation inhibited = formationTemperature(*modelOf(f, methanolOf(20.0f)), 70.0f);
  ASSERT_EQ(free.status, FormationStatus::found);
  ASSERT_EQ(inhibited.status, FormationStatus::found);
  EXPECT_LT(inhibited.point.temperatureK, free.point.temperatureK - 5.0f);
}

// With an inhibitor the curve steps down where the water phase turns from
// ice to liquid: just above the depressed ice point the liquid-water branch
// lies below the end of the ice branch. For a pressure between the two the
// curve crosses P twice, on the liquid branch above the ice point and on
// the ice branch below it; the formation temperature is the higher
// crossing. The reference is a scan of fresh predictions every 0.02 K from
// 6 K above the ice point down: the highest temperature of the scan at
// which the hydrate pressure is at or below P.
TEST(FormationTemperature, HighestCrossingAcrossTheIcePointStep) {
  InhibitorInput salt;
  salt.salt = true;
  salt.saltWtPercent = 15.0f;
  struct Case {
    const char* name;
    InhibitorInput inh;
    float wmeoh, wsalt;  // as the state holds them
    float where;         // P between the two branch ends: B + where (A - B)
    bool liquid;         // the answer lies on the liquid branch
  };
  const Case cases[] = {
      {"20 wt% methanol, P halfway", methanolOf(20.0f), 0.2f, 0.0f, 0.5f, true},
      {"20 wt% methanol, P just below the end of the ice branch", methanolOf(20.0f), 0.2f, 0.0f, 0.9f, true},
      {"15 wt% NaCl, P halfway", salt, 0.0f, 15.0f, 0.5f, true},
      // Below the start of the liquid branch only the ice branch reaches P.
      {"15 wt% NaCl, P below both ends", salt, 0.0f, 15.0f, -0.05f, false},
  };
  const Feed f = feedOf("methane=0.9,ethane=0.07,propane=0.03");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = modelOf(f, c.inh);
    const float tice = m->icePointK;
    const Direct a = directPrediction(f, c.wmeoh, c.wsalt, tice - 0.01f);  // end of the ice branch
    const Direct b = directPrediction(f, c.wmeoh, c.wsalt, tice + 0.01f);  // start of the liquid branch
    ASSERT_EQ(a.noconv, 0);
    ASSERT_EQ(b.noconv, 0);
    // Premise: the curve steps down by more than 10 % at the ice point.
    ASSERT_GT(a.pressureAtm, 1.1f * b.pressureAtm);
    const float p = b.pressureAtm + c.where * (a.pressureAtm - b.pressureAtm);

    float scan = 0.0f;  // highest scanned temperature with peq <= P
    for (int k = 0; k <= 600 && scan == 0.0f; ++k) {
      const float t = tice + 6.0f - 0.02f * static_cast<float>(k);
      const Direct d = directPrediction(f, c.wmeoh, c.wsalt, t);
      if (d.noconv == 0 && d.pressureAtm <= p) scan = t;
    }
    ASSERT_GT(scan, 0.0f);
    EXPECT_EQ(scan > tice, c.liquid);

    const Formation r = formationTemperature(*m, p);
    ASSERT_EQ(r.status, FormationStatus::found);
    EXPECT_EQ(r.point.temperatureK > tice, c.liquid) << r.point.temperatureK;
    EXPECT_EQ(r.point.ice, !c.liquid);
    // Within the scan step and the search tolerance of the scan's answer.
    EXPECT_NEAR(r.point.temperatureK, scan, 0.02f + kTtolK);
    // Hydrate forms at the answer, not just above it.
    const Direct at = directPrediction(f, c.wmeoh, c.wsalt, r.tlo);
    EXPECT_LE(at.pressureAtm, p);
    const Direct above = directPrediction(f, c.wmeoh, c.wsalt, r.thi + kTtolK);
    EXPECT_GT(above.pressureAtm, p);
  }
}

// Two points lie on one branch when the structure, the water phase and the
// capped Langmuir constants agree; failed points form a branch of their own.
TEST(FormationTemperature, BranchesOfTheCurve) {
  const Feed f = feedOf("methane=0.9,ethane=0.07,propane=0.03");
  auto m = modelOf(f, methanolOf(20.0f));
  const Point ice = hydratePoint(*m, m->icePointK - 0.5f);
  const Point ice2 = hydratePoint(*m, m->icePointK - 1.5f);
  const Point liquid = hydratePoint(*m, m->icePointK + 0.5f);
  EXPECT_TRUE(ice.ice);
  EXPECT_FALSE(liquid.ice);
  EXPECT_TRUE(sameBranch(ice, ice2));
  EXPECT_FALSE(sameBranch(ice, liquid));
  Point failed = liquid;
  failed.converged = false;
  Point failed2 = ice;
  failed2.converged = false;
  EXPECT_FALSE(sameBranch(failed, liquid));
  EXPECT_TRUE(sameBranch(failed, failed2));
  Point capped = ice2;
  capped.ncappedAll = 1;
  EXPECT_FALSE(sameBranch(ice, capped));
  Point other = ice2;
  other.structure = ice2.structure == Structure::I ? Structure::II : Structure::I;
  EXPECT_FALSE(sameBranch(ice, other));
}

// An operating point known to lie in the hydrate region lifts a formation
// temperature found below it, and turns "below the range" into an answer.
TEST(FormationTemperature, AKnownHydratePointLiftsTheAnswer) {
  Point p;
  p.temperatureK = 280.0f;
  p.pressureAtm = 50.0f;
  p.converged = true;
  Formation f;
  f.status = FormationStatus::found;
  f.point.temperatureK = 279.995f;
  f.tlo = 279.99f;
  f.thi = 279.998f;
  includeHydratePoint(f, p, 60.0f);
  EXPECT_EQ(f.point.temperatureK, 280.0f);
  Formation below;
  below.status = FormationStatus::belowRange;
  includeHydratePoint(below, p, 60.0f);
  EXPECT_EQ(below.status, FormationStatus::found);
  // Not in the hydrate region at P = 40: nothing changes.
  Formation g = f;
  g.point.temperatureK = 279.0f;
  includeHydratePoint(g, p, 40.0f);
  EXPECT_EQ(g.point.temperatureK, 279.0f);
}

// ---------------------------------------------------------------------------
// Methanol dose.

TEST(MethanolDose, LeastDoseOnTheGrid) {
  struct Case {
    const char* name;
    const char* feed;
    float temperatureK, patm;
  };
  const Case cases[] = {
      {"methane 275 K 100 atm", "methane=1", 275.0f, 100.0f},
      {"lean gas 278 K 70 atm", "methane=0.9,ethane=0.07,propane=0.03", 278.0f, 70.0f},
      {"lean gas 283 K 150 atm", "methane=0.9,ethane=0.07,propane=0.03", 283.0f, 150.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Feed f = feedOf(c.feed);
    auto m = modelOf(f);
    const Dose d = inhibitorDose(*m, c.temperatureK, c.patm);
    ASSERT_EQ(d.status, DoseStatus::found);
    ASSERT_GT(d.tenths, 0);
    ASSERT_LE(d.tenths, doseMaxTenths(Agent::methanol));
    // Fresh predictions with the dose typed as a percentage: the dose
    // reaches P, 0.1 wt% less does not.
    const float w = (static_cast<float>(d.tenths) / 10.0f) / 100.0f;
    const float wless = (static_cast<float>(d.tenths - 1) / 10.0f) / 100.0f;
    const Direct at = directPrediction(f, w, 0.0f, c.temperatureK);
    const Direct less = directPrediction(f, wless, 0.0f, c.temperatureK);
    ASSERT_EQ(at.noconv, 0);
    ASSERT_EQ(less.noconv, 0);
    EXPECT_GE(at.pressureAtm, c.patm);
    EXPECT_LT(less.pressureAtm, c.patm);
    EXPECT_EQ(at.pressureAtm, d.point.pressureAtm);
    EXPECT_EQ(less.pressureAtm, d.below.pressureAtm);
  }
}

TEST(MethanolDose, NoneNeededLeanDosesAndNotEnough) {
  const Feed f = feedOf("methane=1");
  auto m = modelOf(f);
  const Direct none = directPrediction(f, 0.0f, 0.0f, 280.0f);
  ASSERT_EQ(none.noconv, 0);
  // At or below the inhibitor-free hydrate pressure no methanol is needed.
  EXPECT_EQ(inhibitorDose(*m, 280.0f, none.pressureAtm).status, DoseStatus::noneNeeded);
  // Lean doses are searched like any other: between the pressures with
  // n-1 and n tenths of a wt% (fresh predictions with the dose typed), the
  // least dose is n tenths; at one tenth the dose below is no methanol.
  for (const int n : {1, 2, 6, 19}) {
    SCOPED_TRACE(n);
    const Direct less = directPrediction(f, doseFraction(Agent::methanol, n - 1), 0.0f, 280.0f);
    const Direct at = directPrediction(f, doseFraction(Agent::methanol, n), 0.0f, 280.0f);
    ASSERT_EQ(at.noconv, 0);
    ASSERT_LT(less.pressureAtm, at.pressureAtm);
    const Dose d = inhibitorDose(*m, 280.0f, 0.5f * (less.pressureAtm + at.pressureAtm));
    EXPECT_EQ(d.status, DoseStatus::found);
    EXPECT_EQ(d.tenths, n);
    EXPECT_EQ(d.point.pressureAtm, at.pressureAtm);
    EXPECT_EQ(d.below.pressureAtm, less.pressureAtm);
  }
  // Far above any hydrate pressure with 50 wt%.
  const Dose more = inhibitorDose(*m, 280.0f, 9000.0f);
  EXPECT_EQ(more.status, DoseStatus::notEnough);
  EXPECT_LT(more.point.pressureAtm, 9000.0f);
}

TEST(MethanolDose, SaltNeverRaisesTheDose) {
  // The lean gas at 4 C and 100 bar, 5 C and 400 bar, and 10 C and 30 bar
  // (where a few tenths of a wt% suffice without salt), with NaCl and with
  // a NaCl-CaCl2 brine of 0 to 15 wt%: salt and methanol add their ln a_w,
  // so more salt never calls for more methanol.
  const Feed f = feedOf("methane=0.9,ethane=0.07,propane=0.03");
  struct At {
    float temperatureK, patm;
  };
  const At points[] = {
      {277.15f, 100.0f / 1.01325f}, {278.15f, 400.0f / 1.01325f}, {283.15f, 30.0f / 1.01325f}};
  const float salts[] = {0.0f, 0.11f, 1.0f, 3.5f, 5.0f, 10.0f, 15.0f};
  for (const bool mixture : {false, true}) {
    for (const At& a : points) {
      SCOPED_TRACE(testing::Message()
                   << a.temperatureK << " K, " << a.patm << " atm" << (mixture ? ", mixture" : ""));
      int prev = doseMaxTenths(Agent::methanol) + 1;
      for (const float s : salts) {
        InhibitorInput inh;
        inh.salt = s > 0.0f;
        inh.saltWtPercent = s;
        if (mixture) {
          inh.saltCount = 2;
          inh.saltIds(2) = 6;
          inh.saltMoleFractions(1) = 0.7f;
          inh.saltMoleFractions(2) = 0.3f;
        }
        const Dose d = inhibitorDose(*modelOf(f, inh), a.temperatureK, a.patm);
        const int tenths = d.status == DoseStatus::noneNeeded ? 0 : d.tenths;
        ASSERT_TRUE(d.status == DoseStatus::found || d.status == DoseStatus::noneNeeded) << s;
        EXPECT_LE(tenths, prev) << s << " wt% salt";
        prev = tenths;
      }
    }
  }
}

// Outside the data range no dose is searched: a point above it that lies
// outside the hydrate region needs none (the rule of operatingMargin, one
// evaluation at 330 K), any other has no answer.
TEST(MethanolDose, BeyondTheDataRange) {
  auto m = modelOf(feedOf("methane=0.9,ethane=0.07,propane=0.03"));
  const Point edge = hydratePoint(*m, kTdataMax);
  ASSERT_TRUE(edge.converged);
  struct Case {
    const char* name;
    float temperatureK, patm;
    DoseStatus status;
    int evaluations;
  };
  const Case cases[] = {
      {"60 C, 100 atm", 333.15f, 100.0f, DoseStatus::noneNeeded, 1},
      {"90 C, below the hydrate pressure at 330 K", 363.15f, 0.9f * edge.pressureAtm, DoseStatus::noneNeeded,
       1},
      {"90 C, above it", 363.15f, 1.1f * edge.pressureAtm, DoseStatus::beyondDataRange, 1},
      {"below the range", 120.0f, 10.0f, DoseStatus::beyondDataRange, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dose d = inhibitorDose(*m, c.temperatureK, c.patm);
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.evaluations, c.evaluations);
    EXPECT_EQ(d.tenths, 0);
    EXPECT_FALSE(d.point.converged);
    EXPECT_EQ(d.point.temperatureK, c.temperatureK);
  }
}

TEST(MethanolDose, ModelMethanolIsReplacedNotAdded) {
  // A model loaded with 30 wt% methanol searches the dose from scratch.
  const Feed f = feedOf("methane=1");
  const Dose a = inhibitorDose(*modelOf(f), 275.0f, 100.0f);
  const Dose b = inhibitorDose(*modelOf(f, methanolOf(30.0f)), 275.0f, 100.0f);
  EXPECT_EQ(a.tenths, b.tenths);
  EXPECT_EQ(a.status, b.status);
}

TEST(MethanolDose, DoseFractionAsTypedPercent) {
  // "12.3" typed and divided by 100, as the inhibitor entry stores it.
  EXPECT_EQ(doseFraction(Agent::methanol, 123), 12.3f / 100.0f);
  EXPECT_EQ(doseFraction(Agent::methanol, 20), 2.0f / 100.0f);
  EXPECT_EQ(doseFraction(Agent::methanol, 500), 0.5f);
}

// ---------------------------------------------------------------------------
// MEG and ethanol.

TEST(IcePoint, OfMegAndEthanol) {
  // The ice point of the salt-free solution (where its water activity meets
  // the ice line), with salt the two depressions added, as for methanol.
  const Feed f = feedOf("methane=1");
  for (const auto& [a, g] :
       {std::pair{Agent::meg, Organic::Meg}, std::pair{Agent::ethanol, Organic::Ethanol}}) {
    SCOPED_TRACE(text(a));
    const float tf = tforg(g, 0.3f).t;
    EXPECT_EQ(modelOf(f, agentOf(a, 30.0f, 0.0f))->icePointK, tf);
    auto ms = modelOf(f, agentOf(a, 30.0f, 5.0f));
    const float ts = tfsalt(ms->work);
    EXPECT_EQ(ms->icePointK, kTicePure - ((kTicePure - tf) + (kTicePure - ts)));
    // A dose's ice point: the agent's at the dose, with the salt.
    EXPECT_EQ(doseIcePoint(*ms, 100), kTicePure - ((kTicePure - tforg(g, 0.1f).t) + (kTicePure - ts)));
    EXPECT_EQ(doseIcePoint(*ms, 0), ts);
    // The agent named without an amount: pure water.
    EXPECT_EQ(modelOf(f, agentOf(a, 0.0f, 0.0f))->icePointK, kTicePure);
  }
  // 20 wt% MEG freezes at -7.93 C (both compilations of data/inhibitors).
  EXPECT_NEAR(modelOf(f, agentOf(Agent::meg, 20.0f, 0.0f))->icePointK - kTicePure, -7.93f, 0.3f);
}

TEST(AgentDose, LeastDoseOfEachAgentIsBracketedByFreshPredictions) {
  // Each agent's dose, with and without salt: fresh predictions from a
  // state loaded with the dose as a user types it reach P; 0.1 wt% less
  // does not.
  struct Case {
    const char* feed;
    float temperatureK, patm, saltPct;
  };
  const Case cases[] = {
      {"methane=0.9,ethane=0.07,propane=0.03", 277.15f, 100.0f / 1.01325f, 0.0f},
      {"methane=0.9,ethane=0.07,propane=0.03", 277.15f, 100.0f / 1.01325f, 5.0f},
      {"methane=1", 275.0f, 150.0f, 0.0f},
      {"methane=0.8,h2s=0.1,co2=0.1", 280.0f, 100.0f, 3.5f},
  };
  for (const Agent a : {Agent::methanol, Agent::meg, Agent::ethanol}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << text(a) << ", " << c.feed << ", " << c.saltPct << " wt% salt");
      const Feed f = feedOf(c.feed);
      InhibitorInput base = agentOf(a, 0.0f, c.saltPct);
      const Dose d = inhibitorDose(*modelOf(f, base), c.temperatureK, c.patm);
      ASSERT_EQ(d.status, DoseStatus::found);
      ASSERT_GT(d.tenths, 1);
      ASSERT_LT(d.tenths, doseMaxTenths(a));
      const auto fresh = [&](int tenths) {
        auto st = test::loadedState(f, agentOf(a, static_cast<float>(tenths) / 10.0f, c.saltPct));
        st->pred.tempk = c.temperatureK;
        hydpred(*st);
        EXPECT_EQ(st->pred.noconv(st->pred.istruc), 0);
        return st->pred.peq(st->pred.istruc);
      };
      const float at = fresh(d.tenths);
      const float less = fresh(d.tenths - 1);
      EXPECT_GE(at, c.patm);
      EXPECT_LT(less, c.patm);
      EXPECT_EQ(at, d.point.pressureAtm);
      EXPECT_EQ(less, d.below.pressureAtm);
    }
  }
}

TEST(AgentDose, LimitsOfEachAgent) {
  // Far above any hydrate pressure: the search ends at the model's limit.
  const Feed f = feedOf("methane=1");
  for (const auto& [a, tenths] :
       {std::pair{Agent::methanol, 500}, std::pair{Agent::meg, 700}, std::pair{Agent::ethanol, 600}}) {
    SCOPED_TRACE(text(a));
    EXPECT_EQ(doseMaxTenths(a), tenths);
    EXPECT_EQ(doseFraction(a, tenths), static_cast<float>(tenths) / 10.0f / 100.0f);
    const Dose more = inhibitorDose(*modelOf(f, agentOf(a, 0.0f, 0.0f)), 280.0f, 9000.0f);
    EXPECT_EQ(more.status, DoseStatus::notEnough);
    EXPECT_EQ(more.tenths, tenths);
  }
  // Typed as a percentage and divided by 100; never beyond the limit.
  EXPECT_EQ(doseFraction(Agent::meg, 123), 12.3f / 100.0f);
  EXPECT_EQ(doseFraction(Agent::ethanol, 700), 0.6f);
  // A model loaded with 30 wt% MEG searches the MEG dose from scratch.
  EXPECT_EQ(inhibitorDose(*modelOf(f, agentOf(Agent::meg, 30.0f, 0.0f)), 275.0f, 100.0f).tenths,
            inhibitorDose(*modelOf(f, agentOf(Agent::meg, 0.0f, 0.0f)), 275.0f, 100.0f).tenths);
}

}  // namespace
}  // namespace meldon
