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
// Debye-Hueckel coefficient A_phi of the osmotic coefficient at T (K),
// (kg/mol)^0.5; one correlation above 273.0 K, another at and below it.
float aphi(float t);

}  // namespace meldon
