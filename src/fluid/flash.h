// Isothermal flash of the water-free feed (Rachford-Rice with fugacity
// K-values) and the vapour pressure of the pure components (Riedel).
#pragma once

#include "data/state.h"

namespace meldon {

// Splits feed z(1..n) at T (K) and P (atm) into hydrocarbon liquid and
// vapour, or decides on a single phase. Returns in f the fugacity (atm) of
// every component in the fluid phase the hydrate sees: the vapour when two
// phases coexist, else the single phase. Writes iphase, xph1, xph2, vflu
// (the molar volume of the phase whose fugacities f are) and pflu (p).
// The temperature factors of Wilson's
// K-values and a pure component's vapour pressure are kept for the next
// flash at the same T (st.fluid.terms).
void flash(State& st, float t, float p, const CompVec& z, int n, CompVec& f);
// Vapour pressure (atm) of components 1..n at T (K).
void pvap(const State& st, int n, float t, CompVec& psat);

}  // namespace meldon
