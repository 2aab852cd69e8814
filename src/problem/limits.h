// Limits of the problems the program takes, named once for every front end.
#pragma once

namespace meldon {

// Temperature range of the data behind the model, K. The interactive
// program warns outside it; the tools refuse.
inline constexpr float kTdataMin = 140.0f;
inline constexpr float kTdataMax = 330.0f;
// A temperature (K) inside the data range, its ends included.
constexpr bool inDataRange(float tk) {
  return tk >= kTdataMin && tk <= kTdataMax;
}
// Whether the model states an ice point (K): at or above the bottom of the
// data range. A brine beyond saturation carries the freezing-point
// correlation below it, even below absolute zero; every front end says
// "below the data range" (or null, NaN) instead.
constexpr bool icePointKnown(float tice) {
  return tice >= kTdataMin;
}
// Methanol in the free water: the model's limit, as a weight percent and
// as the weight fraction that the calculation reads.
inline constexpr float kMethanolMaxPct = 50.0f;
inline constexpr float kWmeohMax = 0.5f;
// Feed mole fractions whose sum lies this close to 1 are used as given.
inline constexpr float kFeedSumTolerance = 0.001f;
// Temperatures of one hydrate curve, at most.
inline constexpr int kMaxCurvePoints = 10000;
// Lines of data in a file of pressures, operating points or a profile, at
// most; and the pressures of one range of formation temperatures.
inline constexpr int kMaxFilePoints = 10000;

}  // namespace meldon
