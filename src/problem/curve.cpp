#include "problem/curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/screen.h"
#include "problem/limits.h"
#include "problem/numbers.h"
#include "problem/text.h"
#include "problem/units.h"

namespace meldon {

namespace {

// "123.4 K" for a message; "1e+300 K" beyond the float range.
std::string kelvinText(double t) {
  const float f = static_cast<float>(t);
  return (std::isinf(f) && std::isfinite(t) ? shortestDouble(t) : shortest(f)) + " K";
}

// The refusal of an end of the range outside the data range.
Refusal endInRange(const char* which, double t) {
  if (inDataRange(static_cast<float>(t))) return {};
  return {std::string("the ") + which + " temperature " + kelvinText(t) + " " +
          outsideDataRangeText(TempUnit::K)};
}

// The refusal of count values where at most most are allowed.
Refusal tooMany(double count, int most, const char* what) {
  return {"the range holds " + countText(count) + " " + what + "; at most " + std::to_string(most) +
          " are allowed"};
}

}  // namespace

Refusal rangeCount(double from, double to, double step, int most, const char* what, int& n) {
  const double count = std::floor(std::fabs(to - from) / step + 1e-9) + 1.0;
  if (!(count <= most)) return tooMany(count, most, what);
  n = static_cast<int>(count);
  return {};
}

std::vector<float> decimalSteps(double from, double step, bool down, int n, int decimals) {
  const double dir = down ? -1.0 : 1.0;
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    float v = 0.0f;
    parseRealItem(fixedDecimals(from + dir * i * step, decimals), v);
    if (v == 0.0f) v = 0.0f;  // no negative zero
    values.push_back(v);
  }
  return values;
}

Refusal kelvinInDataRange(std::string_view name, float tk, std::string_view shown) {
  if (inDataRange(tk)) return {};
  return {std::string(name) + " = " + std::string(shown) + " " + outsideDataRangeText(TempUnit::K)};
}

Refusal temperatureCount(std::size_t n) {
  if (n > static_cast<std::size_t>(kMaxCurvePoints)) {
    return {"the list holds " + std::to_string(n) + " temperatures; at most " +
            std::to_string(kMaxCurvePoints) + " are allowed"};
  }
  return {};
}

Refusal temperatureRange(double from, double to, double step, std::vector<float>& temps) {
  temps.clear();
  if (!(step > 0.0) || !std::isfinite(step)) return {"the temperature step must be greater than 0"};
  if (Refusal r = endInRange("first", from)) return r;
  if (Refusal r = endInRange("last", to)) return r;
  int n = 0;
  if (Refusal r = rangeCount(from, to, step, kMaxCurvePoints, "temperatures", n)) return r;
  const int decimals = std::max(decimalsWritten(shortestDouble(from)), decimalsWritten(shortestDouble(step)));
  temps = decimalSteps(from, step, to < from, n, decimals);
  return {};
}

}  // namespace meldon
