// MELDON as a C++ library: the hydrate formation conditions of a natural gas
// (or gas with condensate) in contact with free water, with or without
// an organic inhibitor (methanol, MEG or ethanol) and salts, on the calculation of the interactive program
// and of meldon-batch.
//
//   #include <meldon/meldon.hpp>
//
//   const meldon::api::Gas gas{{"methane", 0.9}, {"ethane", 0.07}, {"propane", 0.03}};
//   const meldon::api::HydratePoint p = meldon::api::hydratePoint(gas, 280.0);
//   // p.pressure_pa, p.structure, p.phase, p.converged, p.notes
//
// Units. SI at this boundary, the unit in every name: temperatures in kelvin
// (temperature_k), pressures in pascal (pressure_pa), temperature
// differences in kelvin (subcooling_k). Inhibitor amounts are weight percent
// in the free water (methanol_wt_percent, wt_percent, salt_wt_percent). Inside, the
// calculation works in single precision: computed values are its results
// converted exactly, with about six meaningful significant digits, so that
// they print as meldon-batch prints them at any precision; a temperature
// that was asked for comes back as the decimal number it was given as.
//
// Data range. Temperatures must lie within 140 K to 330 K, the range of the
// data behind the model, except those of operating points (operatingMargin,
// methanolDose), which may lie anywhere above absolute zero: a point above
// the range is outside the hydrate region where no hydrate is stable there
// (see operatingMargin), and a note says so.
//
// Errors. A description or an argument that cannot be taken throws
// InputError (a std::invalid_argument) before anything is computed; its
// message names the argument and the reason. A calculation that runs but
// finds no answer is not an error: its result says so (converged, status).
//
// Calls and threads. Every function computes from a fresh copy of the
// loaded problem, so a result never depends on what was computed before.
// Gas and Inhibitor are immutable values: copying or moving one shares its
// description, and a moved-from Gas or Inhibitor is still the same gas or
// inhibitor. Any function may be called from several threads at once, on
// the same or on different objects: the library keeps no state between
// calls.
//
// Locales. Numbers are read and written in the classic form (a decimal
// point) whatever locale the process has set with setlocale or
// std::locale::global.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace meldon::api {

// ---------------------------------------------------------------------------
// Errors.

// A description or argument refused: an unknown component or salt, a
// fraction or amount outside its range, a temperature outside 140-330 K (of
// an operating point: at or below 0 K), a pressure that is not greater than
// 0.
class InputError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The calculation could not be set up for a description that passed the
// checks. Not expected to occur; reported rather than computed around.
class CalculationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
struct GasData;
struct InhibitorData;
struct Access;
}  // namespace detail

// ---------------------------------------------------------------------------
// The gas.

// One component: a name of the component table in any letter case, with or
// without blanks and hyphens ("methane", "i-butane", "Carbon Dioxide"), a
// common alternative or formula ("isobutane", "CO2", "H2S"), or its
// substance code 1-16; and its mole fraction in the water-free gas.
struct Component {
  std::string name;
  double mole_fraction = 0.0;

  Component(std::string name, double mole_fraction);
  Component(int code, double mole_fraction);
};

// The water-free gas or gas-with-condensate in contact with the free water.
class Gas {
 public:
  // The components, in any order. A component with fraction 0 is left out.
  // The amounts are mole fractions, or mol % when one of them exceeds 1 (as
  // meldon-batch's --feed reads them; notes() says so). Fractions that sum
  // to 1 within 0.001 are used as given, others are divided by their sum
  // (normalised() and notes() tell). Throws InputError for an unknown name
  // or code, an amount below 0 or above 100 mol %, a component listed
  // twice, more than 20 components, fractions that are all 0, or a gas
  // without a hydrate former of structure I or II.
  explicit Gas(const std::vector<Component>& components);
  Gas(std::initializer_list<Component> components);
  // Copied or moved, a Gas shares its description; the one moved from
  // stays valid and unchanged.
  Gas(const Gas&) = default;
  Gas(Gas&& other) noexcept;
  Gas& operator=(const Gas&) = default;
  Gas& operator=(Gas&& other) noexcept;
  ~Gas() = default;

