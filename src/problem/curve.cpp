/*
 * Turns a range given as from, to and step into the values it holds, counting them in double
 * before any value is made, so an oversized range is refused with its count rather than built.
 * temperatureRange checks the step and both ends, builds the values in double with rangeValues,
 * then rounds each through decimal text to a float with decimalSteps. kelvinInDataRange and
 * temperatureCount give the matching refusals for temperatures given one by one or as a list.
 */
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
  // A finite double beyond the float range becomes an infinite float; the double itself is then
  // written, so the message shows 1e300 as typed rather than inf.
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
  // Example: 0 to 10 in steps of 3 gives steps 3.33, whole 3 and a remainder above 1e-9, so count
  // 3 + 1 + 1 = 5 (0, 3, 6, 9, 10). For 0 to 9, steps is 3 (the 1e-9 absorbs a quotient such as
  // 2.9999999999), so count is 4.
  const double steps = std::fabs(to - from) / step;
  const double whole = std::floor(steps + 1e-9);
  // The end off the steps is one value more.
  const double count = whole + 1.0 + (steps - whole > 1e-9 ? 1.0 : 0.0);
  // Written negated so that a NaN count (from infinite or NaN inputs) is refused too.
  if (!(count <= most)) return tooMany(count, most, what);
  n = static_cast<int>(count);
  return {};
}

Refusal rangeValues(double from, double to, double step, int most, const char* what,
                    std::vector<double>& values) {
  values.clear();
  int n = 0;
  if (Refusal r = rangeCount(from, to, step, most, what, n)) return r;
  const double dir = to >= from ? 1.0 : -1.0;
  values.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Only the last can pass the end: it is the end itself.
    const double v = from + dir * i * step;
    // dir makes the test work both ways: from 0 to 10 in steps of 3, i = 4 gives v = 12, which
    // lies past 10, so 10 is pushed.
    values.push_back(dir * (v - to) > 0.0 ? to : v);
  }
  return {};
}

std::vector<float> decimalSteps(const std::vector<double>& values, int decimals) {
  std::vector<float> floats;
  floats.reserve(values.size());
  for (const double g : values) {
    float v = 0.0f;
    parseRealItem(fixedDecimals(g, decimals), v);
    // -0.0f compares equal to 0.0f, so this stores a positive zero in its place.
    if (v == 0.0f) v = 0.0f;  // no negative zero
    floats.push_back(v);
  }
  return floats;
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
  // The negated test also refuses a NaN step.
  if (!(step > 0.0) || !std::isfinite(step)) return {"the temperature step must be greater than 0"};
  if (Refusal r = endInRange("first", from)) return r;
  if (Refusal r = endInRange("last", to)) return r;
  std::vector<double> values;
  if (Refusal r = rangeValues(from, to, step, kMaxCurvePoints, "temperatures", values)) return r;
  // Example: from 0, step 0.1, to 1 gives 1 decimal, so a double such as 0.30000000000000004
  // becomes "0.3" and then 0.3f.
  const int decimals = std::max({decimalsWritten(shortestDouble(from)), decimalsWritten(shortestDouble(step)),
                                 decimalsWritten(shortestDouble(to))});
  temps = decimalSteps(values, decimals);
  return {};
}

}  // namespace meldon
