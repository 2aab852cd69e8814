// Physical constants shared by the calculation and the front ends.
#pragma once

namespace meldon {

// Ice point of pure water at atmospheric pressure, K: the freezing
// temperature of an uninhibited water phase and the reference temperature of
// the hydrate's enthalpy integral.
inline constexpr float kTicePure = 273.15f;

// Water between ice and liquid, as the hydrate model and the ice point of
// inhibited water both see it (the reference properties of the van der
// Waals-Platteeuw model).
// Gas constant of the hydrate model, cal/(mol K).
inline constexpr float kRgasSolver = 1.987f;
// Heat of fusion of ice at kTicePure, cal/mol.
inline constexpr float kHfus = 1436.3f;
// Heat-capacity difference empty lattice - liquid water, dCp = a + b (T - T0):
// a in cal/(mol K), b in cal/(mol K^2). The empty lattice has the heat
// capacity of ice, so -dCp is the difference liquid water - ice.
inline constexpr float kCpA = -9.11f;
inline constexpr float kCpB = 0.0336f;

}  // namespace meldon
