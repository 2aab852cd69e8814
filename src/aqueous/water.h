// Activity of water in the water phase that coexists with the hydrate.
#pragma once

#include "data/state.h"

namespace meldon {

// ln a_w at T (K) and P (atm) with fugacities f (atm) from the flash. Picks
// the inhibitor case (pure water, salt above 0.1 wt%, methanol from a weight
// fraction of 0.00001, or both), sets tfrz, tice0 and the dissolved-gas mole
// fractions xaq (all zero when the water phase is ice).
//
// With methanol and salt together the activities multiply (the mixed-
// inhibitor rule): ln a_w = ln a_w of the methanol solution on a salt-free
// basis (UNIQUAC, with the dissolved gases) + ln a_w of the brine on a
// methanol-free basis (Pitzer). Both amounts are read per water: wmeoh is
// methanol/(methanol + water) by weight and wsalt the salt in 100 g of salt
// and water, that is the brine before the methanol is added, so the salt's
// molality in its water is that of the salt-only brine.
float awater(State& st, int n, float t, float p, const CompVec& f);
// Freezing temperature (K) of water with methanol weight fraction w.
float tfmeoh(float w);
// Freezing temperature (K) of water with methanol and salt, from the
// freezing temperatures tm of the methanol solution and ts of the brine:
// the two depressions below 273.15 K add, as the sum of the two ln a_w does
// to first order in the depressions.
float tfmix(float tm, float ts);
// Ice point (K) against which the phase condition is named: 273.15 K without
// inhibitor, tfmeoh(wmeoh) with methanol, tfsalt with salt (273.15 K for a
// brine without salt, whose tfsalt is not a number), and with both tfmix of
// the two. Leaves the brine quantities of tfsalt in st.brine.
float icepnt(State& st, bool methanol, bool salt);

}  // namespace meldon
