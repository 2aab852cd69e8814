// Constant tables of the sixteen substances and the eight salts.
//
// Each table lists its rows in the order of the substance codes (1..16) or
// salt ids (1..8); the loaders (data/loaders.cpp) index them by code - 1 or
// id - 1 after checking the range. Values are single precision, written with
// the digits that reproduce the stored value.
#pragma once

#include "data/constants.h"  // kRgasEos, with which the constants below are read

namespace meldon {

constexpr int kNumSubstances = 16;  // substance codes 1..16
constexpr int kNumSalts = 8;        // salt ids 1..8

// ---------------------------------------------------------------------------
// Equation-of-state constants.

// SRK critical-point coefficients Omega_a and Omega_b (dimensionless).
constexpr float kOmegaASrk = 0.42747f;
constexpr float kOmegaBSrk = 0.08664f;
// SRK slope m = (kMSrk1 - kMSrk2*omega)*omega + kMSrk0 (dimensionless).
constexpr float kMSrk0 = 0.48f;
constexpr float kMSrk1 = 1.574f;
constexpr float kMSrk2 = 0.176f;
// PR attraction constant and co-volume as multiples of the SRK ones
// (1.0696*0.42747 and 0.898*0.08664 are the PR Omega values).
constexpr float kPrAFactor = 1.0696f;
constexpr float kPrBFactor = 0.898f;
// PR slope kappa = (kMPr1 - kMPr2*omega)*omega + kMPr0 (dimensionless).
constexpr float kMPr0 = 0.37464f;
constexpr float kMPr1 = 1.54226f;
constexpr float kMPr2 = 0.26992f;

// ---------------------------------------------------------------------------
// Substances, by substance code.

struct SubstanceRow {
  const char* name;  // as printed in the result tables, padded to 28 on copy
  float tc;          // critical temperature, K
  float pc;          // critical pressure, atm
  float omega;       // acentric factor, dimensionless
  bool hastmd;       // an upper quadruple point is known (codes 1..8)
  float tmd;         // upper quadruple-point temperature, K
};

// name; tc K; pc atm; omega -; tmd K (codes 1..8 only).
constexpr SubstanceRow kSubstances[kNumSubstances] = {
    {"Methane", 190.6f, 45.4f, 0.008f, true, 350.0f},
    {"Ethane", 305.88f, 49.446f, 0.0986f, true, 289.04f},
    {"Propane", 369.8f, 41.9f, 0.152f, true, 278.61f},
    {"i-Butane", 409.07f, 36.364f, 0.1848f, true, 278.97f},
    {"n-Butane", 423.92f, 36.696f, 0.193f, true, 134.74f},
    {"Hydrogen-Sulfide", 373.2f, 88.2f, 0.1f, true, 305.66f},
    {"Nitrogen", 126.2f, 33.5f, 0.04f, true, 450.0f},
    {"Carbon Dioxide", 304.2f, 72.8f, 0.225f, true, 285.3f},
    {"n-Pentane", 460.4f, 32.9f, 0.2223f, false, 0.0f},
    {"Isopentane", 460.4f, 33.358f, 0.227f, false, 0.0f},
    {"n-Hexane", 507.4f, 29.3f, 0.296f, false, 0.0f},
    {"Heptane", 540.2f, 27.0f, 0.351f, false, 0.0f},
    {"octane", 568.8f, 24.5f, 0.394f, false, 0.0f},
    {"Nonane", 594.6f, 22.8f, 0.444f, false, 0.0f},
    {"Decane", 617.6f, 20.8f, 0.49f, false, 0.0f},
    {"Toluene", 591.7f, 40.6f, 0.257f, false, 0.0f},
};

// ---------------------------------------------------------------------------
// SRK binary interaction parameters. Each pair is listed once (k is
// symmetric); a pair that is not listed has k = 0.

// The substance codes of the three columns: hydrogen sulfide, nitrogen,
// carbon dioxide.
constexpr int kKijColumns = 3;
constexpr int kKijColumnCode[kKijColumns] = {6, 7, 8};

struct KijValue {
  bool listed;  // false where the table has no value
  float k;      // interaction parameter, dimensionless
};
constexpr KijValue kNotListed{false, 0.0f};

struct KijRow {
  int code;                    // substance code of the row
  KijValue with[kKijColumns];  // k with codes 6, 7, 8
};

// code; k with 6 "Hydrogen-Sulfide", 7 "Nitrogen", 8 "Carbon Dioxide" (all dimensionless).
constexpr KijRow kKijTable[] = {
    {1, {{true, 0.095f}, {true, 0.037f}, {true, 0.103f}}},
    {2, {{true, 0.092f}, {true, 0.02f}, {true, 0.135f}}},
    {3, {{true, 0.079f}, {true, 0.07f}, {true, 0.112f}}},
    {4, {{true, 0.053f}, {true, 0.101f}, {true, 0.147f}}},
    {5, {{true, 0.053f}, {true, 0.101f}, {true, 0.147f}}},
    {6, {kNotListed, {true, 0.135f}, {true, 0.094f}}},
    {7, {kNotListed, kNotListed, {true, -0.04f}}},
    {9, {{true, 0.06f}, {true, 0.136f}, {true, 0.128f}}},
    {11, {{true, 0.05f}, {true, 0.145f}, {true, 0.126f}}},
};

// ---------------------------------------------------------------------------
// Hydrate guests (Kihara spherical-core potential), by substance code.

struct GuestRow {
  int mlft;        // guest class 0..5, 0 enters no cage
  float acore;     // Kihara core radius a, angstrom
  float sigma;     // Kihara sigma, angstrom
  float epsilon;   // Kihara epsilon/k, K
  bool former;     // counts in nform; only formers carry Kihara values
  bool countsnsh;  // also counts in nsh (isopentane, class 5)
};

// mlft -; acore angstrom; sigma angstrom; epsilon K; former; counts in nsh.
constexpr GuestRow kGuests[kNumSubstances] = {
    {1, 0.3834f, 3.165f, 154.54f, true, false},    // methane
    {2, 0.5651f, 3.2641f, 176.4f, true, false},    // ethane
    {3, 0.6502f, 3.30931f, 203.31f, true, false},  // propane
    {4, 0.8706f, 3.05822f, 224.0f, true, false},   // i-butane
    {4, 0.9379f, 2.9125f, 208.996f, true, false},  // n-butane
    {1, 0.36f, 3.264f, 197.45f, true, false},      // hydrogen sulfide
    {1, 0.3526f, 3.0124f, 125.15f, true, false},   // nitrogen
    {1, 0.6805f, 2.9818f, 168.77f, true, false},   // carbon dioxide
    {0, 0.0f, 0.0f, 0.0f, false, false},           // n-pentane
    {5, 0.9868f, 3.295f, 307.09f, true, true},     // isopentane
    {0, 0.0f, 0.0f, 0.0f, false, false},           // n-hexane
    {0, 0.0f, 0.0f, 0.0f, false, false},           // heptane
    {0, 0.0f, 0.0f, 0.0f, false, false},           // octane
    {0, 0.0f, 0.0f, 0.0f, false, false},           // nonane
    {0, 0.0f, 0.0f, 0.0f, false, false},           // decane
    {0, 0.0f, 0.0f, 0.0f, false, false},           // toluene
};

// ---------------------------------------------------------------------------
// Salts, by salt id.

struct SaltRow {
  const char* sname;  // 6 characters, blank-padded
  float smw;          // molar mass as used by the brine model, g/mol
  float szz;          // product of the absolute ionic charges
  float snu;          // ions per formula unit
  float sbeta0;       // Pitzer beta(0), kg/mol
  float sbeta1;       // Pitzer beta(1), kg/mol
  float scphi;        // Pitzer C(phi), kg^2/mol^2
};

// sname; smw g/mol; szz -; snu -; sbeta0 kg/mol; sbeta1 kg/mol; scphi kg^2/mol^2.
// The molar mass of CaCl2 is the listed 92.45134, not the formula mass.
constexpr SaltRow kSalts[kNumSalts] = {
    {"NaCl  ", 58.4428f, 1.0f, 2.0f, 0.0765f, 0.2664f, 0.001905f},
    {"Na2SO4", 142.0412f, 2.0f, 3.0f, 0.019575f, 1.113f, 0.00176f},
    {"NaF   ", 41.988197f, 1.0f, 2.0f, 0.0215f, 0.2107f, 0.0f},
    {"KBr   ", 119.018005f, 1.0f, 2.0f, 0.0569f, 0.2212f, -0.00018f},
    {"KCl   ", 74.555f, 1.0f, 2.0f, 0.04835f, 0.2122f, -0.00126f},
    {"CaCl2 ", 92.45134f, 2.0f, 3.0f, 0.3159f, 1.614f, -0.0003394f},
    {"MgCl2 ", 95.218f, 2.0f, 3.0f, 0.35235f, 1.6815f, 0.00184f},
    {"SrCl2 ", 158.526f, 2.0f, 3.0f, 0.28575f, 1.66725f, -0.00046f},
};

// Freezing temperature of water holding one salt:
// T_f = stf0 + stf1*t + stf2*t^2 + stf3*t^3, t in g salt per 100 g water.
struct FreezeRow {
  float stf0;  // K
  float stf1;  // K per (g/100 g)
  float stf2;  // K per (g/100 g)^2
  float stf3;  // K per (g/100 g)^3
};

// stf0 K; stf1 K/(g/100g); stf2 K/(g/100g)^2; stf3 K/(g/100g)^3.
// NaF carries the coefficients of Na2SO4.
constexpr FreezeRow kFreezing[kNumSalts] = {
    {273.15f, -0.592f, -0.0008f, -0.0005f},   // NaCl
    {273.14f, -0.3246f, 0.0119f, -0.0002f},   // Na2SO4
    {273.14f, -0.3246f, 0.0119f, -0.0002f},   // NaF
    {273.14f, -0.2582f, -0.0014f, -7e-05f},   // KBr
    {273.15f, -0.4578f, -0.0003f, -0.0002f},  // KCl
    {273.12f, -0.3866f, -0.0126f, -0.0007f},  // CaCl2
    {273.11f, -0.4468f, -0.0228f, -0.0011f},  // MgCl2
    {273.1f, -0.2773f, -0.0055f, -0.0004f},   // SrCl2
};

// ---------------------------------------------------------------------------
// Gas solubility in the water phase. Rows 1..9 are substance codes 1..9; the
// last row is the default of codes 10..16, whose Henry constant
// exp(50/1.9872) ~ 8e10 atm leaves them practically insoluble.

constexpr int kSolubilityRows = 10;        // codes 1..9 and the default row
constexpr int kSolubilityDefaultRow = 10;  // one-based row of codes 10..16

// Henry-constant correlation in pure water,
// hwa + hwb/T + hwc*ln T + hwd*T (cal/(mol*K), T in K), and the
// pressure-correction coefficient hpcor.
struct WaterHenryRow {
  float hwa;    // cal/(mol*K)
  float hwb;    // cal/mol (divided by T in K)
  float hwc;    // cal/(mol*K)
  float hwd;    // cal/(mol*K^2)
  float hpcor;  // pressure correction
};

// hwa cal/(mol K); hwb cal/mol; hwc cal/(mol K); hwd cal/(mol K^2); hpcor.
// Methane's hwb is the single-precision product 180.167*100.
constexpr WaterHenryRow kWaterHenry[kSolubilityRows] = {
    {-365.183f, 180.167f * 100.0f, 49.7554f, -0.000285033f, 0.17f},  // methane
    {-533.392f, 26565.0f, 74.624f, -0.00457313f, 0.24f},             // ethane
    {-628.866f, 31638.4f, 88.0808f, 0.0f, 0.34f},                    // propane
    {190.982f, -4912.98f, -34.5102f, 0.0f, 0.0f},                    // i-butane
    {-639.209f, 32785.7f, 89.1483f, 0.0f, 0.0f},                     // n-butane
    {-297.158f, 16347.7f, 40.2024f, 0.00257153f, 0.15f},             // hydrogen sulfide
    {-327.85f, 16757.6f, 42.84f, 0.0167645f, 0.14f},                 // nitrogen
    {-317.658f, 17371.2f, 43.0607f, -0.00219107f, 0.17f},            // carbon dioxide
    {-868.764f, 43323.6f, 122.986f, 0.0f, 0.0f},                     // n-pentane
    {-50.0f, 0.0f, 0.0f, 0.0f, 0.0f},                                // all others
};

// Henry-constant correlation in water with methanol,
// hma + hmb/T + hmc*ln T + hmd*T (cal/(mol*K)), augmented by
// hme*W + hmf*W^2 + hmg*ln W with W the methanol weight fraction.
struct MethanolHenryRow {
  float hma;  // cal/(mol*K)
  float hmb;  // cal/mol
  float hmc;  // cal/(mol*K)
  float hmd;  // cal/(mol*K^2)
  float hme;  // per unit weight fraction
  float hmf;  // per unit weight fraction squared
  float hmg;  // per unit ln(weight fraction)
};

// hma cal/(mol K); hmb cal/mol; hmc cal/(mol K); hmd cal/(mol K^2); hme; hmf; hmg.
// For i-butane, n-butane, nitrogen and n-pentane the pure-water correlation
// is repeated without methanol terms.
constexpr MethanolHenryRow kMethanolHenry[kSolubilityRows] = {
    {1087.3959f, 0.0f, -237.98708f, 0.81117505f, 11.6f, -8.7f, -0.986f},      // methane
    {97.65101f, 0.0f, -7.83553f, -0.23071392f, -4.247f, -5.304f, 0.3786f},    // ethane
    {-9850.749f, 0.0f, 2217.6907f, -9.297173f, -132.65f, 132.61f, 9.515f},    // propane
    {190.982f, -4912.98f, -34.5102f, 0.0f, 0.0f, 0.0f, 0.0f},                 // i-butane
    {-639.209f, 32785.7f, 89.1483f, 0.0f, 0.0f, 0.0f, 0.0f},                  // n-butane
    {1335.6965f, 0.0f, -272.8151f, 0.7320108f, -18.43f, 9.67f, 2.883f},       // hydrogen sulfide
    {-327.85f, 16757.6f, 42.84f, 0.0167645f, 0.0f, 0.0f, 0.0f},               // nitrogen
    {171.13766f, 0.0f, -37.534428f, 0.069346294f, 9.729f, -3.009f, -1.236f},  // carbon dioxide
    {-868.764f, 43323.6f, 122.986f, 0.0f, 0.0f, 0.0f, 0.0f},                  // n-pentane
    {-50.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},                             // all others
};

}  // namespace meldon
