// Names of the phase condition at a hydrate equilibrium: which phases
// coexist with the hydrate (H): ice (I), liquid water (Lw), vapour (V) and
// hydrocarbon liquid (Lhc).
#pragma once

#include <string>
#include <string_view>

#include "data/state.h"

namespace meldon {

// The fluid phases a result reports: iphase of the flash (0 hydrocarbon
// liquid, 1 vapour, 2 both), except that a one-component methane or decane
// feed is always reported as vapour.
int shownPhase(const State& st);
// Short label such as "Lw-H-V" or "I-H-V-Lhc" for the fluid phases iphase at
// T (K) against the ice point tice (K): ice below it, ice and liquid water
// at it exactly, liquid water above it.
std::string_view phaseLabel(int iphase, float t, float tice);
// The title of the result screen: "THREE-PHASE (Lw-H-V) EQUILIBRIUM
// CONDITION", the count of phases spelled out.
std::string phaseTitle(int iphase, float t, float tice);

}  // namespace meldon
