// Physical constants shared by the calculation and the front ends.
#pragma once

namespace meldon {

// Ice point of pure water at atmospheric pressure, K: the freezing
// temperature of an uninhibited water phase and the reference temperature of
// the hydrate's enthalpy integral.
inline constexpr float kTicePure = 273.15f;

}  // namespace meldon
