#include "problem/curve.h"

#include <cmath>
#include <string>

#include "problem/limits.h"
#include "problem/text.h"
#include "problem/units.h"

namespace meldon {

namespace {

// "123.4 K" for a message.
std::string kelvinText(double t) {
  return shortest(static_cast<float>(t)) + " K";
}

// The refusal of an end of the range outside the data range.
Refusal endInRange(const char* which, double t) {
  if (inDataRange(static_cast<float>(t))) return {};
  return {std::string("the ") + which + " temperature " + kelvinText(t) + " lies outside the data range (" +
          dataRangeKelvin() + ")"};
}

}  // namespace

Refusal temperatureRange(double from, double to, double step, std::vector<float>& temps) {
  temps.clear();
  if (!(step > 0.0) || !std::isfinite(step)) return {"the temperature step must be greater than 0"};
  if (Refusal r = endInRange("first", from)) return r;
  if (Refusal r = endInRange("last", to)) return r;
  const double count = std::floor(std::fabs(to - from) / step + 1e-9) + 1.0;
  if (count > kMaxCurvePoints) {
    return {"the range holds " + std::to_string(static_cast<long long>(count)) + " temperatures; at most " +
            std::to_string(kMaxCurvePoints) + " are allowed"};
  }
  const int n = static_cast<int>(count);
  const double dir = to >= from ? 1.0 : -1.0;
  temps.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) temps.push_back(static_cast<float>(from + dir * i * step));
  return {};
}

}  // namespace meldon
