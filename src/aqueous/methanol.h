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

// ---- UNIQUAC constants -------------------------------------------------

// Coordination number of the lattice, both models.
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

// Methanol-salt model, species 1 water, 2 methanol, 3 cation, 4 anion.
// Volume parameter r (dimensionless).
inline constexpr Vec<float, 4> uqr4{{0.92f, 1.4311f, 3.0f, 0.9861f}};
// Surface parameter q (dimensionless).
inline constexpr Vec<float, 4> uqq4{{1.4f, 1.4322f, 3.0f, 0.9917f}};
// Interaction energy N(i,j), K.
inline constexpr Mat<float, 4, 4> uqe4 = byRows<4, 4>({
    {0.0f, 256.6f, 330.6f, -190.6f},
    {-164.8f, 0.0f, 557.9f, -426.7f},
    {-209.6f, 283.6f, 0.0f, 76.2f},
    {-524.7f, 792.9f, -11.2f, 0.0f},
});
// Ion-interaction coefficient M(k,j), dimensionless.
inline constexpr Mat<float, 4, 4> uqm4 = byRows<4, 4>({
    {0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, -0.0458f, -0.0458f},
    {0.0f, 0.0f, 1.1625f, 1.1625f},
});

}  // namespace meldon
