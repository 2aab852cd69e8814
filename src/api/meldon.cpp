// The public library: SI values in, the problem layer's inputs and studies,
// SI values and exceptions out. Every rule lives in the problem layer; this
// file only translates.
#include "meldon/meldon.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>

#include "data/tables.h"
#include "problem/codes.h"
#include "problem/curve.h"
#include "problem/feed.h"
#include "problem/inhibitor.h"
#include "problem/limits.h"
#include "problem/margin.h"
#include "problem/notes.h"
#include "problem/numbers.h"
#include "problem/phase.h"
#include "problem/study.h"
#include "problem/text.h"
#include "problem/units.h"
#include "problem/version.h"

namespace meldon::api {

namespace detail {

struct GasData {
  Feed feed;  // checked, normalised, formers first
  bool normalised = false;
  std::vector<std::string> notes;  // how the amounts were taken (feedReadingNotes)
  std::vector<Component> given;    // the constructor's argument
};

struct InhibitorData {
  InhibitorInput inh;       // checked; a mixture normalised on both bases
  std::vector<Salt> salts;  // the constructor's salts and basis
  Basis basis = Basis::mole;
  std::vector<std::string> notes;  // the salt fractions normalised (saltsNormalisedNote)
};

struct Access {
  static const Feed& feed(const Gas& g) { return g.data_->feed; }
  static const InhibitorInput& inh(const Inhibitor& i) { return i.data_->inh; }
};

}  // namespace detail

namespace {

using detail::Access;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ice point in K, NaN where the model states none (icePointKnown).
double iceOf(float tice) {
  return icePointKnown(tice) ? static_cast<double>(tice) : kNaN;
}

// Pascal in a kilopascal: pressures pass through the kilopascal, the unit
// the tools convert with, so that the library and meldon-batch in kPa take
// the same pressure in atm to the last bit.
constexpr double kPaPerKpa = 1000.0;

static_assert(kMaxCurveTemperatures == static_cast<std::size_t>(kMaxCurvePoints));

// The library's enums list the values of the problem layer's (problem/codes.h)
// in the same order, so that a value converts by its number; the asserts
// keep the two in step.
template <typename To, typename From>
constexpr To as(From v) {
  return static_cast<To>(static_cast<int>(v));
}
static_assert(as<FormationStatus>(meldon::FormationStatus::found) == FormationStatus::found);
static_assert(as<FormationStatus>(meldon::FormationStatus::belowRange) == FormationStatus::below_range);
static_assert(as<FormationStatus>(meldon::FormationStatus::aboveRange) == FormationStatus::above_range);
static_assert(as<FormationStatus>(meldon::FormationStatus::noConvergence) == FormationStatus::no_convergence);
static_assert(as<FormationStatus>(meldon::FormationStatus::searchLimit) == FormationStatus::search_limit);
static_assert(as<DoseStatus>(meldon::DoseStatus::noneNeeded) == DoseStatus::none_needed);
static_assert(as<DoseStatus>(meldon::DoseStatus::found) == DoseStatus::found);
static_assert(as<DoseStatus>(meldon::DoseStatus::notEnough) == DoseStatus::not_enough);
static_assert(as<DoseStatus>(meldon::DoseStatus::noConvergence) == DoseStatus::no_convergence);
static_assert(as<DoseStatus>(meldon::DoseStatus::beyondDataRange) == DoseStatus::beyond_data_range);
static_assert(as<Verdict>(meldon::Verdict::hydrateRisk) == Verdict::hydrate_risk);
static_assert(as<Verdict>(meldon::Verdict::outsideHydrateRegion) == Verdict::outside_hydrate_region);
static_assert(as<Verdict>(meldon::Verdict::noConvergence) == Verdict::no_convergence);
static_assert(as<Verdict>(meldon::Verdict::beyondDataRange) == Verdict::beyond_data_range);
static_assert(as<Structure>(meldon::Structure::I) == Structure::I);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::none) == InhibitorKind::none);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::methanol) == InhibitorKind::methanol);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::salt) == InhibitorKind::salt);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::methanolAndSalt) == InhibitorKind::methanol_and_salt);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::meg) == InhibitorKind::meg);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::megAndSalt) == InhibitorKind::meg_and_salt);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::ethanol) == InhibitorKind::ethanol);
static_assert(as<InhibitorKind>(meldon::InhibitorKind::ethanolAndSalt) == InhibitorKind::ethanol_and_salt);
static_assert(as<Agent>(meldon::Agent::methanol) == Agent::methanol);
static_assert(as<Agent>(meldon::Agent::meg) == Agent::meg);
static_assert(as<Agent>(meldon::Agent::ethanol) == Agent::ethanol);
static_assert(as<Structure>(meldon::Structure::II) == Structure::II);
static_assert(static_cast<float>(kMeasuredPressureMaxPa / 1.0e6) == kMeasuredPmaxMpa);

