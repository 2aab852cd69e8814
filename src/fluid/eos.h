// Cubic equations of state of a fluid mixture: Soave-Redlich-Kwong and
// Peng-Robinson, their van der Waals one-fluid mixing rule and the cubic in
// the compressibility factor (Cardano / trigonometric solution).
//
// Units: T in K, P in atm, molar volume in L/mol, a in L2 atm/mol2, b in L/mol.
#pragma once

#include "data/state.h"
#include "data/tables.h"

namespace meldon {

// The gas constant of the equations of state is kRgasEos (data/constants.h),
// 0.082057 L atm/(mol K).

// Root choice of the cubic: the vapour-like (largest) or the liquid-like root.
constexpr int kVapourRoot = 0;
constexpr int kLiquidRoot = 1;

// Result of one evaluation of an equation of state. V is written only on
// success (status 0); on failure it keeps what the caller stored there.
struct EosResult {
  float a = 0.0f;  // mixture attraction term, L2 atm/mol2
  float b = 0.0f;  // mixture co-volume, L/mol
  float A = 0.0f;  // a P/(RT)^2
  float B = 0.0f;  // b P/(RT)
  float Z = 0.0f;  // compressibility factor of the chosen root
  float V = 0.0f;  // molar volume RT Z/P, L/mol
  int status = 0;  // 0 success, 1 failure (negative vapour root or P = 0)
};

// Solution of Z^3 + c2 Z^2 + c1 Z + c0 = 0.
struct CubicResult {
  float Z = 0.0f;      // chosen root (absolute value, Z > 20 replaced)
  int status = 0;      // 1 when the vapour root is negative
  int nroot = 0;       // 1 (one real root) or 3
  float root[3] = {};  // the real roots; only the first nroot hold values
  int ivap = 1;        // one-based index of the vapour root
  int iliq = 1;        // one-based index of the liquid root
};

// Makes st.fluid.terms belong to T (K) and feed positions 1..n (their codes
// in st.feed.icode): true when they already did, so that the terms it holds
// may be used; otherwise it is re-keyed with nothing held, and false.
bool tterms(State& st, float t, int n);

// Soave-Redlich-Kwong at T, P for mole fractions x(1..n); iroot 0 vapour,
// otherwise liquid. Fills st.fluid.aij with the cross attraction terms,
// which depend on T alone: they are kept for the next call at the same T
// (st.fluid.terms).
void srkeos(State& st, int n, float t, float p, const CompVec& x, int iroot, EosResult& r);
// Peng-Robinson, same arguments and results as srkeos; its aij are kept in
// the same way.
void preos(State& st, int n, float t, float p, const CompVec& x, int iroot, EosResult& r);
// Mixing rule: a = sum_i sum_j x_i x_j aij(i,j) from st.fluid.aij and
// b = sum_i x_i b_i with b_i from bpr when ib is 2, else from bsrk.
void mixab(const State& st, const CompVec& x, int n, int ib, float& a, float& b);
// Real roots of the cubic and the root chosen by iroot. A chosen root above
// 20 is replaced by (c+1)/(c+500), c counting such replacements over the
// whole run in nrepl.
CubicResult cubic(double& nrepl, float c2, float c1, float c0, int iroot);

}  // namespace meldon