  // The components as the calculation takes them: their keys (the names of
  // componentNames()), the fractions as used (normalised), the hydrate
  // formers first.
  std::vector<Component> components() const;
  // Whether the fractions given were divided by their sum.
  bool normalised() const;
  // How the amounts were taken, in sentences, as meldon-batch notes them:
  // read as mol %, normalised (with their sum). Empty when used as given.
  std::vector<std::string> notes() const;

  // The components as they were given to the constructor: in their order,
  // names as written, fractions before normalising, zeros included.
  // Gas(g.givenComponents()) is a gas equal to g (how a gas is sent to another
  // process: the Python module pickles it so).
  std::vector<Component> givenComponents() const;

  // Equal gases are the same calculation: the same components in the same
  // order with the same fractions as used, to the last bit, and the same
  // normalised(); the names they were given by do not matter.
  friend bool operator==(const Gas& a, const Gas& b);
  friend bool operator!=(const Gas& a, const Gas& b) { return !(a == b); }

 private:
  friend struct detail::Access;
  std::shared_ptr<const detail::GasData> data_;
};

// ---------------------------------------------------------------------------
// The inhibitor in the free water.

// The basis of the fractions of a salt mixture.
enum class Basis { mole, weight };

// The organic inhibitor of the free water, one at a time: methanol, MEG
// (monoethylene glycol, to 70 wt%) or ethanol (to 60 wt%). The water
// activity of MEG and ethanol solutions is fitted to their measured freezing
// points and vapour pressures; no measured hydrate points with them lie
// behind the model, and every result with them carries the note
// water_activity_only (docs/inhibitors.md).
enum class Agent { methanol, meg, ethanol };

// The inhibitors in the free water.
enum class InhibitorKind {
  none,
  methanol,
  salt,
  methanol_and_salt,
  meg,
  meg_and_salt,
  ethanol,
  ethanol_and_salt
};

// One salt of a brine: "NaCl", "Na2SO4", "NaF", "KBr", "KCl", "CaCl2",
// "MgCl2" or "SrCl2" (any letter case), and its fraction in the mixture.
struct Salt {
  std::string name;
  double fraction = 0.0;
};

class Inhibitor {
 public:
  // No inhibitor: the free water is pure.
  Inhibitor();
  // methanol_wt_percent: methanol in the free water, 0 to 50 wt% (the limit
  // of the methanol model); none when empty. salt_wt_percent: salt in the
  // free water, 0 to below 100 wt%; none when empty. salts: the salts of the
  // brine with their fractions on the basis given (NaCl alone when empty);
  // fractions that do not sum to 1 are divided by their sum. Throws
  // InputError for an amount outside its range (NaN and infinities
  // included), salts without a salt amount, an unknown salt, a fraction
  // that is not positive or not finite, fractions beyond the float range
  // (above 3.4e38, alone or summed), a salt listed twice or more than 8
  // salts.
  explicit Inhibitor(std::optional<double> methanol_wt_percent,
                     std::optional<double> salt_wt_percent = std::nullopt,
                     const std::vector<Salt>& salts = {}, Basis basis = Basis::mole);
  // Any organic agent: wt_percent of agent in the free water, 0 to its
  // model's limit (methanol 50, MEG 70, ethanol 60 wt%); none when empty.
  // The rest, and the refusals, as above: Inhibitor(Agent::meg, 30.0).
  Inhibitor(Agent agent, std::optional<double> wt_percent,
            std::optional<double> salt_wt_percent = std::nullopt, const std::vector<Salt>& salts = {},
            Basis basis = Basis::mole);
  // Methanol alone; salt (a mixture when salts are given) alone.
  static Inhibitor methanol(double methanol_wt_percent);
  static Inhibitor salt(double salt_wt_percent, const std::vector<Salt>& salts = {},
                        Basis basis = Basis::mole);
  // Copied or moved, an Inhibitor shares its description; the one moved
  // from stays valid and unchanged.
  Inhibitor(const Inhibitor&) = default;
  Inhibitor(Inhibitor&& other) noexcept;
  Inhibitor& operator=(const Inhibitor&) = default;
  Inhibitor& operator=(Inhibitor&& other) noexcept;
  ~Inhibitor() = default;

