// The values of a range taken in steps (the temperatures of a hydrate
// curve, the pressures of a range of formation temperatures), for the front
// ends that take a range as numbers; and the limit of a list of
// temperatures.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "problem/refusal.h"

namespace meldon {

// How many values the range from, from + step, ... to (or down to it) holds:
// the end included when the range holds a whole number of steps within a
// billionth of a step. Counted in floating point, so that a step of 1e-30
// gives its true count (a conversion to an integer would overflow). n: the
// count when it is at most most. Refused beyond most, naming the count:
// "the range holds 1000001 temperatures; at most 10000 are allowed" (what:
// "temperatures"). step > 0 and finite ends are the caller's to check.
Refusal rangeCount(double from, double to, double step, int most, const char* what, int& n);

// The n values of a range that starts at from and goes up by step (down
// when down), each the decimal number a user would type: from + i*step
// computed in double, rounded to decimals decimals, then once to a float
// (no negative zero). n from rangeCount.
std::vector<float> decimalSteps(double from, double step, bool down, int n, int decimals);

// A temperature argument tk (K) named name inside the data range: refused
// otherwise, "T_K = 5 lies outside the data range 140 K to 330 K" (shown:
// the value as it was given).
Refusal kelvinInDataRange(std::string_view name, float tk, std::string_view shown);

// A list of n temperatures, as a caller gives the points of a curve:
// refused beyond kMaxCurvePoints, as a range is.
Refusal temperatureCount(std::size_t n);

// The temperatures from, from + step, ... up to to (K), or down to it when
// to lies below from, by the rule of meldon-batch's --from/--to/--step
// (decimalSteps, to the decimals of from and step as their shortest texts
// write them), so that steps such as 0.1 K do not drift; to itself is
// included when the range holds a whole number of steps (within a
// billionth of a step). Refused: a step that is not greater than 0, ends
// outside the data range 140-330 K, more than kMaxCurvePoints temperatures.
Refusal temperatureRange(double from, double to, double step, std::vector<float>& temps);

}  // namespace meldon
