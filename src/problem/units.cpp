#include "problem/units.h"

#include "problem/text.h"

namespace meldon {

void unitset(Units& u, int set) {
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
      return t + kCelsiusOffset;
    case TempUnit::F:
      return (t + kRankineOffset) / kFahrenheitFactor;
  }
  return t;
}

float fromKelvin(TempUnit u, float tk) {
  switch (u) {
    case TempUnit::K:
      return tk;
    case TempUnit::C:
      return tk - kCelsiusOffset;
    case TempUnit::F:
      return kFahrenheitFactor * tk - kRankineOffset;
  }
  return tk;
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
      return kBarPerAtm;
    case PresUnit::psia:
      return kPsiaPerAtm;
    case PresUnit::atm:
      return 1.0f;
  }
  return 1.0f;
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
  }
  return "?";
}

bool tempUnitNamed(std::string_view name, TempUnit& u) {
  const std::string t = lower(trim(name));
  for (TempUnit c : {TempUnit::K, TempUnit::C, TempUnit::F}) {
    if (t == lower(tempLabel(c))) {
      u = c;
      return true;
    }
  }
  return false;
}

bool presUnitNamed(std::string_view name, PresUnit& u) {
  const std::string t = lower(trim(name));
  if (t == "psi") {
    u = PresUnit::psia;
    return true;
  }
  for (PresUnit c : {PresUnit::kPa, PresUnit::MPa, PresUnit::bar, PresUnit::psia, PresUnit::atm}) {
    if (t == lower(presLabel(c))) {
      u = c;
      return true;
    }
  }
  return false;
}

}  // namespace meldon