  // The agent and/or salt, or none.
  InhibitorKind kind() const;
  // The organic agent (methanol unless another was given) and its amount.
  Agent agent() const;
  std::optional<double> wtPercent() const;
  // The amount of methanol: empty for another agent.
  std::optional<double> methanolWtPercent() const;
  std::optional<double> saltWtPercent() const;
  // The salts of the brine with their fractions on the basis asked for
  // (each sums to 1).
  std::vector<Salt> salts(Basis basis = Basis::mole) const;
  // The salts and their basis as they were given to the constructor (no
  // salts: empty, mole): Inhibitor(i.methanolWtPercent(), i.saltWtPercent(),
  // i.givenSalts(), i.givenBasis()) is an inhibitor equal to i (how an
  // inhibitor is sent to another process).
  std::vector<Salt> givenSalts() const;
  Basis givenBasis() const;
  // How the salts were taken, in sentences, as meldon-batch notes them: the
  // fractions normalised (with their sum). Empty when used as given.
  std::vector<std::string> notes() const;

  // Equal inhibitors are the same calculation: the same amounts and the
  // same salts with the same fractions on both bases, to the last bit.
  friend bool operator==(const Inhibitor& a, const Inhibitor& b);
  friend bool operator!=(const Inhibitor& a, const Inhibitor& b) { return !(a == b); }

 private:
  friend struct detail::Access;
  std::shared_ptr<const detail::InhibitorData> data_;
};

// ---------------------------------------------------------------------------
// Results.

// A remark on a result: where it rests on a weak spot of the model or of a
// search. code: a short fixed identifier, the same as meldon-batch writes in
// its notes column ("salt_raises_methanol", "salt_above_solubility",
// "langmuir_capped", "pressure_above_data", "search_limit",
// "above_quadruple_point", "above_data_range", "below_data_range",
// "split_missed", "water_activity_only"), or "no_convergence" (no pressure), or
// "calculation_message" (a line the calculation wrote); text: a sentence
// for a reader.
struct Note {
  std::string code;
  std::string text;
};

// The hydrate structure: structure I or II (the values are the structures'
// numbers).
enum class Structure { I = 1, II = 2 };

// The hydrate equilibrium at one temperature.
struct HydratePoint {
  double temperature_k = 0.0;
  // Hydrate equilibrium pressure of the structure reported; NaN when the
  // pressure search did not converge.
  double pressure_pa = std::numeric_limits<double>::quiet_NaN();
  // Of the structures the gas can form, the one with the lower pressure;
  // none when not converged.
  std::optional<Structure> structure;
  // Phase condition at equilibrium: the phases beside the hydrate (H), ice
  // (I) and/or liquid water (Lw), vapour (V), hydrocarbon liquid (Lhc), e.g.
  // "Lw-H-V", "I-H-V", "Lw-H-V-Lhc"; empty when not converged. One fluid
  // phase above the gas's pseudo-critical temperature is the gas (V).
  std::string phase;
  bool converged = false;
  std::vector<Note> notes;
};

struct HydrateCurve {
  std::vector<HydratePoint> points;  // one per temperature, in the order asked
  double ice_point_k = 0.0;          // ice point of the free water, K (NaN: see icePoint)
};

enum class FormationStatus {
  found,           // the formation temperature lies in the data range
  below_range,     // hydrates form at this pressure only below 140 K
  above_range,     // the hydrate pressure at 330 K is still below this pressure
  no_convergence,  // the pressure search failed where the answer lies
  search_limit     // the search stopped at its limit of evaluations (see the notes)
};

struct FormationTemperature {
  FormationStatus status = FormationStatus::no_convergence;
  // found: the hydrate formation temperature, within 0.01 K: hydrates form
  // below it at this pressure. NaN otherwise.
  double temperature_k = std::numeric_limits<double>::quiet_NaN();
  // found: the hydrate point at temperature_k. below_range: the coldest
  // converged point (its pressure still at or above the one asked).
  // above_range: the point at 330 K. no_convergence: the warmest converged
  // point below the failure, or the failed point when none converged.
  HydratePoint point;
  // found: the hydrate pressure steps across pressure_pa at temperature_k
  // (where the curve changes branch: the water turns from ice to inhibited
  // liquid, or a Langmuir constant is capped) rather than passing through
  // it; point is then the end of the lower branch.
  bool at_step = false;
  int evaluations = 0;  // hydrate-pressure evaluations made
};

