// Result screen tables: the phase-condition title, the composition of the
// phases at equilibrium and the fractional occupancy of the hydrate cages.
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// Writes the title that names the phases in equilibrium at T (K), with ice
// named at or below the ice point tice (K); flag 1 adds " WITH INHIBITOR(S)".
// The phases are those shownPhase (problem/phase.h) reports: a split into
// equal phases, or a single phase, is one fluid phase named by its rule
// (methane and decane alone are vapour). iphase is set to it in the state,
// and the composition table follows it.
void phasecnd(State& st, float t, float tice, int flag);
// Writes the hydrate structure line, the phase-composition table (with its
// pause) and the occupancy of the small and large cages of structure istruc.
Flow cagetab(State& st, Console& con, int istruc);
// Writes the composition of every phase at equilibrium (feed, water, fluid
// phases, water-free hydrate) and pauses. A single fluid phase takes the
// feed's composition, which is copied into xph1 or xph2 of the state.
Flow phasetab(State& st, Console& con, int istruc);

}  // namespace meldon
