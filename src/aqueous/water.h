// Activity of water in the water phase that coexists with the hydrate.
#pragma once

#include "data/state.h"

namespace meldon {

// ln a_w at T (K) and P (atm) with fugacities f (atm) from the flash. Picks
// the inhibitor case, sets inhcase, tfrz, tice0 and the dissolved-gas mole
// fractions xaq (all zero when the water phase is ice).
float awater(State& st, int n, float t, float p, const CompVec& f);
// Freezing temperature (K) of water with methanol weight fraction w.
float tfmeoh(float w);

}  // namespace meldon
