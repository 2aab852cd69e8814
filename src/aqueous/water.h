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
// Ice point (K) against which the phase condition is named: 273.15 K without
// inhibitor, tfmeoh(wmeoh) with methanol, tfsalt with salt (273.15 K for a
// brine without salt, whose tfsalt is not a number), and with both the two
// depressions added. Leaves the brine quantities of tfsalt in st.brine.
float icepnt(State& st, bool methanol, bool salt);

}  // namespace meldon
