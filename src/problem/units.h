// Units of measure at the edge of the program. Inside, temperatures are in
// kelvin and pressures in standard atmospheres; the front ends convert at
// input and output only.
#pragma once

#include <string_view>

#include "data/state.h"

namespace meldon {

// User pressure units in one standard atmosphere.
inline constexpr float kKpaPerAtm = 101.325f;
inline constexpr float kMpaPerAtm = 0.101325f;
inline constexpr float kBarPerAtm = 1.01325f;
inline constexpr float kPsiaPerAtm = 14.696f;
// Temperature scales: T(K) = (t + offset)/factor. Fahrenheit through the
// Rankine scale, which is 1.8 times the kelvin one.
inline constexpr float kRankineOffset = 459.67f;
inline constexpr float kFahrenheitFactor = 1.8f;
inline constexpr float kCelsiusOffset = 273.15f;

// The two unit sets of the interactive program: user temperature =
// tfact*T(K) - toffs, user pressure = pfact*P(atm).
struct UnitSet {
  std::string_view tunit;  // 1 character
  float toffs;
  float tfact;
  std::string_view punit;  // 5 characters, blank-padded
  float pfact;
};
inline constexpr UnitSet kUnitSets[2] = {
    {"F", kRankineOffset, kFahrenheitFactor, "psia ", kPsiaPerAtm},  // set 1
    {"K", 0.0f, 1.0f, "kPa  ", kKpaPerAtm},                          // set 2
};
// Stores unit set 1 or 2 in u.
void unitset(Units& u, int set);

// Units of the command-line tools and the libraries.
enum class TempUnit { K, C, F };
enum class PresUnit { kPa, MPa, bar, psia, atm };

// The units a user works in.
struct UserUnits {
  TempUnit t = TempUnit::C;
  PresUnit p = PresUnit::bar;
};

// Kelvin from a user temperature: K as is, C + 273.15, F as (t + 459.67)/1.8
// (the interactive program's own conversion, so equal inputs give equal K).
float toKelvin(TempUnit u, float t);
// User temperature from kelvin.
float fromKelvin(TempUnit u, float tk);
// Degrees of the user's scale in one kelvin, for temperature differences
// (1.8 for F, else 1).
float degreesPerKelvin(TempUnit u);
// User pressure units per standard atmosphere.
float presFactor(PresUnit u);
std::string_view tempLabel(TempUnit u);  // "K", "C", "F"
std::string_view presLabel(PresUnit u);  // "kPa", "MPa", "bar", "psia", "atm"
// The unit named by a label in any letter case ("psi" is psia); false when
// the name is none of them.
bool tempUnitNamed(std::string_view name, TempUnit& u);
bool presUnitNamed(std::string_view name, PresUnit& u);

}  // namespace meldon
