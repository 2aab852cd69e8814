#include "hydrate/langmuir.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace meldon {

namespace {

// 4 pi.
constexpr float kFourPi = 12.566371f;
// Boltzmann's constant, angstrom^3 atm/K.
constexpr float kBoltz = 136.24f;

// Integrand below this is taken as vanished (march cut-off).
constexpr float kCutoff = 1e-8f;
// Relative change between two halvings that counts as converged.
constexpr float kSimpTol = 1e-4f;
// Intervals at which an unconverged refinement gives up.
constexpr int kSimpMaxIntervals = 1000;

// The line a failed integration writes.
constexpr const char* kLangmrFailed = " Error in Calculation";

}  // namespace

int langmr(State& st, float t, int ng) {
  st.hyd.lterms.ok = 0;
  for (int j = 1; j <= kMaxComp; ++j) {
    for (int m = 1; m <= kMaxSlot; ++m) st.hyd.clang(m, j) = 0.0f;
  }
  for (int m = 1; m <= kMaxSlot; ++m) st.hyd.ncap(m) = 0;
  for (int j = 1; j <= ng; ++j) {
    const int cls = st.guest.mlft(j);
    if (cls < 1 || cls > 5) continue;
    const GuestSlots& gs = kGuestSlots[cls];
    for (int i = 0; i < gs.nslot; ++i) {
      const int m = gs.slot[i];
      if (m > st.hyd.slotmax) break;  // the slots come in increasing order
      int ierr = 0;
      bool capped = false;
      const float c = langm1(st, j, m, t, ierr, &capped);
      if (ierr != 0) {
        line(st.scr, kLangmrFailed);
        return 1;
      }
      st.hyd.clang(m, j) = c;
      if (capped) st.hyd.ncap(m) += 1;
    }
  }
  return 0;
}

void langmc(State& st, float t, int ng) {
  LangTerms& lt = st.hyd.lterms;
  // The temperature is compared bit for bit.
  bool same = lt.ok == 1 && std::bit_cast<std::uint32_t>(lt.t) == std::bit_cast<std::uint32_t>(t) &&
              lt.ng == ng && lt.slotmax == st.hyd.slotmax;
  for (int j = 1; same && j <= ng; ++j) same = lt.icode(j) == st.feed.icode(j);
  if (same) {
    if (lt.ierr != 0) line(st.scr, kLangmrFailed);
    return;
  }
  const int ierr = langmr(st, t, ng);
  lt.ok = 1;
  lt.t = t;
  lt.ng = ng;
  for (int j = 1; j <= ng; ++j) lt.icode(j) = st.feed.icode(j);
  lt.ierr = ierr;
  lt.slotmax = st.hyd.slotmax;
}

float langm1(State& st, int j, int m, float t, int& ierr, bool* capped) {
  const float sig = st.guest.sigma(j);
  const float eps = st.guest.epsilon(j);
  const float a = st.guest.acore(j);
  const float z = static_cast<float>(kCageSlot[m - 1].z);
  const float r = kCageSlot[m - 1].r;

  // (sigma/R)^6 as a product of floats.
  const float sr = sig / r;
  const float s6 = sr * sr * sr * sr * sr * sr;
  st.hyd.alpha = a / r;
  st.hyd.k1 = 2.0f * z * eps * s6 / t;
  st.hyd.k2 = st.hyd.k1 * s6;

  int jerr = 0;
  bool cap = false;
  const float integral = simpsn(st, cellw, jerr, cap);
  if (capped != nullptr) *capped = cap;
  if (jerr != 0) {
    ierr = 1;
    return 0.0f;
  }
  return kFourPi * r * r * r * integral / (kBoltz * t);
}

float simpsn(const State& st, Integrand f, int& ierr) {
  bool capped = false;
  return simpsn(st, f, ierr, capped);
}

float simpsn(const State& st, Integrand f, int& ierr, bool& capped) {
  capped = false;
  float h = 0.01f;
  float x = 0.0f;
  int n = 0;
  float even = 0.0f;  // even points, f(0) counted as 0
  float odd = 0.0f;
  float e = 0.0f;

  // March outward two intervals at a time until the integrand has vanished;
  // the cut-off b is the last even point.
  for (;;) {
    n += 2;
    x = x + h;
    odd = odd + f(st, x);
    x = x + h;
    e = f(st, x);
    even = even + e;
    if (std::fabs(e) <= kCutoff) break;
    if (x > 1.0f) {
      ierr = 1;
      return 0.0f;
    }
  }

  // a = f(0) + 2 (all interior points) + f(b).
  float a = 2.0f * even - e + 2.0f * odd;
  float sum = h / 3.0f * (a + 2.0f * odd);

  // Halve the step: the old points keep their weight 2 in a, the new
  // midpoints enter with weight 4.
  for (;;) {
    const float sumOld = sum;
    const float hOld = h;
    h = h / 2.0f;
    odd = 0.0f;
    x = h;
    for (int i = 1; i <= n; ++i) {
      odd = odd + f(st, x);
      x = x + hOld;
    }
    n = 2 * n;
    odd = 2.0f * odd;
    a = a + odd;
    sum = h / 3.0f * (a + odd);

    if (std::fabs(2.0f * (sum - sumOld) / (sumOld + sum)) <= kSimpTol) {
      if (sum >= kSimpOverflow) {
        sum = kSimpHuge;
        capped = true;
      }
      return sum;
    }
    if (n >= kSimpMaxIntervals) {
      ierr = 1;
      return 0.0f;
    }
  }
}

float cellw(const State& st, float x) {
  const float alpha = st.hyd.alpha;
  const float u = 1.0f - x - alpha;
  const float v = 1.0f + x - alpha;
  // delta_N = (u^-N - v^-N)/N. The negative powers are float products of
  // the reciprocal (u^-4 = ((1/u)^2)^2, u^-5 = u^-4/u, u^-10 = (u^-5)^2,
  // u^-11 = u^-10/u): as accurate here as powf and several times faster.
  const float ui = 1.0f / u;
  const float vi = 1.0f / v;
  const float ui2 = ui * ui;
  const float vi2 = vi * vi;
  const float ui4 = ui2 * ui2;
  const float vi4 = vi2 * vi2;
  const float ui5 = ui4 * ui;
  const float vi5 = vi4 * vi;
  const float ui10 = ui5 * ui5;
  const float vi10 = vi5 * vi5;
  const float ui11 = ui10 * ui;
  const float vi11 = vi10 * vi;
  const float d4 = (ui4 - vi4) / 4.0f;
  const float d5 = (ui5 - vi5) / 5.0f;
  const float d10 = (ui10 - vi10) / 10.0f;
  const float d11 = (ui11 - vi11) / 11.0f;
  // Potential energy over kT: repulsion (12-power) less attraction (6-power).
  const float w = (st.hyd.k2 * (d10 + alpha * d11) - st.hyd.k1 * (d4 + alpha * d5)) / x;
  return x * x * std::exp(-w);
}

}  // namespace meldon
