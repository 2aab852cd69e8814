// Fugacity coefficients and fugacities of the components of one fluid phase
// from the cubic equation of state chosen by ieos (1 SRK, 2 PR).
#pragma once

#include "data/state.h"

namespace meldon {

// Fugacity coefficients phi(1..n) and fugacities f(1..n) (atm) of a phase of
// composition x(1..n) at T (K) and P (atm), with the vapour (iroot 0) or
// liquid root; v receives the molar volume (L/mol) when the equation of state
// succeeds. On a failure of the equation of state, or a zero co-volume term,
// a message is written to the screen and phi and f keep their values.
void fugcty(State& st, const CompVec& x, int n, float t, float p, int iroot, int ieos, CompVec& f,
            CompVec& phi, float& v);

}  // namespace meldon
