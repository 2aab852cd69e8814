// Activity coefficient of water with methanol and the dissolved gases
// (UNIQUAC).
#pragma once

#include "data/state.h"

namespace meldon {

// gamma_w for x(1) water, x(2) methanol, x(j+2) feed component j, j = 1..n.
float awmeoh(const State& st, int n, float t, const AqVec& x);
// Salt-free mole fraction of methanol in the water-methanol solvent of
// methanol weight fraction w.
float xmeoh(float w);

// Methanol weight fraction from which the methanol model's gas terms, the
// Henry-constant correlation with methanol and what the dissolved gases add
// to the UNIQUAC coefficient of water, are used as they stand. Each gas row
// of the Henry correlation carries a term hmg*ln W that diverges as W goes
// to zero and sets the row's slope in W below its stationary point (ethane
// 7.5, propane 8.7, methane 10.0, carbon dioxide 13.9, hydrogen sulfide
// 19.7 wt%): there the correlation extrapolates its singular term, and at
// 2 wt% it already dissolves three times the methane of pure water. And at
// W = 0 the methanol model does not reduce to the pure-water one, whose
// water is ideal: its UNIQUAC gas terms alone move the hydrate pressure of
// hydrogen sulfide by 5 % at 290 K. 10 wt% is the methane row's stationary
// point, with those of ethane and propane below it, and the leanest
// solution whose results are kept as they were.
//
// Below it the water phase joins the two models: methanol's own effect (its
// mole fraction and the water-methanol pair of UNIQUAC) is taken at W, and
// the gas terms are those of pure water and of the 10 wt% solution mixed
// with the weight meohjoin: ln H and ln x of each gas, and the gases' part
// of ln a_w, ln(1 - sum x) plus what they add to ln gamma_w.
inline constexpr float kWmeohJoin = 0.1f;

// Weight of the 10 wt% solution's gas terms at methanol weight fraction w
// below kWmeohJoin and T (K): methanol's own ln a_w at w, ln((1 - x_m)
// gamma_w) of the water-methanol pair, over its value at kWmeohJoin. It is
// 0 at w = 0 and 1 at kWmeohJoin and rises with w, from about 0.8 to 1
// times w/kWmeohJoin. In step with methanol's own effect, the joined ln a_w
// falls with w wherever the 10 wt% solution lowers it below that of pure
// water: it is ln a_w(pair, w) (1 - D/|ln a_w(pair, 10 wt%)|) plus that of
// pure water, D the rise of the gases' part from pure water to 10 wt%.
float meohjoin(const State& st, float t, float w);

// ---- UNIQUAC constants -------------------------------------------------

// Coordination number of the lattice.
inline constexpr float kZcoord = 10.0f;

// Species of the methanol model: 1 water, 2 methanol, 3.. dissolved gases.
inline constexpr int kUqSpecies = 20;

// Builds a one-based matrix from a table written row by row (row i, column
// j); rows and columns left out of the braces are zero.
template <int M, int N>
constexpr Mat<float, M, N> byRows(const float (&rows)[M][N]) {
  Mat<float, M, N> m;
  for (int i = 0; i < M; ++i) {
    for (int j = 0; j < N; ++j) {
      m.v[i + j * M] = rows[i][j];
    }
  }
  return m;
}

// Species index of the methanol model for substance codes 1..16.
inline constexpr Vec<int, 16> uqspec{{3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 9, 11, 10}};

// Volume parameter r (dimensionless) of species 1..20; 11..20 are zero.
inline constexpr Vec<float, kUqSpecies> uqr{
    {1.56f, 1.4311f, 1.0f, 3.1f, 4.4766f, 3.1502f, 3.151f, 3.8254f, 1.0f, 1.32f}};

// Surface parameter q (dimensionless) of species 1..20; 11..20 are zero.
inline constexpr Vec<float, kUqSpecies> uqq{
    {1.0f, 1.71f, 1.0f, 1.096f, 1.536f, 2.772f, 2.776f, 3.316f, 1.0f, 1.28f}};

// Interaction parameter a(i,j) = uqa(i,j) + uqb(i,j)*T: constant part, K.
// Rows and columns 11..20 are zero.
inline constexpr Mat<float, kUqSpecies, kUqSpecies> uqa = byRows<kUqSpecies, kUqSpecies>({
    {0.0f, 440.0f, -600.0f, -770.7f, -736.3f, -283.5f, -284.5f, -168.0f, -378.1f, -105.3f},
    {-224.0f, 0.0f, 80.0f, -425.0f, 109.1f, 158.7f, -276.7f, 96.77f, -13.48f, 54.77f},
    {-110.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {2068.0f, 576.9f, 0.0f, 0.0f, 156.0f, 68.55f, -76.1f, 11.55f, 230.4f, 114.5f},
    {1088.0f, 570.0f, 0.0f, -104.5f, 0.0f, 43.74f, -18.15f, -235.9f, 225.9f, 169.3f},
    {4754.0f, 239.4f, 0.0f, -30.02f, -63.13f, 0.0f, 42.17f, -206.3f, 186.2f, 261.4f},
    {4155.0f, 1109.0f, 0.0f, 131.6f, 15.64f, -42.15f, 0.0f, -155.2f, 352.5f, 286.0f},
    {3402.0f, 176.1f, 0.0f, 83.76f, 520.9f, 348.7f, 257.5f, 0.0f, 368.1f, 61.38f},
    {3980.0f, 62.2f, 0.0f, 112.4f, 91.85f, 81.34f, -65.5f, -50.08f, 0.0f, 345.3f},
    {1577.0f, 540.5f, 0.0f, 74.71f, 19.7f, -13.57f, -23.3f, 281.0f, -28.85f, 0.0f},
});

// Interaction parameter a(i,j): temperature coefficient, dimensionless.
// Rows and columns 11..20 are zero.
inline constexpr Mat<float, kUqSpecies, kUqSpecies> uqb = byRows<kUqSpecies, kUqSpecies>({
    {0.0f, -0.3806f, 0.05f, 10.12f, 4.716f, 2.994f, 3.047f, 2.572f, 3.632f, 1.974f},
    {-0.2685f, 0.0f, 0.0f, 2.005f, 0.0f, 0.0f, 1.251f, -0.3491f, 0.0f, 0.0f},
    {-0.7f},
    {-10.13f, -5.9f},
    {-0.029f, -3.961f},
    {-1.14f},
    {-9.198f, -1.258f},
    {-6.908f, -4.294f},
    {-17.2f, -4.15f},
    {-7.153f, -2.0f},
});

}  // namespace meldon
