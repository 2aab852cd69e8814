#include "fluid/stability.h"

#include <cmath>

#include "fluid/eos.h"
#include "fluid/fugacity.h"

namespace meldon {

namespace {

// A stationary point with sum W above 1 + kTpdTol (a tangent-plane distance
// below -kTpdTol) lowers the Gibbs energy. Single-precision sums of W carry
// about 1e-6; splits near the hydrate curve reach 1e-2 and more.
constexpr float kTpdTol = 1.0e-4f;
// Passes of the successive substitution of one trial, and of the flash.
constexpr int kTpdMaxIter = 300;
constexpr int kSplitMaxIter = 500;
// Convergence of ln W and of ln K.
constexpr float kLnTol = 1.0e-5f;
// A trial whose composition lies this close to the feed (sum of absolute
// differences) has run into the trivial solution.
constexpr float kTrivialTol = 1.0e-3f;

// ln phi(1..n) of composition w on the root with the lower Gibbs energy,
// sum w_i ln phi_i; false when the equation of state failed on both roots.
bool lnphiStable(State& st, const CompVec& w, int n, float t, float p, CompVec& lnphi) {
  CompVec f, phiv, phil;
  float vv = 0.0f, vl = 0.0f;
  fugcty(st, w, n, t, p, kVapourRoot, st.eos.ieos, f, phiv, vv);
  fugcty(st, w, n, t, p, kLiquidRoot, st.eos.ieos, f, phil, vl);
  float gv = 0.0f, gl = 0.0f;
  for (int i = 1; i <= n; ++i) {
    gv = gv + w(i) * std::log(phiv(i));
    gl = gl + w(i) * std::log(phil(i));
  }
  const bool okv = vv > 0.0f && std::isfinite(gv);
  const bool okl = vl > 0.0f && std::isfinite(gl);
  if (!okv && !okl) return false;
  const bool liquid = okl && (!okv || gl < gv);
  for (int i = 1; i <= n; ++i) lnphi(i) = std::log(liquid ? phil(i) : phiv(i));
  return true;
}

// Vapour fraction beta of the Rachford-Rice equation sum z_i (K_i - 1)/(1 +
// beta (K_i - 1)) = 0 by bisection between its poles; -1 when every K lies
// on one side of 1.
float rachfordRice(const CompVec& z, const CompVec& k, int n) {
  float kmin = k(1), kmax = k(1);
  for (int i = 2; i <= n; ++i) {
    kmin = std::fmin(kmin, k(i));
    kmax = std::fmax(kmax, k(i));
  }
  if (!(kmax > 1.0f && kmin < 1.0f)) return -1.0f;
  float lo = 1.0f / (1.0f - kmax);
  float hi = 1.0f / (1.0f - kmin);
  for (int it = 0; it < 100; ++it) {
    const float b = 0.5f * (lo + hi);
    if (!(b > lo && b < hi)) break;
    float g = 0.0f;
    for (int i = 1; i <= n; ++i) g = g + z(i) * (k(i) - 1.0f) / (1.0f + b * (k(i) - 1.0f));
    if (g > 0.0f) {
      lo = b;
    } else {
      hi = b;
    }
  }
  return 0.5f * (lo + hi);
}

}  // namespace

bool tpdsplit(State& st, float t, float p, const CompVec& z, int n, CompVec& x, CompVec& y, float& beta) {
  CompVec lnz;
  if (!lnphiStable(st, z, n, t, p, lnz)) return false;
  CompVec d;
  for (int i = 1; i <= n; ++i) d(i) = z(i) > 0.0f ? std::log(z(i)) + lnz(i) : 0.0f;

  // Trials from Wilson's K-values: vapour-like w = z K, liquid-like w = z/K.
  bool unstable = false;
  CompVec wfound;  // W of the stationary point, not normalised
  bool vapourTrial = false;
  for (int trial = 0; trial < 2 && !unstable; ++trial) {
    CompVec bigw;
    for (int i = 1; i <= n; ++i) {
      const float kw =
          st.pure.pc(i) / p * std::exp(5.3727f * (1.0f + st.pure.omega(i)) * (1.0f - st.pure.tc(i) / t));
      bigw(i) = trial == 0 ? z(i) * kw : z(i) / kw;
    }
    float sum = 0.0f;
    CompVec w;
    for (int it = 0; it < kTpdMaxIter; ++it) {
      sum = 0.0f;
      for (int i = 1; i <= n; ++i) sum = sum + bigw(i);
      if (!(sum > 0.0f) || !std::isfinite(sum)) break;
      for (int i = 1; i <= n; ++i) w(i) = bigw(i) / sum;
      CompVec lnw;
      if (!lnphiStable(st, w, n, t, p, lnw)) break;
      float change = 0.0f;
      for (int i = 1; i <= n; ++i) {
        if (!(z(i) > 0.0f)) continue;
        const float next = std::exp(d(i) - lnw(i));
        change = std::fmax(change, std::fabs(std::log(next / bigw(i))));
        bigw(i) = next;
      }
      if (change < kLnTol) break;
    }
    float dist = 0.0f;
    for (int i = 1; i <= n; ++i) dist = dist + std::fabs(w(i) - z(i));
    sum = 0.0f;
    for (int i = 1; i <= n; ++i) sum = sum + bigw(i);
    if (dist > kTrivialTol && sum > 1.0f + kTpdTol) {
      unstable = true;
      wfound = bigw;
      vapourTrial = trial == 0;
    }
  }
  if (!unstable) return false;

  // The split, by successive substitution from the stationary point: there
  // W_i = z_i phi_i(z)/phi_i(w), so that K_i = phi_L/phi_V is z_i/W_i from
  // a liquid-like trial and W_i/z_i from a vapour-like one.
  CompVec k;
  for (int i = 1; i <= n; ++i) {
    const float wi = std::fmax(wfound(i), 1.0e-30f);
    const float zi = std::fmax(z(i), 1.0e-30f);
    k(i) = vapourTrial ? wi / zi : zi / wi;
  }
  for (int it = 0; it < kSplitMaxIter; ++it) {
    beta = rachfordRice(z, k, n);
    if (!(beta > 0.0f && beta < 1.0f)) return false;
    float sx = 0.0f, sy = 0.0f;
    for (int i = 1; i <= n; ++i) {
      x(i) = z(i) / (1.0f + beta * (k(i) - 1.0f));
      y(i) = k(i) * x(i);
      sx = sx + x(i);
      sy = sy + y(i);
    }
    for (int i = 1; i <= n; ++i) {
      x(i) = x(i) / sx;
      y(i) = y(i) / sy;
    }
    CompVec f, phil, phiv;
    float vl = 0.0f, vv = 0.0f;
    fugcty(st, x, n, t, p, kLiquidRoot, st.eos.ieos, f, phil, vl);
    fugcty(st, y, n, t, p, kVapourRoot, st.eos.ieos, f, phiv, vv);
    if (!(vl > 0.0f) || !(vv > 0.0f)) return false;
    float change = 0.0f;
    for (int i = 1; i <= n; ++i) {
      const float next = phil(i) / phiv(i);
      change = std::fmax(change, std::fabs(std::log(next / k(i))));
      k(i) = next;
    }
    if (change < kLnTol) return true;
  }
  // No convergence within the cap: the last split stands if it is one.
  return beta > 0.0f && beta < 1.0f;
}

}  // namespace meldon
