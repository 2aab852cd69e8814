// The Python module meldon: the functions of <meldon/meldon.hpp> with
// Python names, curves as NumPy arrays. It translates types only; the
// library does the checks and the units.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meldon/meldon.hpp"

namespace py = pybind11;
namespace api = meldon::api;
using namespace pybind11::literals;

namespace {

// The pairs of a dict {name: value} or of a sequence of (name, value) pairs,
// in their order.
std::vector<std::pair<py::handle, double>> pairsOf(const py::handle& obj, const char* what) {
  std::vector<std::pair<py::handle, double>> out;
  if (py::isinstance<py::dict>(obj)) {
    for (const auto& kv : py::reinterpret_borrow<py::dict>(obj)) {
      out.emplace_back(kv.first, kv.second.cast<double>());
    }
    return out;
  }
  if (!py::isinstance<py::sequence>(obj) || py::isinstance<py::str>(obj)) {
    throw py::type_error(std::string(what) +
                         " must be a dict {name: fraction} or a sequence of (name, fraction)");
  }
  for (const py::handle item : obj) {
    const py::tuple pair = py::reinterpret_borrow<py::object>(item).cast<py::tuple>();
    if (pair.size() != 2)
      throw py::type_error(std::string(what) + ": each item must be a (name, fraction) pair");
    out.emplace_back(pair[0], pair[1].cast<double>());
  }
  return out;
}

api::Gas gasOf(const py::object& components) {
  std::vector<api::Component> list;
  for (const auto& [key, z] : pairsOf(components, "components")) {
    if (py::isinstance<py::bool_>(key)) throw py::type_error("a component is named by a str or an int code");
    if (py::isinstance<py::int_>(key)) {
      list.emplace_back(key.cast<int>(), z);
    } else if (py::isinstance<py::str>(key)) {
      list.emplace_back(key.cast<std::string>(), z);
    } else {
      throw py::type_error("a component is named by a str or an int code");
    }
  }
  return api::Gas(list);
}

api::Basis basisOf(const std::string& basis) {
  if (basis == "mole") return api::Basis::mole;
  if (basis == "weight") return api::Basis::weight;
  throw api::InputError("basis = '" + basis + "' must be 'mole' or 'weight'");
}

api::Inhibitor inhibitorOf(std::optional<double> methanol, std::optional<double> salt,
                           const py::object& salts, const std::string& basis) {
  std::vector<api::Salt> list;
  if (!salts.is_none()) {
    for (const auto& [key, x] : pairsOf(salts, "salts"))
      list.push_back({py::str(key).cast<std::string>(), x});
  }
  return api::Inhibitor(methanol, salt, list, basisOf(basis));
}

// The inhibitor passed, or none for None.
api::Inhibitor orNone(const api::Inhibitor* inh) {
  return inh != nullptr ? *inh : api::Inhibitor();
}

// A number in a repr: seven significant digits, as many as the calculation
// carries.
std::string pyRepr(double v) {
  return py::str("{:.7g}").attr("format")(v).cast<std::string>();
}

// A hydrate curve as arrays, one entry per temperature.
struct Curve {
  py::array_t<double> temperature_k;
  py::array_t<double> pressure_pa;
  py::array_t<int> structure;
  py::object phase;  // NumPy array of str
  py::array_t<bool> converged;
  py::list notes;  // a list of Note per temperature
  double ice_point_k = 0.0;
  std::vector<api::HydratePoint> points;
};

Curve curveOf(api::HydrateCurve&& c) {
  const auto n = static_cast<py::ssize_t>(c.points.size());
  Curve out;
  out.temperature_k = py::array_t<double>(n);
  out.pressure_pa = py::array_t<double>(n);
  out.structure = py::array_t<int>(n);
  out.converged = py::array_t<bool>(n);
  auto t = out.temperature_k.mutable_unchecked<1>();
  auto p = out.pressure_pa.mutable_unchecked<1>();
  auto s = out.structure.mutable_unchecked<1>();
  auto ok = out.converged.mutable_unchecked<1>();
  py::list phases;
  for (py::ssize_t i = 0; i < n; ++i) {
    const api::HydratePoint& h = c.points[static_cast<std::size_t>(i)];
    t(i) = h.temperature_k;
    p(i) = h.pressure_pa;
    s(i) = h.structure;
    ok(i) = h.converged;
    phases.append(h.phase);
    out.notes.append(py::cast(h.notes));
  }
  out.phase = py::module_::import("numpy").attr("array")(phases, "dtype"_a = "str");
  out.ice_point_k = c.ice_point_k;
  out.points = std::move(c.points);
  return out;
}

}  // namespace

