#include "aqueous/water.h"

#include <cmath>

#include "aqueous/brine.h"
#include "aqueous/methanol.h"
#include "aqueous/solubility.h"
#include "data/constants.h"

namespace meldon {

namespace {
constexpr float kWmeohMin = 0.00001f;  // methanol weight fraction below which there is none
constexpr float kWmeohAlone = 0.001f;  // methanol weight fraction of the methanol-only model
constexpr float kWsaltMin = 0.1f;      // salt weight percent at and below which there is none
constexpr float kXwFloor = 0.985f;     // water mole fraction used when the balance goes negative
}  // namespace

float tfmeoh(float w) {
  return 273.14f - w * (54.25f + w * (119.96f + w * (150.67f * w - 96.18f)));
}

float icepnt(State& st, bool methanol, bool salt) {
  float tm = kTicePure;
  float ts = kTicePure;
  if (methanol) tm = tfmeoh(st.inh.wmeoh);
  if (salt) {
    ts = tfsalt(st);
    if (std::isnan(ts)) ts = kTicePure;
  }
  float tice = kTicePure;
  if (methanol && salt) {
    tice = kTicePure - ((kTicePure - tm) + (kTicePure - ts));
  } else if (methanol) {
    tice = tm;
  } else if (salt) {
    tice = ts;
  }
  if (std::isnan(tice)) tice = kTicePure;
  return tice;
}

// ln a_w of the water phase: ice (ln a_w = 0) below the freezing temperature
// of the inhibited water, otherwise liquid water that holds the dissolved
// gases and the inhibitor.
float awater(State& st, int n, float t, float p, const CompVec& f) {
  const float w = st.inh.wmeoh;
  const float s = st.inh.wsalt;
  PhaseResults& ph = st.phase;

  AqVec xliq;
  for (int i = 1; i <= kMaxAq; ++i) {
    xliq(i) = 0.0f;
    ph.xaq(i) = 0.0f;
  }

  // Inhibitor case; the first condition that holds decides.
  int icase;
  if (w < kWmeohMin && s <= kWsaltMin) {
    icase = 0;
  } else if (w < kWmeohMin && s > kWsaltMin) {
    icase = 1;
  } else if (w >= kWmeohAlone && s <= kWsaltMin) {
    icase = 2;
  } else {
    icase = 3;
  }
  st.inh.inhcase = icase;

  ph.tice0 = kTicePure;
  float xm = 0.0f;
  switch (icase) {
    case 0:
      ph.tfrz = kTicePure;
      break;
    case 1:
      ph.tfrz = tfsalt(st);
      break;
    case 2:
      ph.tfrz = tfmeoh(w);
      break;
    default: {
      // The brine's freezing temperature, unless T lies below it; a salt-free
      // brine gives no number, which counts as lying above T.
      const float tfb = tfsalt(st);
      ph.tfrz = (std::isnan(tfb) || t < tfb) ? tfmeoh(w) : tfb;
      break;
    }
  }
  if (icase >= 2) {
    // Salt-free mole fraction of methanol in the water-methanol solvent.
    xm = 18.02f * w / (32.039f - 14.0237f * w);
  }

  if (t < ph.tfrz) {
    return 0.0f;  // ice: a_w = 1, no dissolved gas
  }

  CompVec xg;
  gassol(st, n, t, p, f, w, xg);
  float sx = 0.0f;
  for (int j = 1; j <= n; ++j) {
    ph.xaq(j) = xg(j);
    sx += xg(j);
  }

  float xw;
  float gw;
  switch (icase) {
    case 0:
      gw = 1.0f;
      xw = 1.0f - sx;
      break;
    case 1:
      gw = awsalt(st, t);
      xw = 1.0f - sx;
      break;
    case 2: {
      const float r = xm / (1.0f - xm);
      xw = (1.0f - sx) / (1.0f + r);
      xliq(1) = xw;
      xliq(2) = xw * r;
      for (int j = 1; j <= n; ++j) {
        xliq(j + 2) = xg(j);
      }
      gw = awmeoh(st, n, t, xliq);
      break;
    }
    default: {
      const float y = saltmw(st);
      const float d = 1.0f + sx + y;
      xliq(1) = 1.0f / d;
      xliq(2) = xm / d;
      xliq(3) = y / d;
      xliq(4) = y / d;
      gw = awmslt(st, t, xliq);
      xw = 1.0f / d;
      break;
    }
  }

  if (xw < 0.0f) {
    xw = kXwFloor;
  }
  return std::log(xw * gw);
}

}  // namespace meldon
