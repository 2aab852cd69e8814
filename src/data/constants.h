// Physical constants of the calculation and of the front ends, each named
// once, with its unit and its source. Where a model goes with its own
// rounding of a constant, that value has a name of its own here and says why:
// a model's coefficients were written for the value it reads, and every
// result keeps the value its model has.
#pragma once

namespace meldon {

// ---------------------------------------------------------------------------
// Temperatures.

// The zero of the Celsius scale, K (exact: t/C = T/K - 273.15).
inline constexpr float kKelvinAtZeroCelsius = 273.15f;

// Ice point of pure water at atmospheric pressure, K: the freezing
// temperature of an uninhibited water phase, the reference temperature of
// the hydrate's reference properties (delta mu0, delta h0 and delta v0 are
// those at 273.15 K) and of the enthalpy integral. It is the Celsius zero,
// by which the Celsius scale was once defined.
inline constexpr float kTicePure = kKelvinAtZeroCelsius;

// ---------------------------------------------------------------------------
// The molar gas constant, R = 8.314462618 J/(mol K) (CODATA 2018, exact), in
// the units of each model and with the figures each model's constants go
// with. The three values differ deliberately: each model reads the one its
// coefficients were written for.

// The equations of state, L atm/(mol K): 8.314462618 J/(mol K) / 101.325 J/(L
// atm) = 0.0820574, to five significant figures (Omega_a, Omega_b and the
// critical constants of the component table are read with it).
inline constexpr float kRgasEos = 0.082057f;
// The hydrate model, cal/(mol K): R to four figures (8.314462618/4.184 =
// 1.98720). The reference properties of the empty lattice (kHydStructure:
// delta mu0, delta h0) and the heat of fusion below go with it: they are
// read as dmu0/(R T0) and dh/R, and the five-figure value would move every
// hydrate pressure a little.
inline constexpr float kRgasSolver = 1.987f;
// The Henry-constant correlations of the gas solubility, cal/(mol K): R to
// five figures, the value their coefficients (data/tables.h) go with.
inline constexpr float kRgasAqueous = 1.9872f;

// ---------------------------------------------------------------------------
// Molar mass of water, 18.01528 g/mol (IUPAC standard atomic weights), as the
// models of the water phase have it.

// The organic-inhibitor activity model, g/mol: five figures, the value of
// its fit (scripts/fit_inhibitors.py).
inline constexpr float kMwWater = 18.015f;
// The brine model (the water's mole fraction and molality in the freezing
// temperature) and the mole fraction of the methanol model, g/mol: four
// figures, as those models were written and fitted.
inline constexpr float kMwWaterRounded = 18.02f;
// The Pitzer osmotic term of the brine, ln a_w = -M_w nu m phi, g/mol (0.018
// kg/mol): two figures, as the Pitzer parameters of the salt table go with
// it.
inline constexpr float kMwWaterOsmotic = 18.0f;

// ---------------------------------------------------------------------------
// Water between ice and liquid, as the hydrate model and the ice point of
// inhibited water both see it (the reference properties of the van der
// Waals-Platteeuw model).

// Heat of fusion of ice at kTicePure, cal/mol.
inline constexpr float kHfus = 1436.3f;
// Heat-capacity difference empty lattice - liquid water, dCp = a + b (T - T0):
// a in cal/(mol K), b in cal/(mol K^2). The empty lattice has the heat
// capacity of ice, so -dCp is the difference liquid water - ice.
inline constexpr float kCpA = -9.11f;
inline constexpr float kCpB = 0.0336f;

}  // namespace meldon
