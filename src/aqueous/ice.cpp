#include "aqueous/ice.h"

#include <cmath>

#include "data/constants.h"

namespace meldon {

float addcp(float acc, float t, float t0) {
  const float a = kCpA;
  const float b = kCpB;
  const float dinv = 1.0f / t - 1.0f / t0;
  const float t2 = (a - b * t0) * std::log(t / t0);
  const float t3 = (2.0f * a * t0 - b * (t0 * t0)) * 0.5f * dinv;
  const float t4 = (t - t0) * b / 2.0f;
  return acc + t2 + t3 + t4;
}

// mu(liquid) - mu(ice) = -RT ln a_ice is the integral of the enthalpy of
// fusion, kHfus + (Cp liquid - Cp ice)(T - T0) = kHfus - dCp (T - T0), over
// d(1/T): the terms the hydrate solver adds on its liquid branch.
float lnaice(float t) {
  const float dinv = 1.0f / t - 1.0f / kTicePure;
  return -addcp(kHfus * dinv, t, kTicePure) / kRgasSolver;
}

}  // namespace meldon