// The verdict follows from the formation temperature at the operating
// pressure (the highest temperature at which hydrates can form there):
// hydrates can form at and below it.
enum class Verdict {
  hydrate_risk,            // at or below the formation temperature (or every temperature of the range forms)
  outside_hydrate_region,  // above it (or no temperature of the range forms)
  no_convergence,          // neither the formation temperature nor the hydrate pressure at T is known
  beyond_data_range        // the operating temperature lies outside 140-330 K and the data decide nothing
};

// Highest pressure of the measured hydrate conditions behind the model, Pa
// (methane at 302.1 K): above it no measurement checks a result, and the
// result's notes say so (pressure_above_data).
inline constexpr double kMeasuredPressureMaxPa = 74.291e6;

// An operating temperature outside the data range is not computed:
// at_temperature has no pressure (not converged, its notes say why), the
// formation temperature at the pressure is searched as always, and the
// verdict follows from the range's side. Above 330 K: outside the hydrate
// region when the hydrate pressure at 330 K lies above the operating
// pressure (the hydrate pressure rises with temperature), or, where that
// search does not converge, at pressures up to kMeasuredPressureMaxPa (the
// measured range: no natural-gas hydrate is stable above 330 K there); else
// beyond_data_range. Below 140 K: hydrate_risk when the formation
// temperature lies in the range or above it, else beyond_data_range.
struct OperatingMargin {
  Verdict verdict = Verdict::no_convergence;
  HydratePoint at_temperature;     // hydrate point at the operating temperature
  FormationTemperature formation;  // formation temperature at the operating pressure
  // formation.temperature_k minus the operating temperature, K: at or above
  // 0 exactly when the verdict is hydrate_risk; NaN unless the formation
  // temperature was found.
  double subcooling_k = std::numeric_limits<double>::quiet_NaN();
};

enum class DoseStatus {
  none_needed,       // without the agent the point already lies outside the region
  found,             // the least dose on a 0.1 wt% grid
  not_enough,        // even the agent's limit (methanol 50 wt%) leaves the point inside the region
  no_convergence,    // the pressure search failed at one of the doses
  beyond_data_range  // the operating temperature lies outside 140-330 K and no answer follows
};

struct MethanolDose {
  DoseStatus status = DoseStatus::no_convergence;
  // Methanol in the free water, wt%: found, the least dose; not_enough, 50;
  // none_needed, 0; no_convergence, the dose that failed; beyond_data_range, 0.
  double methanol_wt_percent = 0.0;
  HydratePoint point;  // the hydrate point at that dose
  HydratePoint below;  // found: the hydrate point 0.1 wt% lower; else empty
                       // (not converged, no pressure)
  int evaluations = 0;
};

struct InhibitorDose {
  DoseStatus status = DoseStatus::no_convergence;
  Agent agent = Agent::methanol;  // the agent dosed
  // The agent in the free water, wt%: found, the least dose; not_enough, its
  // model's limit; none_needed, 0; no_convergence, the dose that failed;
  // beyond_data_range, 0.
  double wt_percent = 0.0;
  HydratePoint point;  // the hydrate point at that dose
  HydratePoint below;  // found: the hydrate point 0.1 wt% lower; else empty
  int evaluations = 0;
};

// ---------------------------------------------------------------------------
// Calculations. Each throws InputError for a temperature outside 140-330 K
// (operatingMargin and methanolDose: at or below 0 K) or a pressure that is
// not greater than 0 (or not finite), and CalculationError when the problem
// cannot be set up.

// The hydrate equilibrium pressure at temperature_k, with the structure and
// the phase condition: the result of one prediction of the interactive
// program at that temperature. Its notes hold the messages the calculation
// wrote while computing it.
HydratePoint hydratePoint(const Gas& gas, double temperature_k, const Inhibitor& inhibitor = Inhibitor());

// Called by a curve before each of its points with the points done so far
// and the points asked for (done < total). An exception it throws ends the
// curve and leaves hydrateCurve with it, no further point computed: a
// caller stops a long curve this way (the Python module checks for Ctrl-C
// here), or shows its progress.
using CurveProgress = std::function<void(std::size_t done, std::size_t total)>;

// The checks of the arguments of operatingMargin and methanolDose
// (checkOperatingTemperature, checkPressure) and of formationTemperature
// (checkPressure), without computing anything: each throws the InputError
// the calculation would, the argument called name in its message. For a
// caller that checks a whole list of points before it computes one.
void checkOperatingTemperature(double temperature_k, const std::string& name = "temperature_k");
void checkPressure(double pressure_pa, const std::string& name = "pressure_pa");

