// Hydrate equilibrium pressure: van der Waals-Platteeuw occupancies and the
// chemical-potential balance of water, solved by a secant search.
#pragma once

#include "data/state.h"

namespace meldon {

// Equilibrium pressure p (atm) of structure s (1 I, 2 II, 3 H) at T (K) for
// feed z(1..n). Writes noconv(s), the theta rows of structure s and, through
// the flash and awater, the phase results.
void hydprs(State& st, float t, float& p, int n, const CompVec& z, int s);
// Enthalpy integral of the reference potential, cal/(mol K).
float dhterm(const State& st, float t, int s);
// Volume term of the reference potential, cal/(mol K).
float dvterm(const State& st, float t, float p, int s);
// Water-free guest mole fractions y(1..20) of the hydrate of structure s.
void hydcmp(const State& st, int s, CompVec& y);

}  // namespace meldon
