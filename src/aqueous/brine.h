// Brine model: freezing temperature and activity of water of a salt
// solution (Pitzer osmotic coefficient), single salts and mixtures.
#pragma once

#include "data/state.h"

namespace meldon {

// Freezing temperature (K) of the brine of wsalt weight percent; leaves sxw,
// smolal, sioni, ionstr and smeq in st.brine. Not a number for a salt-free brine.
float tfsalt(State& st);
// Activity of water of the brine at T (K), from the last tfsalt.
float awsalt(const State& st, float t);

}  // namespace meldon
