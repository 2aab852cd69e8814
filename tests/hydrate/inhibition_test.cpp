// Thermodynamic inhibition: methanol and salt move the hydrate curve of
// methane to lower temperatures by amounts of the measured order, and more
// of either inhibitor never lowers the hydrate pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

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

// Methanol in the free water, wt%, from a trickle to 40 wt%.
constexpr float kMethanolPct[] = {0.0f, 0.02f, 0.05f, 0.1f,  0.5f,  1.0f,
                                  2.0f, 5.0f,  10.0f, 20.0f, 30.0f, 40.0f};
// Salt in the free water, wt%: 0.11 is the least that counts as salt.
constexpr float kSaltPct[] = {0.0f, 0.11f, 1.0f, 3.5f, 5.0f, 10.0f, 15.0f};

struct Brine {
  const char* name;
  std::vector<int> ids;
  std::vector<float> molefrac;
};

// Hydrate pressure (atm) of the feed at t (K) with methanol and salt amounts
// (wt%) and the salts of brine, in a fresh state loaded as the front ends
// load it.
float inhibitedPressure(const Feed& feed, float t, float meohPct, float saltPct, const Brine& brine) {
  InhibitorInput inh;
  inh.organic = meohPct > 0.0f;
  inh.organicWtPercent = meohPct;
  inh.salt = saltPct > 0.0f;
  inh.saltWtPercent = saltPct;
  inh.saltCount = static_cast<int>(brine.ids.size());
  for (int k = 1; k <= inh.saltCount; ++k) {
    inh.saltIds(k) = brine.ids[static_cast<std::size_t>(k - 1)];
    inh.saltMoleFractions(k) = brine.molefrac[static_cast<std::size_t>(k - 1)];
  }
  auto st = test::loadedState(feed, inh);
  st->pred.tempk = t;
  hydpred(*st);
  const int s = st->pred.istruc;
  EXPECT_EQ(st->pred.noconv(s), 0) << meohPct << " wt% methanol, " << saltPct << " wt% salt";
  return st->pred.peq(s);
}

struct InhibitedGas {
  const char* name;
  Feed feed;
};

// A lean natural gas (structure II), methane (structure I) and a sour gas
// of methane, hydrogen sulfide and carbon dioxide (structure I), whose
// hydrogen sulfide is the gas the methanol model's terms move most. None
// forms a hydrocarbon liquid at these conditions.
const InhibitedGas kInhibitedGases[] = {
    {"lean gas", test::feedOf({{1, 0.9f}, {2, 0.07f}, {3, 0.03f}})},
    {"methane", test::feedOf({{1, 1.0f}})},
    {"sour gas", test::feedOf({{1, 0.8f}, {6, 0.1f}, {8, 0.1f}})},
};

// Shifts of the hydrate temperature allowed at the smallest amounts, K. The
// hydrate's temperature moves by about 70 K per unit of ln a_w at these
// temperatures (n R T^2 / dH with some 6 waters per guest and dH near
// 54 kJ/mol): 0.02 wt% methanol lowers ln a_w by its mole fraction,
// 1.1e-4, so by about 0.008 K; 0.11 wt% NaCl by 2 m M_w phi = 6.5e-4,
// about 0.05 K.
constexpr float kTrickleMethanolShiftK = 0.02f;
constexpr float kLeastSaltShiftK = 0.1f;
// Temperature step of the slope of ln P, K.
constexpr float kSlopeStepK = 0.1f;

TEST(Inhibition, MoreMethanolOrMoreSaltNeverLowersTheHydratePressure) {
  // Above every ice point of the table (40 wt% methanol with 15 wt% NaCl
  // freezes near 225 K), so the water phase is liquid throughout.
  const Brine brines[] = {{"NaCl", {1}, {1.0f}}, {"NaCl 0.7 + CaCl2 0.3 by mole", {1, 6}, {0.7f, 0.3f}}};
  constexpr std::size_t nw = std::size(kMethanolPct);
  constexpr std::size_t ns = std::size(kSaltPct);
  for (const InhibitedGas& g : kInhibitedGases) {
    for (const float t : {275.0f, 280.0f, 285.0f}) {
      for (const Brine& b : brines) {
        SCOPED_TRACE(testing::Message() << g.name << " at " << t << " K, " << b.name);
        float p[nw][ns];
        for (std::size_t i = 0; i < nw; ++i) {
          for (std::size_t k = 0; k < ns; ++k) {
            p[i][k] = inhibitedPressure(g.feed, t, kMethanolPct[i], kSaltPct[k], b);
          }
        }
        for (std::size_t i = 0; i < nw; ++i) {
          for (std::size_t k = 0; k < ns; ++k) {
            const float w = kMethanolPct[i];
            const float s = kSaltPct[k];
            if (i > 0) {
              EXPECT_GE(p[i][k], p[i - 1][k]) << "adding methanol: " << w << " wt%, salt " << s;
            }
            if (k > 0) {
              EXPECT_GE(p[i][k], p[i][k - 1]) << "adding salt: " << s << " wt%, methanol " << w;
            }
          }
        }
        // Continuous at both limits: a trickle of methanol at each salt
        // amount, the least salt at each methanol amount. The pressure step
        // is read as a shift of the hydrate temperature along the curve
        // without the small amount (steep where a hydrocarbon liquid forms).
        const auto shift = [&](std::size_t i, std::size_t k, float pstep) {
          const float up = inhibitedPressure(g.feed, t + kSlopeStepK, kMethanolPct[i], kSaltPct[k], b);
          return std::log(pstep / p[i][k]) / (std::log(up / p[i][k]) / kSlopeStepK);
        };
        for (std::size_t k = 0; k < ns; ++k) {
          EXPECT_LT(shift(0, k, p[1][k]), kTrickleMethanolShiftK) << "salt " << kSaltPct[k];
        }
        for (std::size_t i = 0; i < nw; ++i) {
          EXPECT_LT(shift(i, 0, p[i][1]), kLeastSaltShiftK) << "methanol " << kMethanolPct[i];
        }
      }
    }
  }
}

}  // namespace
}  // namespace meldon
