// Thermodynamic inhibition: methanol and salt move the hydrate curve of
// methane to lower temperatures by amounts of the measured order.
#include <gtest/gtest.h>

#include <memory>

#include "hydrate/predict.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

// Hydrate pressure (atm) of pure methane at t (K) in a fresh state, with
// methanol weight fraction wmeoh and NaCl weight percent wsalt.
float methanePressure(float t, float wmeoh, float wsalt) {
  auto st = test::loadedState({{1, 1.0f}});
  st->inh.wmeoh = wmeoh;
  st->inh.wsalt = wsalt;
  st->pred.tempk = t;
  hydpred(*st);
  EXPECT_EQ(st->pred.noconv(st->pred.istruc), 0);
  return st->pred.peq(st->pred.istruc);
}

// Temperature (K) at which the uninhibited curve reaches pressure p, by
// bisection on the pressure, which grows with temperature.
float uninhibitedTemperature(float p) {
  float lo = 260.0f;
  float hi = 300.0f;
  for (int i = 0; i < 30; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (methanePressure(mid, 0.0f, 0.0f) < p) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5f * (lo + hi);
}

// Shift (K) of the hydrate temperature at the pressure the inhibited
// solution gives at t.
float shift(float t, float wmeoh, float wsalt) {
  return uninhibitedTemperature(methanePressure(t, wmeoh, wsalt)) - t;
}

TEST(Inhibition, ShiftsOfTheMethaneCurveLieInTheirMeasuredBands) {
  // Measured hydrate curves of methane in inhibited water lie about 3-6 K
  // below the uninhibited curve with 10 wt% methanol and about 2.5-5 K below
  // it with 10 wt% NaCl; 20 wt% methanol shifts clearly more than 10 wt%.
  const float t = 275.0f;
  const float meoh10 = shift(t, 0.10f, 0.0f);
  const float meoh20 = shift(t, 0.20f, 0.0f);
  const float nacl10 = shift(t, 0.0f, 10.0f);
  EXPECT_GT(meoh10, 3.0f);
  EXPECT_LT(meoh10, 6.0f);
  EXPECT_GT(nacl10, 2.5f);
  EXPECT_LT(nacl10, 5.0f);
  EXPECT_GT(meoh20, meoh10 + 2.0f);
}

TEST(Inhibition, MethanolAndSaltTogetherShiftMoreThanEither) {
  const float t = 275.0f;
  const float both = shift(t, 0.10f, 10.0f);
  EXPECT_GT(both, shift(t, 0.10f, 0.0f));
  EXPECT_GT(both, shift(t, 0.0f, 10.0f));
}

}  // namespace
}  // namespace meldon
