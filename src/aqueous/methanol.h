// Activity coefficient of water with methanol (UNIQUAC) and with methanol
// and salt (UNIQUAC with ion-interaction and Debye-Hueckel terms).
#pragma once

#include "data/state.h"

namespace meldon {

// gamma_w for x(1) water, x(2) methanol, x(j+2) feed component j, j = 1..n.
float awmeoh(const State& st, int n, float t, const AqVec& x);
// gamma_w for x(1..4): water, methanol, cation, anion; reads ionstr.
float awmslt(const State& st, float t, const AqVec& x);
// Moles of each ion per mole of water of the first salt of the brine.
float saltmw(const State& st);

}  // namespace meldon
