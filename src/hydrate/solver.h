// Hydrate equilibrium pressure: van der Waals-Platteeuw occupancies and the
// chemical-potential balance of water, solved by a secant search.
//
// Units: K, atm, cal/mol, cm3/mol. Structure index s: 1 I, 2 II, 3 H.
#pragma once

#include "data/state.h"

namespace meldon {

// Constants of one hydrate structure. Delta mu0, delta h0 and delta v0 are
// the differences between the empty lattice and ice at 273.15 K.
struct HydStructure {
  int nslot;    // cage kinds of the structure
  int slot[3];  // their cage slots (first index of clang and theta)
  int nu[3];    // cages of each slot per unit cell
  int nwcell;   // water molecules per unit cell
  float dmu0;   // cal/mol
  float dh0;    // cal/mol
  float dv0;    // cm3/mol
  float pstep;  // first secant step, atm; the search starts at 2*pstep
};
inline constexpr HydStructure kHydStructure[kMaxStruc] = {
    {2, {1, 2, 0}, {2, 6, 0}, 46, 302.01f, 332.0f, 2.9982f, 0.3f},
    {2, {3, 4, 0}, {16, 8, 0}, 136, 211.238f, 245.0f, 3.3984f, 0.5f},
    {3, {8, 9, 10}, {3, 2, 1}, 34, 283.8253f, 202.3351f, 3.85f, 3.0f},
};

// Number of guests (feed positions 1..ng) the solver considers for
// structure s: the formers without the structure-H-only guests for I and II.
int hydng(const State& st, int s);

// Chemical-potential differences of water at one trial pressure, each over RT.
struct HydResidual {
  float dmul = 0.0f;  // water phase (ice or liquid) minus empty lattice
  float dmuh = 0.0f;  // empty lattice minus filled hydrate
  int noform = 0;     // 1: structure I or II with both cages practically empty
};
// Evaluates the water balance of structure s at T (K) and p (atm) with the
// Langmuir constants already in st.hyd.clang: flash, occupancies (theta rows
// of structure s), and, unless the structure does not form, awater and the
// reference-potential terms. The residual is dmul - dmuh.
HydResidual hydres(State& st, float t, float p, int n, const CompVec& z, int s);

// Evaluations after which a pressure search gives up (k > kSecantMaxIter):
// at most kSecantMaxIter + 1 evaluations.
inline constexpr int kSecantMaxIter = 1000;

// Work values of one secant search on the residual F(P).
struct SecantSearch {
  int k = 1;           // evaluation just made
  float pprev = 0.0f;  // previous point, atm
  float fprev = 0.0f;
  int restarts = 0;  // restart counter c, in steps of 2
};
enum class SearchStep { next, converged, limit };
// After evaluation k of F at pk: the secant update (a fixed step of pstep
// for k = 1, upward when F > 0; the midpoint for a negative or undefined
// estimate), then convergence (|F| < 1e-4: pnext = pk), the cap (k > 1000:
// pnext = the unevaluated estimate) and the restart at c*0.01 atm of an
// estimate above 10000 atm. Advances sr.k when the search goes on.
SearchStep secstp(SecantSearch& sr, float pk, float fk, float pstep, float& pnext);

// Equilibrium pressure p (atm) of structure s (1 I, 2 II, 3 H) at T (K) for
// feed z(1..n). Writes noconv(s), the theta rows of structure s and, through
// the flash and awater, the phase results. Secant search on the residual
// F = dmu_L/RT - dmu_H/RT until |F| < 1e-4, at most 1001 evaluations;
// noconv(s) = 1 when the cap is reached or the structure does not form.
// The Langmuir constants come from langmc (shared with the other searches
// at T). A search that reaches an exact fixed point (an evaluation that
// repeats the previous one bit for bit, writing nothing) ends there with
// the result and the state that the evaluations up to the cap would leave.
void hydprs(State& st, float t, float& p, int n, const CompVec& z, int s);
// Enthalpy integral of the reference potential, cal/(mol K).
float dhterm(const State& st, float t, int s);
// Volume term of the reference potential, cal/(mol K).
float dvterm(const State& st, float t, float p, int s);
// Water-free guest mole fractions y(1..20) of the hydrate of structure s;
// all zero when no cage of the structure is occupied.
void hydcmp(const State& st, int s, CompVec& y);

}  // namespace meldon
