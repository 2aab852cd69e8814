#include "aqueous/water.h"

#include <cmath>

#include "aqueous/brine.h"
#include "aqueous/methanol.h"
#include "aqueous/organic.h"
#include "aqueous/solubility.h"
#include "data/constants.h"

namespace meldon {

namespace {
constexpr float kWmeohMin = 0.00001f;  // methanol weight fraction below which there is none
constexpr float kWsaltMin = 0.1f;      // salt weight percent at and below which there is none
// The inhibitor cases of the water phase: the freezing temperature and the
// activity of water each case takes. organic: MEG or ethanol.
enum class AqueousCase { pureWater, salt, methanol, methanolAndSalt, organic, organicAndSalt };
// Share of the phase left to water (with its methanol) when the dissolved
// gases of Henry's law would fill all of it.
constexpr float kXwFloor = 0.985f;
// The part of the phase that the dissolved gases x(1..n) leave to water
// and methanol: 1 - sum x, or kXwFloor when they would fill all of it, and
// then they share the rest in proportion.
float solventShare(CompVec& x, int n) {
  float sx = 0.0f;
  for (int j = 1; j <= n; ++j) sx += x(j);
  if (sx < 1.0f) return 1.0f - sx;
  const float scale = (1.0f - kXwFloor) / sx;
  for (int j = 1; j <= n; ++j) x(j) = x(j) * scale;
  return kXwFloor;
}

// Whether an agent other than methanol is loaded, and which.
bool orgloaded(const State& st) {
  return st.inh.iorg > 0 && st.inh.worg > 0.0f;
}
Organic orgagent(const State& st) {
  return static_cast<Organic>(st.inh.iorg - 1);
}

}  // namespace

// The correlation's intercept, 273.14 K, lies 0.01 K below kTicePure: it
// is the correlation's fit to the freezing points of methanol solutions, and
// with it an amount of 0 wt% methanol still gives 273.14 K. Kept as fitted.
constexpr float kTfmeohAtZero = 273.14f;

float tfmeoh(float w) {
  return kTfmeohAtZero - w * (54.25f + w * (119.96f + w * (150.67f * w - 96.18f)));
}

float tfmix(float tm, float ts) {
  return kTicePure - ((kTicePure - tm) + (kTicePure - ts));
}

float icepnt(State& st, bool organic, bool salt) {
  float tm = kTicePure;
  float ts = kTicePure;
  if (organic) tm = st.inh.iorg > 0 ? tforg(orgagent(st), st.inh.worg).t : tfmeoh(st.inh.wmeoh);
  if (salt) {
    ts = tfsalt(st);
    if (std::isnan(ts)) ts = kTicePure;
  }
  float tice = kTicePure;
  if (organic && salt) {
    tice = tfmix(tm, ts);
  } else if (organic) {
    tice = tm;
  } else if (salt) {
    tice = ts;
  }
  if (std::isnan(tice)) tice = kTicePure;
  return tice;
}

// ln a_w of the water phase: ice (ln a_w = 0) below the freezing temperature
// of the inhibited water, otherwise liquid water that holds the dissolved
// gases and the inhibitors.
float awater(State& st, int n, float t, float p, const CompVec& f) {
  const float w = st.inh.wmeoh;
  const float s = st.inh.wsalt;
  PhaseResults& ph = st.phase;

  AqVec xliq;
  for (int i = 1; i <= kMaxAq; ++i) {
    xliq(i) = 0.0f;
    ph.xaq(i) = 0.0f;
  }

  // The inhibitor case of the water phase, from the amounts it holds.
  const bool organic = orgloaded(st);
  const bool methanol = !organic && w >= kWmeohMin;
  const bool salt = s > kWsaltMin;
  const AqueousCase icase = organic    ? (salt ? AqueousCase::organicAndSalt : AqueousCase::organic)
                            : methanol ? (salt ? AqueousCase::methanolAndSalt : AqueousCase::methanol)
                                       : (salt ? AqueousCase::salt : AqueousCase::pureWater);

  ph.tice0 = kTicePure;
  switch (icase) {
    case AqueousCase::pureWater:
      ph.tfrz = kTicePure;
      break;
    case AqueousCase::salt:
      ph.tfrz = tfsalt(st);
      break;
    case AqueousCase::methanol:
      ph.tfrz = tfmeoh(w);
      break;
    case AqueousCase::methanolAndSalt: {
      // A brine without salt positions gives no number: no salt depression.
      const float tfb = tfsalt(st);
      ph.tfrz = std::isnan(tfb) ? tfmeoh(w) : tfmix(tfmeoh(w), tfb);
      break;
    }
    case AqueousCase::organic:
      ph.tfrz = tforg(orgagent(st), st.inh.worg).t;
      break;
    case AqueousCase::organicAndSalt: {
      // The rule of methanol with salt: the two depressions add.
      const float tfo = tforg(orgagent(st), st.inh.worg).t;
      const float tfb = tfsalt(st);
      ph.tfrz = std::isnan(tfb) ? tfo : tfmix(tfo, tfb);
      break;
    }
  }

  if (t < ph.tfrz) {
    return 0.0f;  // ice: a_w = 1, no dissolved gas
  }

  CompVec xg;
  gassol(st, n, t, p, f, methanol ? w : 0.0f, xg);
  const float xsolv = solventShare(xg, n);
  for (int j = 1; j <= n; ++j) ph.xaq(j) = xg(j);

  // ln a_w = ln(xw * gw) + lnjoin.
  float xw = xsolv;
  float gw = 1.0f;
  float lnjoin = 0.0f;
  if (organic) {
    // The agent's mole fraction in its salt-free solvent and gamma_w there;
    // the gases dissolve by Henry's law in pure water and dilute the
    // solvent, whose water keeps the share 1 - x2.
    const Organic g = orgagent(st);
    const float x2 = x2org(g, st.inh.worg);
    xw = xsolv * (1.0f - x2);
    gw = std::exp(lngworg(g, t, x2));
  } else if (methanol && w >= kWmeohJoin) {
    const float xm = xmeoh(w);
    const float r = xm / (1.0f - xm);
    xw = xsolv / (1.0f + r);
    xliq(1) = xw;
    xliq(2) = xw * r;
    for (int j = 1; j <= n; ++j) xliq(j + 2) = xg(j);
    gw = awmeoh(st, n, t, xliq);
  } else if (methanol) {
    // Methanol's own effect at W: the water-methanol pair.
    const float xm = xmeoh(w);
    xliq(1) = 1.0f - xm;
    xliq(2) = xm;
    xw = xliq(1);
    gw = awmeoh(st, 0, t, xliq);
    // The gases' part of ln a_w in pure water and in the 10 wt% solution,
    // mixed with the weight meohjoin.
    CompVec x0, x1;
    gassol(st, n, t, p, f, 0.0f, x0);
    gassol(st, n, t, p, f, kWmeohJoin, x1);
    const float s0 = solventShare(x0, n);
    const float s1 = solventShare(x1, n);
    const float xm1 = xmeoh(kWmeohJoin);
    xliq(1) = s1 * (1.0f - xm1);
    xliq(2) = s1 * xm1;
    for (int j = 1; j <= n; ++j) xliq(j + 2) = x1(j);
    const float g1 = awmeoh(st, n, t, xliq);
    xliq(1) = 1.0f - xm1;
    xliq(2) = xm1;
    for (int j = 1; j <= n; ++j) xliq(j + 2) = 0.0f;
    const float e1 = std::log(s1 * g1 / awmeoh(st, 0, t, xliq));
    const float lam = meohjoin(st, t, w);
    lnjoin = (1.0f - lam) * std::log(s0) + lam * e1;
  }
  if (salt) {
    gw = gw * awsalt(st, t);
  }
  return std::log(xw * gw) + lnjoin;
}

}  // namespace meldon
