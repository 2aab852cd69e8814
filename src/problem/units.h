// Units of measure at the edge of the program. Inside, temperatures are in
// kelvin and pressures in standard atmospheres; the front ends convert at
// input and output only.
#pragma once

#include <string>
#include <string_view>

#include "data/constants.h"
#include "data/state.h"
#include "problem/refusal.h"

namespace meldon {

// The standard atmosphere, Pa (exact, by definition).
inline constexpr double kPascalPerAtm = 101325.0;
// User pressure units in one standard atmosphere: the standard atmosphere
// in each unit, rounded once to a float.
inline constexpr float kKpaPerAtm = static_cast<float>(kPascalPerAtm / 1.0e3);
inline constexpr float kMpaPerAtm = static_cast<float>(kPascalPerAtm / 1.0e6);
inline constexpr float kBarPerAtm = static_cast<float>(kPascalPerAtm / 1.0e5);
static_assert(kKpaPerAtm == 101.325f && kMpaPerAtm == 0.101325f && kBarPerAtm == 1.01325f);
// psi in one standard atmosphere: 101325 Pa / 6894.757293 Pa = 14.69595,
// taken to five figures as the interactive program's unit set takes it, so
// that a pressure in psia means the same in every front end.
inline constexpr float kPsiaPerAtm = 14.696f;
// Temperature scales: T(K) = (t + offset)/factor. Fahrenheit through the
// Rankine scale, which is 1.8 times the kelvin one (both exact, by
// definition); Celsius through kKelvinAtZeroCelsius (data/constants.h).
inline constexpr float kRankineOffset = 459.67f;
inline constexpr float kFahrenheitFactor = 1.8f;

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
// barg and psig are gauge pressures: the pressure above a stated
// atmosphere of 1.01325 bar (one standard atmosphere, 14.696 psia).
enum class PresUnit { kPa, MPa, bar, psia, atm, barg, psig };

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
// Whether a user temperature lies in the data range 140-330 K, its ends
// converted to the user's scale and included.
bool inUserDataRange(TempUnit u, float t);
// The data range in kelvin, "140 K to 330 K", from kTdataMin and kTdataMax.
std::string dataRangeKelvin();
// What every front end says of a temperature outside the data range, the
// range in the user's scale with kelvin after it: "lies outside the data
// range -133.15 to 56.85 C (140 K to 330 K)"; in kelvin "lies outside the
// data range 140 K to 330 K".
std::string outsideDataRangeText(TempUnit u);
// An operating temperature a user gives (typed as written): above absolute
// zero, however far outside the data range. Refused, saying why, at or
// below it: "-300 C is at or below absolute zero (-273.15 C)".
Refusal checkOperatingTemperature(TempUnit u, float t, std::string_view typed);
// Degrees of the user's scale in one kelvin, for temperature differences
// (1.8 for F, else 1).
float degreesPerKelvin(TempUnit u);
// User pressure units per standard atmosphere (of the absolute scale for a
// gauge unit: 1.01325 for barg, 14.696 for psig).
float presFactor(PresUnit u);
// Whether u is a gauge unit, and the absolute unit of its scale (barg: bar,
// psig: psia; an absolute unit is its own).
bool isGauge(PresUnit u);
PresUnit absoluteUnit(PresUnit u);
// Absolute pressure (atm) of a user pressure: p / factor; for a gauge unit
// (p + factor) / factor, the atmosphere being one factor of the unit.
float toAtm(PresUnit u, float p);
// User pressure of an absolute pressure (atm): factor * patm; for a gauge
// unit factor * patm - factor.
float fromAtm(PresUnit u, float patm);
// A pressure a user gives: greater than 0 bar absolute. Refused, saying
// why (typed: the number as given): 0 or below for an absolute unit, at or
// below minus one atmosphere for a gauge unit.
Refusal checkUserPressure(PresUnit u, float p, std::string_view typed);
std::string_view tempLabel(TempUnit u);  // "K", "C", "F"
std::string_view presLabel(PresUnit u);  // "kPa", "MPa", "bar", "psia", "atm", "barg", "psig"
// The unit named by a label in any letter case; false when the name is
// none of them.
bool tempUnitNamed(std::string_view name, TempUnit& u);
// The same for a pressure unit; refused otherwise, naming the units. A bare
// "psi" is refused as well: it may mean absolute or gauge, and a gauge
// pressure read as absolute is one atmosphere too low, so the user says
// which ("'psi' is ambiguous: name psia (absolute) or psig (gauge, ...)").
Refusal presUnitNamed(std::string_view name, PresUnit& u);
// The pressure units a user may name, for messages: "kPa, MPa, bar, psia,
// atm, barg, psig".
std::string presUnitNames();

}  // namespace meldon
