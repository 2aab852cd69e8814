#include "hydrate/solver.h"

#include <cmath>
#include <cstring>

#include "aqueous/ice.h"
#include "aqueous/water.h"
#include "data/constants.h"
#include "fluid/flash.h"
#include "hydrate/langmuir.h"

namespace meldon {

namespace {

// Volume change of water on freezing, cm3/mol.
constexpr float kDvFreeze = 1.598f;
// cal per cm3 atm.
constexpr float kCalPerCm3Atm = 0.024201f;

// An occupancy sum of a cage of 1 or more (a float artefact) is replaced by this.
constexpr float kSumCap = 0.8f;
// ln(1 - sum) above this for every cage of structure I or II: the structure does not form.
constexpr float kNoFormLambda = -0.001f;
// Residual at which the search has converged.
constexpr float kResTol = 0.0001f;
// A secant estimate above this (atm) restarts the search at a low pressure.
constexpr float kPmax = 10000.0f;
// Pressure increment of each restart, atm.
constexpr float kRestartStep = 0.01f;

}  // namespace

int hydng(const State& st, int s) {
  return s == 3 ? st.guest.nform : st.guest.nform - st.guest.nsh;
}

float dhterm(const State& st, float t, int s) {
  const float t0 = st.phase.tice0;
  const float tf = st.phase.tfrz;

  // Ice is the reference phase up to the freezing point; above it the heat
  // of fusion turns delta h0 into the difference to liquid water.
  float dh = kHydStructure[s - 1].dh0;
  if (t > tf) dh = dh - kHfus;

  const float dinv = 1.0f / t - 1.0f / t0;
  const float t1 = -dh * dinv;
  if (t < tf) return t1;

  // Heat-capacity terms of the integral of dh(T')/T'^2 from T0 to T.
  return addcp(t1, t, t0);
}

float dvterm(const State& st, float t, float p, int s) {
  // Below the freezing point the lattice is compared with ice; at and above
  // it with liquid water, as the water activity does.
  float dv = kHydStructure[s - 1].dv0;
  if (!(t < st.phase.tfrz)) dv = dv + kDvFreeze;
  return dv * p * kCalPerCm3Atm / t;
}

void hydcmp(const State& st, int s, CompVec& y) {
  const HydStructure& hs = kHydStructure[s - 1];
  const int ng = hydng(st, s);
  for (int j = 1; j <= kMaxComp; ++j) y(j) = 0.0f;

  CompVec w;
  float total = 0.0f;
  for (int j = 1; j <= ng; ++j) {
    float wj = 0.0f;
    for (int i = 0; i < hs.nslot; ++i) {
      wj = wj + static_cast<float>(hs.nu[i]) * st.phase.theta(hs.slot[i], j);
    }
    w(j) = wj;
    total = total + wj;
  }
  // An empty hydrate has no composition: leave the zeros.
  if (!(total > 0.0f)) return;
  for (int j = 1; j <= ng; ++j) y(j) = w(j) / total;
}

HydResidual hydres(State& st, float t, float p, int n, const CompVec& z, int s) {
  const HydStructure& hs = kHydStructure[s - 1];
  const int ng = hydng(st, s);
  HydResidual res;

  flash(st, t, p, z, n, st.hyd.fug);

  // Langmuir occupancies of each cage and lambda = ln(1 - total occupancy).
  float lambda[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < hs.nslot; ++i) {
    const int m = hs.slot[i];
    for (int j = 1; j <= kMaxComp; ++j) st.phase.theta(m, j) = 0.0f;
    float cf = 0.0f;
    for (int j = 1; j <= ng; ++j) cf = cf + st.hyd.clang(m, j) * st.hyd.fug(j);
    const float denom = 1.0f + cf;
    float sum = 0.0f;
    for (int j = 1; j <= ng; ++j) {
      st.phase.theta(m, j) = st.hyd.clang(m, j) * st.hyd.fug(j) / denom;
      sum = sum + st.phase.theta(m, j);
    }
    if (sum >= 1.0f) sum = kSumCap;
    lambda[i] = std::log(1.0f - sum);
  }

  // Structures I and II: with both cages practically empty the structure
  // does not form.
  if (s != 3 && lambda[0] > kNoFormLambda && lambda[1] > kNoFormLambda) {
    res.noform = 1;
    return res;
  }

  float nulam = 0.0f;
  for (int i = 0; i < hs.nslot; ++i) nulam = nulam + static_cast<float>(hs.nu[i]) * lambda[i];
  res.dmuh = -nulam / static_cast<float>(hs.nwcell);

  // awater sets tfrz and tice0, which the two reference terms read.
  const float lnaw = awater(st, n, t, p, st.hyd.fug);
  const float ih = dhterm(st, t, s);
  const float iv = dvterm(st, t, p, s);
  res.dmul = (hs.dmu0 / kTicePure - ih + iv - kRgasSolver * lnaw) / kRgasSolver;
  return res;
}

SearchStep secstp(SecantSearch& sr, float pk, float fk, float pstep, float& pnext) {
  float pnew;
  if (sr.k == 1) {
    // Fixed first step, upward while the hydrate is not yet stable
    // (F > 0 exactly when dmu_L/RT > dmu_H/RT).
    pnew = fk > 0.0f ? pk + pstep : pk - pstep;
  } else {
    pnew = pk - (pk - sr.pprev) * fk / (fk - sr.fprev);
    if (pnew < 0.0f || std::isnan(pnew)) pnew = (pk + sr.pprev) / 2.0f;
  }
  sr.pprev = pk;
  sr.fprev = fk;

  if (std::fabs(fk) < kResTol) {
    pnext = pk;
    return SearchStep::converged;
  }
  if (sr.k > kSecantMaxIter) {
    pnext = pnew;
    return SearchStep::limit;
  }
  // An estimate beyond any hydrate pressure (or infinite): start again low.
  if (pnew > kPmax) {
    sr.restarts += 2;
    pnew = static_cast<float>(sr.restarts) * kRestartStep;
  }
  sr.k += 1;
  pnext = pnew;
  return SearchStep::next;
}

namespace {

// What the next evaluation of a search starts from: the trial pressure, the
// secant's previous point and restart counter, and what the flash and the
// cubic carry from call to call. Everything else an evaluation reads is
// fixed for the search or written by the evaluation before it is read.
struct SearchState {
  float pnext = 0.0f;
  float pprev = 0.0f;
  float fprev = 0.0f;
  int restarts = 0;
  float lprev = 0.0f;
  float gprev = 0.0f;
  CompVec phil, phiv;
  double nrepl = 0.0;
};

SearchState searchState(const State& st, const SecantSearch& sr, float pnext, int n) {
  SearchState ss;
  ss.pnext = pnext;
  ss.pprev = sr.pprev;
  ss.fprev = sr.fprev;
  ss.restarts = sr.restarts;
  ss.lprev = st.fluid.lprev;
  ss.gprev = st.fluid.gprev;
  for (int i = 1; i <= n; ++i) {
    ss.phil(i) = st.fluid.phil(i);
    ss.phiv(i) = st.fluid.phiv(i);
  }
  ss.nrepl = st.fluid.nrepl;
  return ss;
}

template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Equal bit for bit (positions 1..n of the coefficient arrays).
bool sameState(const SearchState& a, const SearchState& b, int n) {
  if (!(sameBits(a.pnext, b.pnext) && sameBits(a.pprev, b.pprev) && sameBits(a.fprev, b.fprev) &&
        a.restarts == b.restarts && sameBits(a.lprev, b.lprev) && sameBits(a.gprev, b.gprev) &&
        sameBits(a.nrepl, b.nrepl))) {
    return false;
  }
  for (int i = 1; i <= n; ++i) {
    if (!sameBits(a.phil(i), b.phil(i)) || !sameBits(a.phiv(i), b.phiv(i))) return false;
  }
  return true;
}

}  // namespace

void hydprs(State& st, float t, float& p, int n, const CompVec& z, int s) {
  const HydStructure& hs = kHydStructure[s - 1];

  st.pred.noconv(s) = 0;
  st.hyd.atlimit(s) = 0;
  // The Langmuir constants depend on temperature alone: computed once per
  // temperature, shared by the searches of the structures.
  langmc(st, t, hydng(st, s));

  SecantSearch sr;
  float pk = 2.0f * hs.pstep;
  SearchState last;
  bool haveLast = false;
  for (;;) {
    const unsigned long nput = st.scr.nput;
    const HydResidual res = hydres(st, t, pk, n, z, s);
    if (res.noform != 0) {
      st.pred.noconv(s) = 1;
      p = pk;
      return;
    }
    float pnext = 0.0f;
    const SearchStep step = secstp(sr, pk, res.dmul - res.dmuh, hs.pstep, pnext);
    if (step != SearchStep::next) {
      if (step == SearchStep::limit) {
        st.pred.noconv(s) = 1;
        st.hyd.atlimit(s) = 1;
      }
      p = pnext;
      return;
    }
    // An evaluation that wrote nothing and left everything the next one
    // starts from as the previous evaluation left it, bit for bit, is a
    // fixed point: every evaluation up to the cap repeats it exactly (the
    // same pressure, the same results, the same state). The search then
    // ends as the cap ends it, with the unevaluated estimate pnext.
    const SearchState now = searchState(st, sr, pnext, n);
    if (haveLast && st.scr.nput == nput && sameState(now, last, n)) {
      st.pred.noconv(s) = 1;
      st.hyd.atlimit(s) = 1;
      p = pnext;
      return;
    }
    last = now;
    haveLast = true;
    pk = pnext;
  }
}

}  // namespace meldon
