// Names of the phase condition at a hydrate equilibrium: which phases
// coexist with the hydrate (H): ice (I), liquid water (Lw), vapour (V) and
// hydrocarbon liquid (Lhc).
#pragma once

#include <string>
#include <string_view>

#include "data/state.h"
#include "problem/codes.h"

namespace meldon {

// Two hydrocarbon phases of a converged flash whose mole fractions all
// agree within this are one phase. The flash stops on the Rachford-Rice
// residual alone (|g| < 1e-6), which bounds only a weighted sum of K - 1:
// where the feed is one phase, its iteration collapses towards x = y and
// can stop with K-values that still straddle 1, the phases differing by up
// to about 0.007 in a mole fraction at the hydrate points of natural gases,
// condensates and CO2-rich gases (up to 40 wt% methanol). Genuine splits
// there differ by 0.07 or more, even a few tenths of a kelvin from a
// critical point; 0.02 lies between the two on a logarithmic scale. Phases
// closer than that would differ in density by about 1 % and could not be
// told apart; the hydrate sees only the fugacities, which do not change.
inline constexpr float kSamePhaseTol = 0.02f;

// The fluid phases beside the water phase and the hydrate; the values are
// the calculation's phase numbers (st.phase.iphase).
enum class FluidPhases { liquid = 0, vapour = 1, vapourAndLiquid = 2 };
// The fluid phases of the calculation's phase number (0, 1, 2; both for
// another).
constexpr FluidPhases fluidPhasesOf(int iphase) {
  return iphase == 0 ? FluidPhases::liquid : iphase == 1 ? FluidPhases::vapour : FluidPhases::vapourAndLiquid;
}

// Pseudo-critical temperature of the feed by Kay's rule, sum z_i Tc_i, K
// (the critical temperature of a one-component feed).
float pseudoCriticalT(const State& st);

// The fluid phases a result reports, with their compositions where they
// differ from the flash's.
struct ShownPhases {
  FluidPhases fluids = FluidPhases::vapour;
  bool resplit = false;  // the flash stopped at two equal phases of a fluid
                         // that splits: x and y hold its split
  CompVec x, y;          // liquid and vapour of that split
};
// Two phases when the flash split a mixture into phases that differ by more
// than kSamePhaseTol in some mole fraction. Where its two phases are equal,
// the flash stopped at the trivial solution of its iteration: the fluid is
// one phase when it is stable (Michelsen's tangent-plane test at the last
// flash's T and P, tpdsplit), and two phases where it splits (the flash
// missed the split, which tpdsplit then gives). Otherwise the one fluid
// phase (from the flash's single-phase decision, or of a stable fluid) as
// onePhaseName names it. Reads the flash results in st.phase; t is the
// temperature of the flash, K.
ShownPhases shownPhases(const State& st, float t);
// The fluids of shownPhases.
FluidPhases shownPhase(const State& st, float t);
// The name of the one fluid phase at t (K), 0 liquid or 1 vapour:
// - methane and decane alone: the vapour, whatever the flash found;
// - above the feed's pseudo-critical temperature: the gas, whatever its
//   density. No pressure condenses a liquid above the critical temperature,
//   and a dense gas is still the gas (a lean natural gas at 300 bar, pure
//   nitrogen above the capped vapour pressure of the flash);
// - at or below it, a one-component feed as the flash found it (liquid
//   above its vapour pressure or upper quadruple point); a mixture by its
//   density: the liquid when the molar volume vflu lies below the critical
//   volume of the equation of state (Zc/Omega_b times the feed's
//   co-volume b: 3.847 b for SRK), else the vapour, as the liquid and the
//   vapour of a fluid below its critical temperature lie on either side of
//   its critical density. Without a volume (the equation of state failed),
//   as the flash decided.
int onePhaseName(const State& st, float t);
// The phase condition of the fluid phases at T (K) against the ice point
// tice (K): ice below it, ice and liquid water at it exactly, liquid water
// above it. Its code is its label, "Lw-H-V" or "I-H-V-Lhc".
PhaseCondition phaseCondition(FluidPhases fluids, float t, float tice);
// The title of the result screen: "THREE-PHASE (Lw-H-V) EQUILIBRIUM
// CONDITION", the count of phases spelled out.
std::string phaseTitle(PhaseCondition c);

}  // namespace meldon
