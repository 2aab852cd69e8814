#include "fluid/flash.h"

#include <cmath>

#include "fluid/eos.h"
#include "fluid/fugacity.h"

namespace meldon {

namespace {

// Cap on the passes of the two-phase iteration made in a row without a range
// correction. Converging flashes need at most a few thousand such passes
// (7625 the longest seen on whole temperature-pressure grids of natural
// gases and condensates, also near their critical regions); the flashes that
// meet the cap never converge: held at L = 1 exactly, where a secant step
// through Lprev = 1 returns 1 again, or cycling a few passes long with a
// Rachford-Rice residual at the single-precision noise floor just above
// 1e-6. The cap is a multiple of 4 so that such a cycle is always left at
// the same point.
constexpr int kMaxPass = 10000;

// The feed taken as one phase, liquid or vapour: its fugacities and iphase.
void onePhase(State& st, float t, float p, const CompVec& z, int n, bool liquid, CompVec& f) {
  float v = 0.0f;
  if (liquid) {
    fugcty(st, z, n, t, p, kLiquidRoot, st.eos.ieos, f, st.fluid.phil, v);
    st.phase.iphase = 0;
  } else {
    fugcty(st, z, n, t, p, kVapourRoot, st.eos.ieos, f, st.fluid.phiv, v);
    st.phase.iphase = 1;
  }
  st.phase.vflu = v;
}

}  // namespace

void flash(State& st, float t, float p, const CompVec& z, int n, CompVec& f) {
  st.phase.iphase = 1;
  st.phase.pflu = p;
  float c = 0.0f;  // nudges of an exact two-cycle
  int k = 0;       // range corrections
  float v = 0.0f;

  if (n == 1) {
    // A pure component: liquid above the quadruple point, else liquid above
    // its vapour pressure and vapour at or below it.
    bool liquid = true;
    if (t < st.pure.tmd(1)) {
      TempTerms& tt = st.fluid.terms;
      if (!tterms(st, t, n) || tt.ipsat != 1) {
        CompVec psat;
        pvap(st, 1, t, psat);
        tt.psat = psat(1);
        tt.ipsat = 1;
      }
      liquid = p > tt.psat;
    }
    onePhase(st, t, p, z, n, liquid, f);
    return;
  }

  // Wilson's correlation for the first K-values, K_i = (Pc_i/P) w_i(T); the
  // factors w_i depend on T alone and are kept for the next flash at T.
  TempTerms& tt = st.fluid.terms;
  if (!tterms(st, t, n) || tt.iwil != 1) {
    for (int i = 1; i <= n; ++i) {
      tt.wilson(i) = std::exp(5.3727f * (1.0f + st.pure.omega(i)) * (1.0f - st.pure.tc(i) / t));
    }
    tt.iwil = 1;
  }
  CompVec kv;
  for (int i = 1; i <= n; ++i) kv(i) = st.pure.pc(i) / p * tt.wilson(i);
  CompVec& x = st.phase.xph1;
  CompVec& y = st.phase.xph2;
  float s1 = 0.0f;
  float s2 = 0.0f;
  for (int i = 1; i <= n; ++i) {
    x(i) = z(i);
    y(i) = z(i);
    s1 = s1 + z(i) * kv(i);
    s2 = s2 + z(i) / kv(i);
  }

  if (!(s1 >= 1.0f && s2 >= 1.0f)) {
    // Single phase: the feed is below its bubble point (liquid) or above its
    // dew point (vapour); a feed that sits on both within 0.001 is vapour.
    const bool liquid =
        s2 > 1.0f && s1 < 1.0f && !(std::fabs(s2 - 1.0f) <= 0.001f && std::fabs(s2 - s1) < 0.001f);
    onePhase(st, t, p, z, n, liquid, f);
    return;
  }

  // Two phases: Rachford-Rice in the liquid fraction L, Newton steps with a
  // secant fallback, K-values from the fugacity coefficients after each pass.
  // Stops when |g| < 1e-6 with 0 < L < 1; after 1001 range corrections; or
  // after kMaxPass passes in a row without a range correction.
  st.phase.iphase = 2;
  float l = 0.5f;
  CompVec fw;
  float lambda = 0.0f;  // liquid fraction that decides a single-phase end
  bool twophase = false;
  int npass = 0;  // passes since the start or the last range correction
  for (;;) {
    npass = npass + 1;
    float sx = 0.0f;
    float sy = 0.0f;
    float g = 0.0f;
    for (int i = 1; i <= n; ++i) {
      x(i) = z(i) / (l + (1.0f - l) * kv(i));
      if (x(i) < 0.0f) x(i) = 0.0f;
      y(i) = kv(i) * x(i);
      sx = sx + x(i);
      sy = sy + y(i);
      g = g + (kv(i) - 1.0f) * z(i) / (kv(i) + (1.0f - kv(i)) * l);
    }
    const bool inside = l > 0.0f && l < 1.0f;
    if (std::fabs(g) < 1.0e-6f && inside) {
      twophase = true;
      break;
    }
    if (npass >= kMaxPass) {
      // No convergence: keep the last estimate when it splits the feed,
      // else the single phase on the side where L lies.
      twophase = inside;
      lambda = l;
      if (!inside) {
        for (int i = 1; i <= n; ++i) {
          x(i) = x(i) / sx;
          y(i) = y(i) / sy;
        }
      }
      break;
    }

    for (int i = 1; i <= n; ++i) {
      x(i) = x(i) / sx;
      y(i) = y(i) / sy;
    }

    float h = 0.0f;
    float d = 0.0f;
    for (int i = 1; i <= n; ++i) {
      const float omk = 1.0f - kv(i);
      const float den = kv(i) + omk * l;
      h = h + omk * z(i) / den;
      d = d + omk * omk * z(i) / (den * den);
    }
    float lnew = l + h / d;

    FluidWork& fl = st.fluid;
    if (lnew > 0.0f && lnew < 1.0f) {
      // An exact two-cycle is broken by a growing nudge.
      if (lnew == fl.lprev) {
        c = c + 1.0f;
        lnew = fl.lprev + c / 10000.0f;
      }
      fl.lprev = l;
      fl.gprev = g;
      l = lnew;
    } else {
      if (g == fl.gprev) {
        lambda = lnew;
        break;
      }
      // Secant step through the previous pass (possibly of the previous flash).
      lnew = l - g * (fl.lprev - l) / (fl.gprev - g);
      fl.lprev = l;
      fl.gprev = g;
      l = lnew;
    }

    if (l < 0.0f || l > 1.0f) {
      if (k > 1000) {
        lambda = l;
        break;
      }
      // The first correction gives L = 1 exactly, later ones approach 0.
      l = 1.0f / std::fabs(1.0f + static_cast<float>(k) * p);
      k = k + 1;
      npass = 0;
    }

    fugcty(st, x, n, t, p, kLiquidRoot, st.eos.ieos, fw, fl.phil, v);
    fugcty(st, y, n, t, p, kVapourRoot, st.eos.ieos, fw, fl.phiv, v);
    for (int i = 1; i <= n; ++i) kv(i) = fl.phil(i) / fl.phiv(i);
  }

  if (twophase) {
    v = 0.0f;
    fugcty(st, y, n, t, p, kVapourRoot, st.eos.ieos, f, st.fluid.phiv, v);
    st.phase.vflu = v;
    return;
  }
  // Single-phase end: liquid when L has left the range at 1 or above,
  // vapour otherwise.
  onePhase(st, t, p, z, n, lambda >= 1.0f, f);
}

void pvap(const State& st, int n, float t, CompVec& psat) {
  for (int i = 1; i <= n; ++i) {
    // Riedel's vapour-pressure correlation.
    const float tr = t / st.pure.tc(i);
    const float tr2 = tr * tr;
    const float tr3 = tr2 * tr;
    const float tr6 = tr3 * tr3;
    const float psi = 36.0f / tr - 35.0f - tr6 + 42.0f * std::log(tr);
    const float lgtr = std::log10(tr);
    const float e = 7.0f * lgtr - 0.118f * psi - (4.93f * st.pure.omega(i) - 1.192f) * (0.0364f * psi - lgtr);
    psat(i) = st.pure.pc(i) * std::pow(10.0f, e);
    if (psat(i) > 50.0f) psat(i) = 50.0f;
    if (psat(i) < 1.0e-8f) psat(i) = 1.0e-4f;
  }
}

}  // namespace meldon
