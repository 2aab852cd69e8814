// Solubility of the feed gases in the water phase (Henry's law with a
// pressure correction, and a methanol correlation).
#pragma once

#include "data/state.h"

namespace meldon {

// Mole fraction x(j) dissolved in water of each feed component j = 1..n at
// T (K), P (atm), fugacity f(j) (atm), methanol weight fraction w (0 for
// water without methanol): below kWmeohJoin ln H mixes those of pure water
// and of the 10 wt% solution with the weight meohjoin. Each x(j) is at most
// 1: Henry's law knows no saturation, and a fugacity far beyond the
// solubility limit is taken as filling the phase.
void gassol(const State& st, int n, float t, float p, const CompVec& f, float w, CompVec& x);

}  // namespace meldon
