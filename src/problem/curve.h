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
// the values on the steps and to itself, which ends the range with a
// shorter step when it lies off them (more than a billionth of a step
// beyond the last whole step). Counted in floating point, so that a step of 1e-30
// gives its true count (a conversion to an integer would overflow). n: the
// count when it is at most most. Refused beyond most, naming the count:
// "the range holds 1000001 temperatures; at most 10000 are allowed" (what:
// "temperatures"). step > 0 and finite ends are the caller's to check.
Refusal rangeCount(double from, double to, double step, int most, const char* what, int& n);

// The values of that range: from + i*step (i = 0, 1, ... while within to),
// each computed from from in double, so that steps such as 0.1 do not
// drift, then to itself when it lies off the steps. The end a user asks for
// is always computed: a curve from 0 to 10 C in steps of 3 ends at 10 C,
// not silently at 9 C. Refused (values empty) as rangeCount refuses; step
// > 0 and finite ends are the caller's to check.
Refusal rangeValues(double from, double to, double step, int most, const char* what,
                    std::vector<double>& values);
// The values of a range as the decimal numbers a user would type: each
// rounded to decimals decimals, then once to a float (no negative zero).
std::vector<float> decimalSteps(const std::vector<double>& values, int decimals);

// A temperature argument tk (K) named name inside the data range: refused
// otherwise, "T_K = 5 lies outside the data range 140 K to 330 K" (shown:
// the value as it was given).
Refusal kelvinInDataRange(std::string_view name, float tk, std::string_view shown);

// A list of n temperatures, as a caller gives the points of a curve:
// refused beyond kMaxCurvePoints, as a range is.
Refusal temperatureCount(std::size_t n);

// The temperatures from, from + step, ... up to to (K), or down to it when
// to lies below from, and to itself (rangeValues), each rounded to the
// decimals of from, step and to as their shortest texts write them
// (decimalSteps), so that steps such as 0.1 K do not drift. Refused: a step
// that is not greater than 0, ends
// outside the data range 140-330 K, more than kMaxCurvePoints temperatures.
Refusal temperatureRange(double from, double to, double step, std::vector<float>& temps);

}  // namespace meldon