// "12.5" for a message: the shortest decimal that reads back as the value.
std::string number(double v) {
  return shortestDouble(v);
}

// The shortest decimal that reads back as the float v, as a double: a value
// that was given (a temperature asked for, a fraction) comes back as the
// decimal number it was given as (283.15 rather than 283.149993896484375).
// Both conversions are std::charconv's, the same under every locale.
double given(float v) {
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0.0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

[[noreturn]] void refuse(const std::string& what) {
  throw InputError(what);
}

// A fraction or an amount for the problem layer, which works in float: a
// finite value beyond the float range is refused here as out of range,
// rather than passed on as an infinity. what: "salts: NaCl" for the message.
float floatArg(const std::string& what, double v) {
  if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    refuse(what + ": " + numberFault(number(v), NumberRead::outOfRange, ""));
  }
  return static_cast<float>(v);
}

// A temperature argument inside the data range, in K.
float kelvinArg(const char* name, double t) {
  const float tk = static_cast<float>(t);
  if (Refusal r = kelvinInDataRange(name, tk, number(t))) refuse(r.why);
  return tk;
}

// The temperature of an operating point, in K: any above absolute zero;
// the studies answer outside the data range too.
float operatingKelvinArg(const char* name, double t) {
  const float tk = static_cast<float>(t);
  if (!(tk > 0.0f) || !std::isfinite(tk)) {
    refuse(std::string(name) + " = " + number(t) + " must be above absolute zero (0 K)");
  }
  return tk;
}

