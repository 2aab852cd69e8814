// Loaders that copy the constant tables into the program state for the
// current feed (substance codes icode) and the current brine (salt ids isalt).
#pragma once

#include "data/state.h"

namespace meldon {

// Property loader: solubility coefficients, guest constants, critical
// constants, names, interaction parameters and the SRK and PR constants of
// positions 1..ncomp. Sets ierr to 1 on a substance code outside 1..16
// (the caller clears it first). The mole fractions play no part.
void propld(State& st, int ncomp, const CompVec& zfeed, int& ierr);
// Gas-solubility coefficients of positions 1..ncomp.
void henrld(State& st);
// Kihara parameters and guest classes of positions 1..ncomp, nform and nsh.
void guestld(State& st, int& ierr);
// Salt constants of brine positions 1..nsalt (isalt, nsalt of st.inh).
void saltld(State& st);
// Drops the temperature-only terms kept between evaluations (the equation
// of state's aij, Wilson's factors, the vapour pressure and the Langmuir
// constants), so that the next evaluation computes them from the loaded
// constants. propld and guestld call it; so must code that changes loaded
// constants (tc, pc, omega, the SRK and PR constants, the guest constants)
// by hand between evaluations.
void clrtrm(State& st);

}  // namespace meldon
