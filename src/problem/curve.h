// The temperatures of a hydrate curve over a range, for the front ends that
// take the range as numbers in kelvin.
#pragma once

#include <vector>

#include "problem/refusal.h"

namespace meldon {

// The temperatures from, from + step, ... up to to (K), or down to it when
// to lies below from: each from + i*step computed in double and rounded
// once to a float, so that steps such as 0.1 K do not drift; to itself is
// included when the range holds a whole number of steps (within a
// billionth of a step). Refused: a step that is not greater than 0, ends
// outside the data range 140-330 K, more than kMaxCurvePoints temperatures.
Refusal temperatureRange(double from, double to, double step, std::vector<float>& temps);

}  // namespace meldon