// Whether two stored amounts are the same number to the last bit: 0 and -0
// are not, and the calculation may tell them apart.
bool sameBits(float x, float y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

// A pressure argument greater than 0, in atm.
float atmArg(const char* name, double p) {
  if (!(p > 0.0) || !std::isfinite(p))
    refuse(std::string(name) + " = " + number(p) + " must be greater than 0");
  // A pressure the float range cannot hold: 1e300 Pa, or 1e-300 Pa that
  // would become 0.
  const double kpa = p / kPaPerKpa;
  const bool fits = kpa <= static_cast<double>(std::numeric_limits<float>::max());
  const float patm = fits ? static_cast<float>(kpa) / presFactor(PresUnit::kPa) : 0.0f;
  if (!(patm > 0.0f) || !std::isfinite(patm)) {
    refuse(std::string(name) + ": " + numberFault(number(p), NumberRead::outOfRange, ""));
  }
  return patm;
}

double pascalOf(float patm) {
  return static_cast<double>(presFactor(PresUnit::kPa) * patm) * kPaPerKpa;
}

// A loaded problem with the stream the calculation writes its messages to,
// in the classic locale whatever the caller made the global one.
struct Run {
  std::ostringstream messages;
  Model model;
};

std::unique_ptr<Run> load(const Gas& gas, const InhibitorInput& inh) {
  auto run = std::make_unique<Run>();
  run->messages.imbue(std::locale::classic());
  if (loadModel(run->model, Access::feed(gas), inh, run->messages) != 0) {
    throw CalculationError("the property loader refused the gas: " + run->messages.str());
  }
  return run;
}

std::unique_ptr<Run> load(const Gas& gas, const Inhibitor& inhibitor) {
  return load(gas, Access::inh(inhibitor));
}

// The notes of a hydrate point: where it comes from a weak spot of the model
// (the problem layer's notes, found for the answer it belongs to), whether
// it converged, and messages, what the calculation wrote while computing it.
std::vector<Note> notesOf(const Point& p, Notes found, std::string_view messages) {
  std::vector<Note> notes;
  // A point outside the data range is not computed (its notes say why).
  if (!p.converged && inDataRange(p.temperatureK)) {
    notes.push_back({"no_convergence",
                     "the hydrate pressure search stopped without converging (at its iteration limit, or "
                     "because the structure does not form here): there is no pressure"});
  }
  for (const NoteInfo& n : kNoteInfo) {
    if ((found & n.bit) != 0) notes.push_back({std::string(n.code), std::string(n.text)});
  }
  for (const std::string_view l : split(messages, '\n')) {
    if (!trim(l).empty()) notes.push_back({"calculation_message", std::string(trim(l))});
  }
  return notes;
}

HydratePoint pointOf(const Point& p, float tice, Notes found, std::string_view messages = {}) {
  HydratePoint h;
  h.temperature_k = static_cast<double>(p.temperatureK);
  h.converged = p.converged;
  h.pressure_pa = p.converged ? pascalOf(p.pressureAtm) : kNaN;
  if (p.converged) h.structure = as<Structure>(p.structure);
  if (p.converged) h.phase = std::string(code(phaseCondition(p.fluids, p.temperatureK, tice)));
  h.notes = notesOf(p, found, messages);
  return h;
}

// The hydrate point at the temperature asked for, tk, with the messages
// written while computing it.
HydratePoint pointAt(Run& run, float tk) {
  const std::string::size_type before = run.messages.str().size();
  const Point p = meldon::hydratePoint(run.model, tk);
  const std::string all = run.messages.str();
  const Notes found = resultNotes(run.model, p);
  HydratePoint h = pointOf(p, run.model.icePointK, found, std::string_view(all).substr(before));
  h.temperature_k = given(tk);
  return h;
}

FormationTemperature formationOf(const Formation& f, float tice, Notes found) {
  FormationTemperature r;
  r.status = as<FormationStatus>(f.status);
  r.temperature_k =
      f.status == meldon::FormationStatus::found ? static_cast<double>(f.point.temperatureK) : kNaN;
  r.point = pointOf(f.point, tice, found);
  r.at_step = f.status == meldon::FormationStatus::found && f.atStep;
  r.evaluations = f.evaluations;
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Gas and inhibitor.

Component::Component(std::string name, double mole_fraction)
    : name(std::move(name)), mole_fraction(mole_fraction) {}

Component::Component(int code, double mole_fraction)
    : name(std::to_string(code)), mole_fraction(mole_fraction) {}

Gas::Gas(const std::vector<Component>& components) {
  // The amounts by the command line's rule: mole fractions, or mol % when
  // one of them exceeds 1.
  std::vector<TypedAmount> items;
  items.reserve(components.size());
  for (const Component& c : components) {
    TypedAmount a;
    a.name = c.name;
    a.amount = floatArg("gas: the mole fraction of " + c.name, c.mole_fraction);
    a.text = shortest(a.amount);
    items.push_back(std::move(a));
  }
  auto d = std::make_shared<detail::GasData>();
  AmountReading reading;
  if (Refusal r = feedOfAmounts(items, false, d->feed, reading)) refuse("gas: " + r.why);
  float sum = 0.0f;
  if (Refusal r = readyFeed(d->feed, sum, d->normalised)) refuse("gas: " + r.why);
  d->notes = feedReadingNotes(reading, d->normalised, sum);
  d->given = components;
  data_ = std::move(d);
}

Gas::Gas(std::initializer_list<Component> components) : Gas(std::vector<Component>(components)) {}

// A move copies the shared pointer: the moved-from object keeps it.
Gas::Gas(Gas&& other) noexcept : data_(other.data_) {}

Gas& Gas::operator=(Gas&& other) noexcept {
  data_ = other.data_;
  return *this;
}

std::vector<Component> Gas::components() const {
  std::vector<Component> out;
  const Feed& f = data_->feed;
  for (int i = 1; i <= f.ncomp; ++i) {
    out.emplace_back(componentKey(f.icode(i)), given(f.zfeed(i)));
  }
  return out;
}

std::vector<std::string> Gas::notes() const {
  return data_->notes;
}

bool Gas::normalised() const {
  return data_->normalised;
}

std::vector<Component> Gas::givenComponents() const {
  return data_->given;
}

bool operator==(const Gas& a, const Gas& b) {
  const Feed& x = Access::feed(a);
  const Feed& y = Access::feed(b);
  if (x.ncomp != y.ncomp || a.normalised() != b.normalised()) return false;
  for (int i = 1; i <= x.ncomp; ++i) {
    if (x.icode(i) != y.icode(i) || !sameBits(x.zfeed(i), y.zfeed(i))) return false;
  }
  return true;
}

Inhibitor::Inhibitor() : data_(std::make_shared<detail::InhibitorData>()) {}

Inhibitor::Inhibitor(Inhibitor&& other) noexcept : data_(other.data_) {}

Inhibitor& Inhibitor::operator=(Inhibitor&& other) noexcept {
  data_ = other.data_;
  return *this;
}

namespace {

// The description of an inhibitor: agent with amount (named amountName in
// the messages), salt and salts; refused as the constructors say.
std::shared_ptr<const detail::InhibitorData> inhibitorData(Agent agent, const char* amountName,
                                                           std::optional<double> wt_percent,
                                                           std::optional<double> salt_wt_percent,
                                                           const std::vector<Salt>& salts, Basis basis) {
  auto d = std::make_shared<detail::InhibitorData>();
  InhibitorInput& inh = d->inh;
  inh.agent = as<meldon::Agent>(agent);
  if (wt_percent) {
    inh.organic = true;
    inh.organicWtPercent = floatArg(amountName, *wt_percent);
    if (!agentAmountOk(inh.agent, inh.organicWtPercent)) {
      refuse(std::string(amountName) + " = " + number(*wt_percent) + " " + agentLimitText(inh.agent) +
             (agent == Agent::methanol ? std::string() : " (" + std::string(text(inh.agent)) + ")"));
    }
  }
  if (salt_wt_percent) {
    inh.salt = true;
    inh.saltWtPercent = floatArg("salt_wt_percent", *salt_wt_percent);
    if (!saltAmountOk(inh.saltWtPercent)) {
      refuse("salt_wt_percent = " + number(*salt_wt_percent) + " " + saltLimitText());
    }
  }
  if (!salts.empty()) {
    if (!salt_wt_percent) refuse("salts: a salt mixture needs salt_wt_percent");
    std::vector<SaltAmount> items;
    for (const Salt& s : salts) items.push_back({s.name, floatArg("salts: " + s.name, s.fraction)});
    const bool weight = basis == Basis::weight;
    if (Refusal r = saltsOfList(items, weight, inh)) refuse("salts: " + r.why);
    double sum = 0.0;
    if (readySaltMixture(inh, weight, sum)) d->notes.push_back(saltsNormalisedNote(sum));
  }
  if (Refusal r = checkInhibitor(inh)) refuse("inhibitor: " + r.why);
  d->salts = salts;
  d->basis = basis;
  return d;
}

}  // namespace

Inhibitor::Inhibitor(std::optional<double> methanol_wt_percent, std::optional<double> salt_wt_percent,
                     const std::vector<Salt>& salts, Basis basis)
    : data_(inhibitorData(Agent::methanol, "methanol_wt_percent", methanol_wt_percent, salt_wt_percent, salts,
                          basis)) {}

Inhibitor::Inhibitor(Agent agent, std::optional<double> wt_percent, std::optional<double> salt_wt_percent,
                     const std::vector<Salt>& salts, Basis basis)
    : data_(inhibitorData(agent, "wt_percent", wt_percent, salt_wt_percent, salts, basis)) {}

std::vector<std::string> Inhibitor::notes() const {
  return data_->notes;
}

Inhibitor Inhibitor::methanol(double methanol_wt_percent) {
  return Inhibitor(methanol_wt_percent);
}

Inhibitor Inhibitor::salt(double salt_wt_percent, const std::vector<Salt>& salts, Basis basis) {
  return Inhibitor(std::nullopt, salt_wt_percent, salts, basis);
}

InhibitorKind Inhibitor::kind() const {
  return as<InhibitorKind>(kindOf(data_->inh));
}

std::optional<double> Inhibitor::methanolWtPercent() const {
  if (agent() != Agent::methanol) return std::nullopt;
  return wtPercent();
}

Agent Inhibitor::agent() const {
  return as<Agent>(data_->inh.agent);
}

std::optional<double> Inhibitor::wtPercent() const {
  if (!data_->inh.organic) return std::nullopt;
  return given(data_->inh.organicWtPercent);
}

std::optional<double> Inhibitor::saltWtPercent() const {
  if (!data_->inh.salt) return std::nullopt;
  return given(data_->inh.saltWtPercent);
}

std::vector<Salt> Inhibitor::salts(Basis basis) const {
  const InhibitorInput& inh = data_->inh;
  const SaltVec& frac = basis == Basis::weight ? inh.saltWeightFractions : inh.saltMoleFractions;
  std::vector<Salt> out;
  for (int k = 1; k <= inh.saltCount; ++k) {
    out.push_back({std::string(saltName(inh.saltIds(k))), given(frac(k))});
  }
  return out;
}

std::vector<Salt> Inhibitor::givenSalts() const {
  return data_->salts;
}

Basis Inhibitor::givenBasis() const {
  return data_->basis;
}

bool operator==(const Inhibitor& a, const Inhibitor& b) {
  const InhibitorInput& x = Access::inh(a);
  const InhibitorInput& y = Access::inh(b);
  if (x.organic != y.organic || x.salt != y.salt || x.saltCount != y.saltCount) return false;
  if (x.agent != y.agent) return false;  // also the agent a dose search doses
  if (!sameBits(x.organicWtPercent, y.organicWtPercent) || !sameBits(x.saltWtPercent, y.saltWtPercent))
    return false;
  for (int k = 1; k <= x.saltCount; ++k) {
    if (x.saltIds(k) != y.saltIds(k) || !sameBits(x.saltMoleFractions(k), y.saltMoleFractions(k)) ||
        !sameBits(x.saltWeightFractions(k), y.saltWeightFractions(k)))
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Calculations.

HydratePoint hydratePoint(const Gas& gas, double temperature_k, const Inhibitor& inhibitor) {
  const float tk = kelvinArg("temperature_k", temperature_k);
  const std::unique_ptr<Run> run = load(gas, inhibitor);
  return pointAt(*run, tk);
}

namespace {

HydrateCurve curveAt(const Gas& gas, const std::vector<float>& temps, const Inhibitor& inhibitor,
                     const CurveProgress& progress) {
  const std::unique_ptr<Run> run = load(gas, inhibitor);
  HydrateCurve c;
  c.ice_point_k = iceOf(run->model.icePointK);
  c.points.reserve(temps.size());
  for (const float t : temps) {
    if (progress) progress(c.points.size(), temps.size());
    c.points.push_back(pointAt(*run, t));
  }
  return c;
}

}  // namespace

HydrateCurve hydrateCurve(const Gas& gas, double from_temperature_k, double to_temperature_k, double step_k,
                          const Inhibitor& inhibitor, const CurveProgress& progress) {
  std::vector<float> temps;
  if (Refusal r = temperatureRange(from_temperature_k, to_temperature_k, step_k, temps)) {
    refuse("temperature range: " + r.why);
  }
  return curveAt(gas, temps, inhibitor, progress);
}

void checkOperatingTemperature(double temperature_k, const std::string& name) {
  operatingKelvinArg(name.c_str(), temperature_k);
}

void checkPressure(double pressure_pa, const std::string& name) {
  atmArg(name.c_str(), pressure_pa);
}

void checkCurveLength(std::size_t n) {
  if (Refusal r = temperatureCount(n)) refuse("temperatures_k: " + r.why);
}

HydrateCurve hydrateCurve(const Gas& gas, const std::vector<double>& temperatures_k,
                          const Inhibitor& inhibitor, const CurveProgress& progress) {
  checkCurveLength(temperatures_k.size());
  std::vector<float> temps;
  temps.reserve(temperatures_k.size());
  for (const double t : temperatures_k) temps.push_back(kelvinArg("temperatures_k", t));
  return curveAt(gas, temps, inhibitor, progress);
}

FormationTemperature formationTemperature(const Gas& gas, double pressure_pa, const Inhibitor& inhibitor) {
  const float patm = atmArg("pressure_pa", pressure_pa);
  const std::unique_ptr<Run> run = load(gas, inhibitor);
  const Formation f = meldon::formationTemperature(run->model, patm);
  return formationOf(f, run->model.icePointK, formationResultNotes(run->model, f, patm));
}

OperatingMargin operatingMargin(const Gas& gas, double temperature_k, double pressure_pa,
                                const Inhibitor& inhibitor) {
  const float tk = operatingKelvinArg("temperature_k", temperature_k);
  const float patm = atmArg("pressure_pa", pressure_pa);
  const std::unique_ptr<Run> run = load(gas, inhibitor);
  const Margin mg = meldon::operatingMargin(run->model, tk, patm);
  const Notes found = marginNotes(run->model, mg, patm);
  OperatingMargin r;
  r.at_temperature = pointOf(mg.atTemperature, run->model.icePointK, found);
  r.at_temperature.temperature_k = given(tk);
  r.formation = formationOf(mg.formation, run->model.icePointK, found);
  r.verdict = as<Verdict>(mg.verdict);
  r.subcooling_k =
      mg.formation.status == meldon::FormationStatus::found ? static_cast<double>(mg.subcoolingK) : kNaN;
  return r;
}

InhibitorDose inhibitorDose(const Gas& gas, double temperature_k, double pressure_pa, Agent agent,
                            const Inhibitor& inhibitor) {
  const float tk = operatingKelvinArg("temperature_k", temperature_k);
  const float patm = atmArg("pressure_pa", pressure_pa);
  // The inhibitor's organic agent gives way to the one dosed.
  InhibitorInput inh = Access::inh(inhibitor);
  if (inh.agent != as<meldon::Agent>(agent)) {
    inh.agent = as<meldon::Agent>(agent);
    inh.organic = false;
    inh.organicWtPercent = 0.0f;
  }
  const std::unique_ptr<Run> run = load(gas, inh);
  Model& m = run->model;
  const Dose d = meldon::inhibitorDose(m, tk, patm);
  const Notes found = doseResultNotes(m, d, tk, patm);
  // The phases of each point are named against the ice point of its dose.
  const auto named = [&](const Point& p, int tenths) {
    HydratePoint h = pointOf(p, doseIcePoint(m, tenths), found);
    h.temperature_k = given(tk);
    return h;
  };
  InhibitorDose r;
  r.status = as<DoseStatus>(d.status);
  r.agent = agent;
  r.wt_percent = d.tenths / 10.0;
  r.point = named(d.point, d.tenths);
  if (d.status == meldon::DoseStatus::found) r.below = named(d.below, d.tenths - 1);
  r.evaluations = d.evaluations;
  return r;
}

MethanolDose methanolDose(const Gas& gas, double temperature_k, double pressure_pa,
                          const Inhibitor& inhibitor) {
  const InhibitorDose d = inhibitorDose(gas, temperature_k, pressure_pa, Agent::methanol, inhibitor);
  MethanolDose r;
  r.status = d.status;
  r.methanol_wt_percent = d.wt_percent;
  r.point = d.point;
  r.below = d.below;
  r.evaluations = d.evaluations;
  return r;
}

double icePoint(const Gas& gas, const Inhibitor& inhibitor) {
  return iceOf(load(gas, inhibitor)->model.icePointK);
}

std::vector<std::string> componentNames() {
  std::vector<std::string> names;
  for (int c = 1; c <= kNumSubstances; ++c) names.push_back(componentKey(c));
  return names;
}

std::vector<std::string> saltNames() {
  std::vector<std::string> names;
  for (int id = 1; id <= kNumSalts; ++id) names.emplace_back(saltName(id));
  return names;
}

std::string to_string(FormationStatus s) {
  return std::string(code(as<meldon::FormationStatus>(s)));
}

std::string to_string(Verdict v) {
  return std::string(code(as<meldon::Verdict>(v)));
}

std::string to_string(DoseStatus s) {
  return std::string(code(as<meldon::DoseStatus>(s)));
}

std::string to_string(Structure s) {
  return std::string(code(as<meldon::Structure>(s)));
}

std::string to_string(InhibitorKind k) {
  return std::string(code(as<meldon::InhibitorKind>(k)));
}

std::string to_string(Agent a) {
  return std::string(code(as<meldon::Agent>(a)));
}

std::string version() {
  return std::string(programVersion());
}

}  // namespace meldon::api
