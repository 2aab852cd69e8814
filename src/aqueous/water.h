// Activity of water in the water phase that coexists with the hydrate.
#pragma once

#include "data/state.h"

namespace meldon {

// ln a_w at T (K) and P (atm) with fugacities f (atm) from the flash. Picks
// the inhibitor case (pure water, salt above 0.1 wt%, methanol from a weight
// fraction of 0.00001, MEG or ethanol (st.inh.iorg) from any amount above
// zero, or one of them with salt), sets tfrz, tice0 and the dissolved-gas
// mole fractions xaq (all zero when the water phase is ice).
//
// With methanol and salt together the activities multiply (the mixed-
// inhibitor rule): ln a_w = ln a_w of the methanol solution on a salt-free
// basis (UNIQUAC, with the dissolved gases) + ln a_w of the brine on a
// methanol-free basis (Pitzer). Both amounts are read per water: wmeoh is
// methanol/(methanol + water) by weight and wsalt the salt in 100 g of salt
// and water, that is the brine before the methanol is added, so the salt's
// molality in its water is that of the salt-only brine.
//
// MEG and ethanol take the same rule with their own water activity
// (aqueous/organic.h), worg read per water as wmeoh is: ln a_w = ln x_w +
// ln gamma_w(T, x2) + ln a_w of the brine, x2 the agent's mole fraction in
// the salt-free solvent and x_w = (1 - x2) times the share the dissolved
// gases leave, the gases dissolving by Henry's law in pure water (no
// solubility data with these agents are in the tables). The freezing
// temperature is tforg, where the salt-free solution's ln a_w meets the ice
// line, so that the liquid and ice branches meet without a step; with salt
// the two depressions add (tfmix), as with methanol.
float awater(State& st, int n, float t, float p, const CompVec& f);
// Freezing temperature (K) of water with methanol weight fraction w.
float tfmeoh(float w);
// Freezing temperature (K) of water with methanol and salt, from the
// freezing temperatures tm of the methanol solution and ts of the brine:
// the two depressions below 273.15 K add, as the sum of the two ln a_w does
// to first order in the depressions.
float tfmix(float tm, float ts);
// Ice point (K) against which the phase condition is named: 273.15 K without
// inhibitor; with the organic agent (organic) tfmeoh(wmeoh) for methanol or
// tforg(worg) for MEG and ethanol (st.inh.iorg); tfsalt with salt (273.15 K
// for a brine without salt, whose tfsalt is not a number), and with both
// tfmix of the two. Leaves the brine quantities of tfsalt in st.brine.
float icepnt(State& st, bool organic, bool salt);

}  // namespace meldon
