/*
 * Converts temperatures and pressures between the scales a user names and the kelvin and standard
 * atmospheres used inside, checks the values a user gives, and turns unit names into enumerators.
 * Each check works through the conversions: a temperature is tested after toKelvin, and a pressure
 * after toAtm, which combines presFactor with the gauge offset. The range and refusal texts come
 * from fromKelvin and the label functions. kPresUnits fixes one order for both the matching of
 * pressure names and their listing.
 */
#include "problem/units.h"

#include <cmath>

#include "data/screen.h"
#include "problem/limits.h"
#include "problem/text.h"

namespace meldon {

namespace {

// Every PresUnit value appears once, so presUnitNames lists exactly the labels that presUnitNamed
// accepts.
constexpr PresUnit kPresUnits[] = {PresUnit::kPa, PresUnit::MPa,  PresUnit::bar, PresUnit::psia,
                                   PresUnit::atm, PresUnit::barg, PresUnit::psig};

}  // namespace

void unitset(Units& u, int set) {
  // set is 1-based, so only 1 or 2 index the two-entry table.
  const UnitSet& s = kUnitSets[set - 1];
  u.tunit.set(s.tunit);
  u.toffs = s.toffs;
  u.tfact = s.tfact;
  u.punit.set(s.punit);
  u.pfact = s.pfact;
}

float toKelvin(TempUnit u, float t) {
  switch (u) {
    case TempUnit::K:
      return t;
    case TempUnit::C:
      return t + kKelvinAtZeroCelsius;
    case TempUnit::F:
      // Example: 32 F gives (32 + 459.67) / 1.8 = 273.15 K.
      return (t + kRankineOffset) / kFahrenheitFactor;
  }
  // Reached only for a value outside the enumerators, which is returned unchanged.
  return t;
}

float fromKelvin(TempUnit u, float tk) {
  switch (u) {
    case TempUnit::K:
      return tk;
    case TempUnit::C:
      return tk - kKelvinAtZeroCelsius;
    case TempUnit::F:
      // The inverse of toKelvin: 273.15 K gives 1.8 * 273.15 - 459.67 = 32 F.
      return kFahrenheitFactor * tk - kRankineOffset;
  }
  return tk;
}

bool inUserDataRange(TempUnit u, float t) {
  // The comparisons are strict, so a temperature equal to either converted end counts as inside.
  return !(t < fromKelvin(u, kTdataMin) || t > fromKelvin(u, kTdataMax));
}

std::string dataRangeKelvin() {
  return shortest(kTdataMin) + " K to " + shortest(kTdataMax) + " K";
}

std::string outsideDataRangeText(TempUnit u) {
  const std::string text = "lies outside the data range ";
  if (u == TempUnit::K) return text + dataRangeKelvin();
  return text + std::string(trim(fixed(fromKelvin(u, kTdataMin), 12, 2))) + " to " +
         std::string(trim(fixed(fromKelvin(u, kTdataMax), 12, 2))) + " " + std::string(tempLabel(u)) + " (" +
         dataRangeKelvin() + ")";
}

Refusal checkOperatingTemperature(TempUnit u, float t, std::string_view typed) {
  // NaN and both infinities fail isfinite and are refused, so the message is built only for a
  // refusal.
  if (std::isfinite(t) && toKelvin(u, t) > 0.0f) return {};
  const std::string unit(tempLabel(u));
  // Absolute zero is shown on the user's scale: for C, fromKelvin(C, 0) = -273.15.
  return {std::string(typed) + " " + unit + " is at or below absolute zero (" +
          std::string(trim(fixed(fromKelvin(u, 0.0f), 12, 2))) + " " + unit + ")"};
}

float degreesPerKelvin(TempUnit u) {
  return u == TempUnit::F ? kFahrenheitFactor : 1.0f;
}

float presFactor(PresUnit u) {
  switch (u) {
    case PresUnit::kPa:
      return kKpaPerAtm;
    case PresUnit::MPa:
      return kMpaPerAtm;
    case PresUnit::bar:
    // A gauge unit shares its absolute unit's factor; the one-atmosphere offset is applied in
    // toAtm and fromAtm.
    case PresUnit::barg:
      return kBarPerAtm;
    case PresUnit::psia:
    case PresUnit::psig:
      return kPsiaPerAtm;
    case PresUnit::atm:
      return 1.0f;
  }
  return 1.0f;
}

bool isGauge(PresUnit u) {
  return u == PresUnit::barg || u == PresUnit::psig;
}

PresUnit absoluteUnit(PresUnit u) {
  switch (u) {
    case PresUnit::barg:
      return PresUnit::bar;
    case PresUnit::psig:
      return PresUnit::psia;
    default:
      return u;
  }
}

float toAtm(PresUnit u, float p) {
  const float f = presFactor(u);
  // Example: 0 barg gives (0 + 1.01325) / 1.01325 = 1 atm, the same as 1.01325 bar.
  return isGauge(u) ? (p + f) / f : p / f;
}

float fromAtm(PresUnit u, float patm) {
  const float f = presFactor(u);
  // Example: 1 atm gives 1.01325 * 1 - 1.01325 = 0 barg.
  return isGauge(u) ? f * patm - f : f * patm;
}

Refusal checkUserPressure(PresUnit u, float p, std::string_view typed) {
  // NaN fails this comparison, so it is refused as well.
  if (toAtm(u, p) > 0.0f) return {};
  if (!isGauge(u)) return {"must be greater than 0 (got " + std::string(typed) + ")"};
  const std::string unit(presLabel(u));
  const std::string abs(presLabel(absoluteUnit(u)));
  std::string atmosphere = shortest(kBarPerAtm) + " bar";
  // For psig the atmosphere is also given in psia; for barg the absolute unit is bar, so it is
  // stated once.
  if (abs != "bar") atmosphere += ", " + shortest(presFactor(u)) + " " + abs;
  return {std::string(typed) + " " + unit + " is 0 or below 0 " + abs +
          " absolute (gauge pressures are read against an atmosphere of " + atmosphere + ")"};
}

std::string_view tempLabel(TempUnit u) {
  switch (u) {
    case TempUnit::K:
      return "K";
    case TempUnit::C:
      return "C";
    case TempUnit::F:
      return "F";
  }
  return "?";
}

std::string_view presLabel(PresUnit u) {
  switch (u) {
    case PresUnit::kPa:
      return "kPa";
    case PresUnit::MPa:
      return "MPa";
    case PresUnit::bar:
      return "bar";
    case PresUnit::psia:
      return "psia";
    case PresUnit::atm:
      return "atm";
    case PresUnit::barg:
      return "barg";
    case PresUnit::psig:
      return "psig";
  }
  return "?";
}

bool tempUnitNamed(std::string_view name, TempUnit& u) {
  // Surrounding blanks and letter case are ignored, so " k " names kelvin.
  const std::string t = lower(trim(name));
  for (TempUnit c : {TempUnit::K, TempUnit::C, TempUnit::F}) {
    if (t == lower(tempLabel(c))) {
      u = c;
      return true;
    }
  }
  return false;
}

Refusal presUnitNamed(std::string_view name, PresUnit& u) {
  const std::string t = lower(trim(name));
  for (PresUnit c : kPresUnits) {
    if (t == lower(presLabel(c))) {
      u = c;
      return {};
    }
  }
  // A bare "psi" is tested only after no label has matched.
  if (t == "psi") {
    return {"'" + std::string(name) + "' is ambiguous: name " + std::string(presLabel(PresUnit::psia)) +
            " (absolute) or " + std::string(presLabel(PresUnit::psig)) + " (gauge, above " +
            shortest(presFactor(PresUnit::psig)) + " psia)"};
  }
  return {"'" + std::string(name) + "' is not one of " + presUnitNames()};
}

std::string presUnitNames() {
  std::string s;
  // The separator goes before each name but the first.
  for (PresUnit c : kPresUnits) s += (s.empty() ? "" : ", ") + std::string(presLabel(c));
  return s;
}

}  // namespace meldon