// Temperatures of one curve, at most: the limit of meldon-batch.
inline constexpr std::size_t kMaxCurveTemperatures = 10000;
// Throws the InputError of hydrateCurve for a list of n temperatures when n
// exceeds kMaxCurveTemperatures: for a caller that learns the length of a
// list before it converts it.
void checkCurveLength(std::size_t n);

// The hydrate curve at from_temperature_k, from + step_k, ... up to (or
// down to) to_temperature_k, and to_temperature_k itself after a shorter
// last step when it lies off the steps; at most kMaxCurveTemperatures temperatures. Each point
// is the one hydratePoint gives, its notes included. Throws InputError for
// a step that is not greater than 0, for ends outside the data range and
// for a range of more temperatures (the message gives their count, however
// large).
HydrateCurve hydrateCurve(const Gas& gas, double from_temperature_k, double to_temperature_k, double step_k,
                          const Inhibitor& inhibitor = Inhibitor(), const CurveProgress& progress = {});
// The hydrate curve at the temperatures given, at most
// kMaxCurveTemperatures of them.
HydrateCurve hydrateCurve(const Gas& gas, const std::vector<double>& temperatures_k,
                          const Inhibitor& inhibitor = Inhibitor(), const CurveProgress& progress = {});

// The hydrate formation temperature at pressure_pa: the highest temperature
// in 140-330 K at which the hydrate pressure equals pressure_pa; hydrates
// form below it.
FormationTemperature formationTemperature(const Gas& gas, double pressure_pa,
                                          const Inhibitor& inhibitor = Inhibitor());

// How far the operating point (temperature_k, pressure_pa) lies from the
// hydrate region: the hydrate pressure at its temperature, the formation
// temperature at its pressure, the verdict and the subcooling.
OperatingMargin operatingMargin(const Gas& gas, double temperature_k, double pressure_pa,
                                const Inhibitor& inhibitor = Inhibitor());

// The least methanol dose (0.1 wt% grid, 0.1 to 50 wt% in the free water) at
// which the hydrate pressure at temperature_k reaches pressure_pa, so that
// the operating point lies outside the hydrate region. The methanol of the
// inhibitor is replaced by the doses tried; its salt stays in the water.
// Above the data range: none_needed where operatingMargin finds the point
// outside by the rule of the data range, else beyond_data_range, as below
// it; the point then has no pressure.
MethanolDose methanolDose(const Gas& gas, double temperature_k, double pressure_pa,
                          const Inhibitor& inhibitor = Inhibitor());
// The least dose of agent, as methanolDose, from 0.1 wt% to the limit of the
// agent's model (methanol 50, MEG 70, ethanol 60 wt%); the organic agent of
// the inhibitor is replaced by the doses tried, its salt stays. Every dose
// of MEG or ethanol other than none_needed carries water_activity_only.
InhibitorDose inhibitorDose(const Gas& gas, double temperature_k, double pressure_pa, Agent agent,
                            const Inhibitor& inhibitor = Inhibitor());

// The ice point of the free water with the inhibitor, K: ice below it,
// liquid water above it. NaN when it lies below the data range (140 K),
// where a brine far beyond saturation carries the freezing-point
// correlation.
double icePoint(const Gas& gas, const Inhibitor& inhibitor = Inhibitor());

// The keys of the components (substance codes 1-16, in order), one
// spelling, lower case with hyphens ("methane", "i-butane",
// "hydrogen-sulfide", "carbon-dioxide"), as meldon-batch's JSON documents
// write them; and the names of the salts (ids 1-8).
std::vector<std::string> componentNames();
std::vector<std::string> saltNames();

// The code of a value: the word meldon-batch writes for it in its JSON
// documents and CSV files, and the name of the value in the Python module
// ("below_range", "hydrate_risk", "II").
std::string to_string(FormationStatus status);
std::string to_string(Verdict verdict);
std::string to_string(DoseStatus status);
std::string to_string(Structure structure);
std::string to_string(InhibitorKind kind);
std::string to_string(Agent agent);

// The version of the library, "major.minor.patch".
std::string version();

}  // namespace meldon::api
