#include "problem/phase.h"

#include <algorithm>
#include <cmath>

#include "data/tables.h"
#include "fluid/stability.h"

namespace meldon {
namespace {

// Rows: the fluid phases liquid (Lhc), vapour (V), both; columns: above, at
// and below the ice point.
constexpr PhaseCondition kConditions[3][3] = {
    {PhaseCondition::LwHLhc, PhaseCondition::ILwHLhc, PhaseCondition::IHLhc},
    {PhaseCondition::LwHV, PhaseCondition::ILwHV, PhaseCondition::IHV},
    {PhaseCondition::LwHVLhc, PhaseCondition::ILwHVLhc, PhaseCondition::IHVLhc},
};

// Critical compressibility factor of the Peng-Robinson equation.
constexpr float kZcPr = 0.3074f;

// Critical molar volume of the equation of state ieos as a multiple of its
// co-volume: vc = Zc R Tc/Pc and b = Omega_b R Tc/Pc give vc/b = Zc/Omega_b:
// SRK Zc = 1/3, Omega_b = 0.08664 (3.847); PR Zc = 0.3074, Omega_b =
// 0.898 * 0.08664 (3.951).
float criticalVolumeRatio(int ieos) {
  return ieos == 2 ? kZcPr / (kPrBFactor * kOmegaBSrk) : 1.0f / (3.0f * kOmegaBSrk);
}

// Whether two phases x and y of n components differ in some mole fraction
// by more than kSamePhaseTol.
bool distinct(const CompVec& x, const CompVec& y, int n) {
  for (int i = 1; i <= n; ++i) {
    if (!(std::fabs(x(i) - y(i)) <= kSamePhaseTol)) return true;
  }
  return false;
}

}  // namespace

float pseudoCriticalT(const State& st) {
  float tpc = 0.0f;
  for (int i = 1; i <= st.feed.ncomp; ++i) tpc = tpc + st.feed.zfeed(i) * st.pure.tc(i);
  return tpc;
}

int onePhaseName(const State& st, float t) {
  const int flashed = st.phase.iphase == 0 ? 0 : 1;
  if (st.feed.ncomp == 1 && (st.feed.icode(1) == 1 || st.feed.icode(1) == 15)) return 1;
  if (t > pseudoCriticalT(st)) return 1;
  if (st.feed.ncomp == 1 || !(st.phase.vflu > 0.0f)) return flashed;
  float b = 0.0f;
  for (int i = 1; i <= st.feed.ncomp; ++i) {
    b = b + st.feed.zfeed(i) * (st.eos.ieos == 2 ? st.eos.bpr(i) : st.eos.bsrk(i));
  }
  return st.phase.vflu < criticalVolumeRatio(st.eos.ieos) * b ? 0 : 1;
}

ShownPhases shownPhases(const State& st, float t) {
  ShownPhases r;
  const int n = st.feed.ncomp;
  if (n > 1 && st.phase.iphase == 2) {
    if (distinct(st.phase.xph1, st.phase.xph2, n)) {
      r.fluids = FluidPhases::vapourAndLiquid;
      return r;
    }
    // Equal phases: is the fluid stable? On a copy, silent: the test must
    // leave the state of the run as it was.
    State work = st;
    work.scr = Screen{};
    float beta = 0.0f;
    if (tpdsplit(work, t, st.phase.pflu, st.feed.zfeed, n, r.x, r.y, beta) && distinct(r.x, r.y, n)) {
      r.fluids = FluidPhases::vapourAndLiquid;
      r.resplit = true;
      return r;
    }
  }
  r.fluids = fluidPhasesOf(onePhaseName(st, t));
  return r;
}

FluidPhases shownPhase(const State& st, float t) {
  return shownPhases(st, t).fluids;
}

PhaseCondition phaseCondition(FluidPhases fluids, float t, float tice) {
  const int row = static_cast<int>(fluids);
  // Only exact equality counts as the ice point itself.
  const int col = t > tice ? 0 : (t == tice ? 1 : 2);
  return kConditions[row][col];
}

std::string phaseTitle(PhaseCondition c) {
  static constexpr std::string_view kCount[] = {"THREE", "FOUR", "FIVE"};
  const std::string_view label = code(c);
  const auto phases = std::count(label.begin(), label.end(), '-') + 1;
  return std::string(kCount[phases - 3]) + "-PHASE (" + std::string(label) + ") EQUILIBRIUM CONDITION";
}

}  // namespace meldon
