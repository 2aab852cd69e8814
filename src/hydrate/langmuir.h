// Langmuir constants from the smoothed Kihara cell potential, by Simpson
// integration over the cage.
//
// The constant C(m, j) of guest j in a cage of slot m is
//   C = 4 pi R^3 / (k T) * integral_0^1 x^2 exp(-W(x)) dx,
// with x = r/R the reduced distance from the cage centre and W the cell
// potential of the z water molecules of the cage wall, smeared over a sphere
// of radius R, divided by kT. Lengths in angstrom, T in K, C in 1/atm.
#pragma once

#include "data/state.h"

namespace meldon {

// Cage slots 1..10: coordination number z and cage radius R (angstrom).
// Slots 1-2 structure I (small, large), 3-4 structure II (small, large),
// 8-10 structure H (small, medium, large); 5-7 belong to no structure.
struct CageSlot {
  int z;    // water molecules in the cage wall
  float r;  // cage radius, angstrom
};
inline constexpr CageSlot kCageSlot[kMaxSlot] = {
    {20, 3.95f}, {24, 4.30f}, {20, 3.91f}, {28, 4.73f}, {0, 0.0f},
    {0, 0.0f},   {0, 0.0f},   {20, 3.91f}, {20, 4.06f}, {36, 5.71f},
};

// Slots a guest of class 0..5 can enter, in increasing slot order. A class
// outside 1..5 enters no cage.
struct GuestSlots {
  int nslot;
  int slot[7];
};
inline constexpr GuestSlots kGuestSlots[6] = {
    {0, {}},                      // 0: not a hydrate former
    {7, {1, 2, 3, 4, 8, 9, 10}},  // 1: methane, H2S, nitrogen, CO2
    {3, {2, 4, 10}},              // 2: ethane
    {2, {4, 10}},                 // 3: propane
    {2, {4, 10}},                 // 4: butanes
    {1, {10}},                    // 5: isopentane
};

// The integrand handed to simpsn: a function of the reduced radius x that
// reads its parameters from the state.
using Integrand = float (*)(const State& st, float x);

// Fills st.hyd.clang(m, j) (1/atm) for guests j = 1..ng at T (K); every other
// entry is 0. A failed integration prints " Error in Calculation" and stops
// the loop, leaving the constants not yet computed at 0; the result is then
// 1, else 0. st.hyd.ncap(m) counts the guests whose constant in slot m was
// capped (see simpsn). Slots above st.hyd.slotmax are left at 0.
int langmr(State& st, float t, int ng);
// The Langmuir constants of guests 1..ng at T (K) in st.hyd.clang, as langmr
// leaves them, computed once per temperature: a search at the temperature,
// guests and loaded constants of the last computation uses them as they are
// (st.hyd.lterms). A failed integration writes its line again at every use,
// as computing the constants anew would.
void langmc(State& st, float t, int ng);
// Langmuir constant (1/atm) of guest j in slot m at T (K). Sets the reduced
// constants st.hyd.alpha, k1, k2 for cellw. ierr = 1 when the integration
// fails (the caller clears it first); the result is then 0. capped, when
// given, is set to whether the integral was capped.
float langm1(State& st, int j, int m, float t, int& ierr, bool* capped = nullptr);
// An integral of kSimpOverflow or more is replaced by kSimpHuge (simpsn).
inline constexpr float kSimpOverflow = 1e9f;
inline constexpr float kSimpHuge = 50.0f;
// Composite Simpson integral of f from 0 to a cut-off found by marching out
// in steps of 0.02 until f falls to 1e-8, then halving the step until the
// relative change is at most 1e-4. ierr = 1 when f does not vanish inside
// x <= 1 or the refinement reaches 1000 intervals unconverged. An integral
// of 1e9 or more is replaced by 50 (a guest held so strongly that the cage
// is taken as full); capped tells when that happened.
float simpsn(const State& st, Integrand f, int& ierr);
float simpsn(const State& st, Integrand f, int& ierr, bool& capped);
// Integrand x^2 exp(-W(x)) of the smoothed Kihara cell potential at the
// reduced radius x > 0, with alpha = a/R, K1 and K2 from st.hyd.
float cellw(const State& st, float x);

}  // namespace meldon
