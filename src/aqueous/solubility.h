// Solubility of the feed gases in the water phase (Henry's law with a
// pressure correction, and a methanol correlation).
#pragma once

#include "data/state.h"

namespace meldon {

// Mole fraction x(j) dissolved in water of each feed component j = 1..n at
// T (K), P (atm), fugacity f(j) (atm), methanol weight fraction w.
void gassol(const State& st, int n, float t, float p, const CompVec& f, float w, CompVec& x);

}  // namespace meldon