PYBIND11_MODULE(meldon, m) {
  m.doc() =
      "Natural-gas hydrate formation: hydrate equilibrium pressures, curves, formation temperatures,\n"
      "operating margins and methanol doses of a gas in contact with free water.\n\n"
      "Units: temperatures in K (temperature_k), pressures in Pa (pressure_pa), temperature\n"
      "differences in K, inhibitor amounts in wt% of the free water. Temperatures must lie within\n"
      "140-330 K (operating points: above 0 K). A refused argument raises meldon.InputError (a\n"
      "ValueError); a calculation that finds no answer says so in its result (converged, status).\n"
      "Every call is independent of the previous one and releases the GIL while it computes.";
  m.attr("__version__") = api::version();

  py::register_exception<api::InputError>(m, "InputError", PyExc_ValueError);
  py::register_exception<api::CalculationError>(m, "CalculationError", PyExc_RuntimeError);

  py::class_<api::Gas>(m, "Gas",
                       "The water-free gas (or gas with condensate) in contact with the free water.")
      .def(py::init(&gasOf), "components"_a,
           "Gas(components)\n\n"
           "components: a dict {name: mole fraction} or a sequence of (name, mole fraction) pairs.\n"
           "A name is a component of the table in any letter case ('methane', 'i-butane', 'carbon\n"
           "dioxide'), a formula ('CO2', 'H2S', 'N2') or the substance code 1-16 as an int.\n"
           "Fractions that sum to 1 within 0.001 are used as given, others are divided by their sum.\n"
           "Raises InputError for an unknown name, a fraction outside 0-1, a component listed twice,\n"
           "more than 20 components or a gas without a hydrate former of structure I or II.")
      .def_property_readonly(
          "components",
          [](const api::Gas& g) {
            py::list out;
            for (const api::Component& c : g.components())
              out.append(py::make_tuple(c.name, c.mole_fraction));
            return out;
          },
          "The components as computed: [(name, mole fraction)], table names, normalised fractions,\n"
          "hydrate formers first.")
      .def_property_readonly("normalised", &api::Gas::normalised,
                             "True when the fractions given were divided by their sum.")
      .def("__repr__", [](const api::Gas& g) {
        std::string s = "meldon.Gas({";
        bool first = true;
        for (const api::Component& c : g.components()) {
          s += (first ? "'" : ", '") + c.name + "': " + pyRepr(c.mole_fraction);
          first = false;
        }
        return s + "})";
      });

  py::class_<api::Inhibitor>(m, "Inhibitor", "Methanol and/or salts in the free water.")
      .def(py::init(&inhibitorOf), "methanol_wt_percent"_a = py::none(), "salt_wt_percent"_a = py::none(),
           "salts"_a = py::none(), "basis"_a = "mole",
           "Inhibitor(methanol_wt_percent=None, salt_wt_percent=None, salts=None, basis='mole')\n\n"
           "methanol_wt_percent: methanol in the free water, wt%, 0-50 (None: no methanol).\n"
           "salt_wt_percent: salt in the free water, wt%, 0 to below 100 (None: no salt).\n"
           "salts: the salts of the brine, a dict {name: fraction} or (name, fraction) pairs, names\n"
           "NaCl, Na2SO4, NaF, KBr, KCl, CaCl2, MgCl2, SrCl2 (None: NaCl alone); fractions on the\n"
           "basis 'mole' or 'weight', divided by their sum when it is not 1.\n"
           "Raises InputError for an amount outside its range or a salt that is not taken.")
      .def_property_readonly("methanol_wt_percent", &api::Inhibitor::methanolWtPercent,
                             "Methanol in the free water, wt%; None without methanol.")
      .def_property_readonly("salt_wt_percent", &api::Inhibitor::saltWtPercent,
                             "Salt in the free water, wt%; None without salt.")
      .def(
          "salts",
          [](const api::Inhibitor& inh, const std::string& basis) {
            py::dict out;
            for (const api::Salt& s : inh.salts(basisOf(basis))) out[py::str(s.name)] = s.fraction;
            return out;
          },
          "basis"_a = "mole", "The salts of the brine: {name: fraction on the basis 'mole' or 'weight'}.")
      .def("__repr__", [](const api::Inhibitor& inh) {
        std::string s = "meldon.Inhibitor(";
        if (inh.methanolWtPercent()) s += "methanol_wt_percent=" + pyRepr(*inh.methanolWtPercent());
        if (inh.saltWtPercent()) {
          if (inh.methanolWtPercent()) s += ", ";
          s += "salt_wt_percent=" + pyRepr(*inh.saltWtPercent()) + ", salts={";
          bool first = true;
          for (const api::Salt& x : inh.salts()) {
            s += (first ? "'" : ", '") + x.name + "': " + pyRepr(x.fraction);
            first = false;
          }
          s += "}";
        }
        return s + ")";
      });

  py::class_<api::Note>(m, "Note", "A remark on a result: a short code and a sentence.")
      .def_readonly("code", &api::Note::code, "Fixed identifier, e.g. 'no-convergence'.")
      .def_readonly("text", &api::Note::text, "The remark for a reader.")
      .def("__repr__", [](const api::Note& n) { return "meldon.Note('" + n.code + "', '" + n.text + "')"; });

  py::class_<api::HydratePoint>(m, "HydratePoint", "The hydrate equilibrium at one temperature.")
      .def_readonly("temperature_k", &api::HydratePoint::temperature_k, "Temperature, K.")
      .def_readonly("pressure_pa", &api::HydratePoint::pressure_pa,
                    "Hydrate equilibrium pressure, Pa; nan when the search did not converge.")
      .def_readonly("structure", &api::HydratePoint::structure,
                    "Hydrate structure reported, 1 (I) or 2 (II): the one with the lower pressure; 0 when\n"
                    "not converged.")
      .def_readonly("phase", &api::HydratePoint::phase,
                    "Phase condition, e.g. 'Lw-H-V', 'I-H-V', 'Lw-H-V-Lhc' (I ice, Lw liquid water, H\n"
                    "hydrate, V vapour, Lhc hydrocarbon liquid); '' when not converged.")
      .def_readonly("converged", &api::HydratePoint::converged, "Whether the pressure search converged.")
      .def_readonly("notes", &api::HydratePoint::notes, "Remarks on the point: a list of Note.")
      .def("__repr__", [](const api::HydratePoint& p) {
        return "meldon.HydratePoint(temperature_k=" + pyRepr(p.temperature_k) +
               ", pressure_pa=" + pyRepr(p.pressure_pa) + ", structure=" + std::to_string(p.structure) +
               ", phase='" + p.phase + "', converged=" + (p.converged ? "True" : "False") + ")";
      });

  py::class_<Curve>(m, "HydrateCurve", "A hydrate curve: NumPy arrays with one entry per temperature.")
      .def_readonly("temperature_k", &Curve::temperature_k, "Temperatures, K (float64).")
      .def_readonly("pressure_pa", &Curve::pressure_pa,
                    "Hydrate equilibrium pressures, Pa (float64); nan where the search did not converge.")
      .def_readonly("structure", &Curve::structure, "Structures, 1 (I) or 2 (II); 0 where not converged.")
      .def_readonly("phase", &Curve::phase, "Phase conditions (str), '' where not converged.")
      .def_readonly("converged", &Curve::converged, "Whether each pressure search converged (bool).")
      .def_readonly("notes", &Curve::notes, "Remarks: one list of Note per temperature.")
      .def_readonly("ice_point_k", &Curve::ice_point_k,
                    "Ice point of the free water, K (nan below the data range, 140 K).")
      .def_readonly("points", &Curve::points, "The points as HydratePoint objects.")
      .def("__len__", [](const Curve& c) { return c.points.size(); });

  py::enum_<api::FormationStatus>(m, "FormationStatus", "Outcome of a formation-temperature search.")
      .value("found", api::FormationStatus::found, "The formation temperature lies within 140-330 K.")
      .value("below_range", api::FormationStatus::below_range,
             "Hydrates form at this pressure only below 140 K.")
      .value("above_range", api::FormationStatus::above_range,
             "Even at 330 K the hydrate pressure lies below this pressure.")
      .value("no_convergence", api::FormationStatus::no_convergence,
             "The pressure search failed where the answer lies.")
      .value("search_limit", api::FormationStatus::search_limit,
             "The search stopped at its limit of evaluations.");

  py::class_<api::FormationTemperature>(m, "FormationTemperature",
                                        "The hydrate formation temperature at a pressure.")
      .def_readonly("status", &api::FormationTemperature::status, "A FormationStatus.")
      .def_readonly("temperature_k", &api::FormationTemperature::temperature_k,
                    "The formation temperature, K, within 0.01 K: hydrates form below it; nan unless found.")
      .def_readonly("point", &api::FormationTemperature::point,
                    "found: the hydrate point there. below_range: the coldest converged point. above_range:\n"
                    "the point at 330 K. no_convergence: the warmest converged point below the failure, or\n"
                    "the failed point.")
      .def_readonly("evaluations", &api::FormationTemperature::evaluations,
                    "Hydrate-pressure evaluations made.")
      .def("__repr__", [](const api::FormationTemperature& f) {
        return "meldon.FormationTemperature(status=" + py::str(py::cast(f.status)).cast<std::string>() +
               ", temperature_k=" + pyRepr(f.temperature_k) + ")";
      });

  py::enum_<api::Verdict>(m, "Verdict", "Where an operating point lies.")
      .value("hydrate_risk", api::Verdict::hydrate_risk,
             "At or below the formation temperature at the operating pressure: hydrates can form.")
      .value("outside_hydrate_region", api::Verdict::outside_hydrate_region,
             "Above the formation temperature at the operating pressure.")
      .value("no_convergence", api::Verdict::no_convergence,
             "Neither the formation temperature nor the hydrate pressure at the temperature is known.")
      .value("beyond_data_range", api::Verdict::beyond_data_range,
             "The operating temperature lies outside 140-330 K and the data decide nothing.");

  py::class_<api::OperatingMargin>(m, "OperatingMargin",
                                   "How far an operating point lies from the hydrate region.")
      .def_readonly("verdict", &api::OperatingMargin::verdict, "A Verdict.")
      .def_readonly("at_temperature", &api::OperatingMargin::at_temperature,
                    "The hydrate point at the operating temperature.")
      .def_readonly("formation", &api::OperatingMargin::formation,
                    "The formation temperature at the operating pressure.")
      .def_readonly("subcooling_k", &api::OperatingMargin::subcooling_k,
                    "Formation temperature minus operating temperature, K: at or above 0 exactly for\n"
                    "hydrate_risk; nan unless the formation temperature was found.")
      .def("__repr__", [](const api::OperatingMargin& g) {
        return "meldon.OperatingMargin(verdict=" + py::str(py::cast(g.verdict)).cast<std::string>() +
               ", subcooling_k=" + pyRepr(g.subcooling_k) + ")";
      });

  py::enum_<api::DoseStatus>(m, "DoseStatus", "Outcome of a methanol-dose search.")
      .value("none_needed", api::DoseStatus::none_needed,
             "Without methanol the point lies outside the region.")
      .value("below_minimum", api::DoseStatus::below_minimum,
             "2 wt% suffices; leaner doses are not computed (the methanol solubility correlation is\n"
             "unreliable below 2 wt%).")
      .value("found", api::DoseStatus::found, "The least dose on a 0.1 wt% grid.")
      .value("not_enough", api::DoseStatus::not_enough, "Even 50 wt% leaves the point inside the region.")
      .value("no_convergence", api::DoseStatus::no_convergence, "The pressure search failed at a dose.")
      .value("beyond_data_range", api::DoseStatus::beyond_data_range,
             "The operating temperature lies outside 140-330 K and no answer follows.");

  py::class_<api::MethanolDose>(m, "MethanolDose",
                                "The least methanol dose that keeps a point out of the region.")
      .def_readonly("status", &api::MethanolDose::status, "A DoseStatus.")
      .def_readonly("methanol_wt_percent", &api::MethanolDose::methanol_wt_percent,
                    "Methanol in the free water, wt%: found, the least dose; below_minimum, 2; not_enough,\n"
                    "50; none_needed, 0; no_convergence, the dose that failed.")
      .def_readonly("point", &api::MethanolDose::point, "The hydrate point at that dose.")
      .def_readonly("below", &api::MethanolDose::below, "found: the hydrate point 0.1 wt% lower.")
      .def_readonly("evaluations", &api::MethanolDose::evaluations, "Hydrate-pressure evaluations made.")
      .def("__repr__", [](const api::MethanolDose& d) {
        return "meldon.MethanolDose(status=" + py::str(py::cast(d.status)).cast<std::string>() +
               ", methanol_wt_percent=" + pyRepr(d.methanol_wt_percent) + ")";
      });

  const auto released = py::call_guard<py::gil_scoped_release>();

  m.def(
      "hydrate_point",
      [](const api::Gas& gas, double t, const api::Inhibitor* inh) {
        return api::hydratePoint(gas, t, orNone(inh));
      },
      "gas"_a, "temperature_k"_a, "inhibitor"_a = py::none(), released,
      "hydrate_point(gas, temperature_k, inhibitor=None) -> HydratePoint\n\n"
      "The hydrate equilibrium pressure (Pa) at temperature_k (K, 140-330), with the structure and\n"
      "the phase condition.");

  m.def(
      "hydrate_curve",
      [](const api::Gas& gas, double from, double to, double step, const api::Inhibitor* inh) {
        api::HydrateCurve c;
        {
          py::gil_scoped_release release;
          c = api::hydrateCurve(gas, from, to, step, orNone(inh));
        }
        return curveOf(std::move(c));
      },
      "gas"_a, "from_temperature_k"_a, "to_temperature_k"_a, "step_k"_a, "inhibitor"_a = py::none(),
      "hydrate_curve(gas, from_temperature_k, to_temperature_k, step_k, inhibitor=None) -> HydrateCurve\n"
      "hydrate_curve(gas, temperatures_k, inhibitor=None) -> HydrateCurve\n\n"
      "The hydrate curve at from_temperature_k, + step_k, ... up to (or down to) to_temperature_k (K,\n"
      "within 140-330; the end included when the range holds a whole number of steps; at most 10000\n"
      "temperatures), or at the temperatures_k given (K, any sequence or array).");
  m.def(
      "hydrate_curve",
      [](const api::Gas& gas, const py::array_t<double, py::array::c_style | py::array::forcecast>& temps,
         const api::Inhibitor* inh) {
        const double* t = temps.data();
        const std::vector<double> list(t, t + temps.size());
        api::HydrateCurve c;
        {
          py::gil_scoped_release release;
          c = api::hydrateCurve(gas, list, orNone(inh));
        }
        return curveOf(std::move(c));
      },
      "gas"_a, "temperatures_k"_a, "inhibitor"_a = py::none());

  m.def(
      "formation_temperature",
      [](const api::Gas& gas, double p, const api::Inhibitor* inh) {
        return api::formationTemperature(gas, p, orNone(inh));
      },
      "gas"_a, "pressure_pa"_a, "inhibitor"_a = py::none(), released,
      "formation_temperature(gas, pressure_pa, inhibitor=None) -> FormationTemperature\n\n"
      "The hydrate formation temperature (K) at pressure_pa (Pa): the highest temperature in\n"
      "140-330 K at which the hydrate pressure equals it; hydrates form below it.");

  m.def(
      "operating_margin",
      [](const api::Gas& gas, double t, double p, const api::Inhibitor* inh) {
        return api::operatingMargin(gas, t, p, orNone(inh));
      },
      "gas"_a, "temperature_k"_a, "pressure_pa"_a, "inhibitor"_a = py::none(), released,
      "operating_margin(gas, temperature_k, pressure_pa, inhibitor=None) -> OperatingMargin\n\n"
      "How far the operating point (temperature_k in K, pressure_pa in Pa) lies from the hydrate\n"
      "region: the hydrate point at its temperature, the formation temperature at its pressure, the\n"
      "verdict and the subcooling (K). A temperature outside 140-330 K is taken (above 0 K): no\n"
      "hydrate pressure is computed there, and above 330 K the point is outside the region where\n"
      "the hydrate pressure at 330 K lies above pressure_pa (or, where that search fails, up to\n"
      "74.291 MPa), else the verdict is beyond_data_range; a note says why.");

  m.def(
      "methanol_dose",
      [](const api::Gas& gas, double t, double p, const api::Inhibitor* inh) {
        return api::methanolDose(gas, t, p, orNone(inh));
      },
      "gas"_a, "temperature_k"_a, "pressure_pa"_a, "inhibitor"_a = py::none(), released,
      "methanol_dose(gas, temperature_k, pressure_pa, inhibitor=None) -> MethanolDose\n\n"
      "The least methanol dose (wt% of the free water, 0.1 wt% grid, 2-50) at which the hydrate\n"
      "pressure at temperature_k (K) reaches pressure_pa (Pa). The inhibitor's methanol is replaced\n"
      "by the doses tried; its salt stays. Above 140-330 K: none_needed where operating_margin finds\n"
      "the point outside the region, else (and below it) beyond_data_range.");

  m.def(
      "ice_point",
      [](const api::Gas& gas, const api::Inhibitor* inh) { return api::icePoint(gas, orNone(inh)); }, "gas"_a,
      "inhibitor"_a = py::none(), released,
      "ice_point(gas, inhibitor=None) -> float\n\nThe ice point of the free water, K; nan below the data "
      "range (140 K), "
      "where a brine far beyond saturation carries the freezing-point correlation.");

  m.def("component_names", &api::componentNames, "The names of the component table, substance codes 1-16.");
  m.def("salt_names", &api::saltNames, "The names of the salts.");
}
