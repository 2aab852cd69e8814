// Langmuir constants from the smoothed Kihara cell potential, by Simpson
// integration over the cage.
#pragma once

#include "data/state.h"

namespace meldon {

// Cage slots of the three structures: coordination number and radius (A).
// Fills st.hyd.clang(m, j) for guests j = 1..ng at T (K).
void langmr(State& st, float t, int ng);

}  // namespace meldon
