// The studies of many operating points at once: margins,
// formation_temperatures and methanol_doses take arrays and return a dict of
// NumPy arrays, one entry per point.
//
// Each point is the library's single-point call (operatingMargin,
// formationTemperature, methanolDose) on the same gas and inhibitor, so
// every entry equals the result of the module's single-point function to
// the last bit. Every argument is checked before the first point is
// computed; the points are then computed in C++ without the GIL, so a Dask
// worker or a thread pool spends its time computing, several threads at
// once, each call with states of its own (the library keeps none between
// calls).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "meldon/meldon.hpp"
#include "shared.h"

namespace meldon::python {

namespace {

using namespace pybind11::literals;

// The note codes of a result, each once, in the order met, separated by a
// blank: "pressure-above-data search-limit", as meldon-batch writes its
// notes column.
void addCodes(std::string& codes, const std::vector<api::Note>& notes) {
  for (const api::Note& n : notes) {
    const std::string padded = " " + codes + " ";
    if (padded.find(" " + n.code + " ") != std::string::npos) continue;
    if (!codes.empty()) codes += ' ';
    codes += n.code;
  }
}

// A column of floats, filled without the GIL.
struct Reals {
  py::array_t<double> array;
  double* data;
  explicit Reals(std::size_t n) : array(static_cast<py::ssize_t>(n)), data(array.mutable_data()) {}
};

// A column of names: the enumeration's values as ints while computing,
// the names of the module's enum (Verdict.hydrate_risk: "hydrate_risk")
// once done.
template <typename Enum>
struct Names {
  std::vector<Enum> values;
  explicit Names(std::size_t n) { values.reserve(n); }
  py::object array() const {
    std::map<Enum, py::object> names;
    py::list out;
    for (const Enum v : values) {
      auto it = names.find(v);
      if (it == names.end()) it = names.emplace(v, py::cast(v).attr("name")).first;
      out.append(it->second);
    }
    return strings(out);
  }
  static py::object strings(const py::list& list) {
    return py::module_::import("numpy").attr("array")(list, "dtype"_a = "str");
  }
};

py::object textArray(const std::vector<std::string>& texts) {
  py::list out;
  for (const std::string& t : texts) out.append(py::str(t));
  return py::module_::import("numpy").attr("array")(out, "dtype"_a = "str");
}

// The operating points: temperatures and pressures of one length, each
// checked as the single-point study checks it, naming its index.
struct Points {
  std::vector<double> t;
  std::vector<double> p;
};

std::string at(const char* name, std::size_t i) {
  return std::string(name) + "[" + std::to_string(i) + "]";
}

std::vector<double> pressuresOf(const py::object& obj) {
  std::vector<double> p = realsArg(obj, "pressures_pa", "pressures");
  for (std::size_t i = 0; i < p.size(); ++i) api::checkPressure(p[i], at("pressures_pa", i));
  return p;
}

Points pointsOf(const py::object& temperatures, const py::object& pressures) {
  Points pts;
  pts.t = realsArg(temperatures, "temperatures_k", "temperatures");
  pts.p = realsArg(pressures, "pressures_pa", "pressures");
  if (pts.t.size() != pts.p.size()) {
    throw api::InputError("temperatures_k holds " + std::to_string(pts.t.size()) +
                          " values and pressures_pa " + std::to_string(pts.p.size()) +
                          ": each operating point needs both");
  }
  for (std::size_t i = 0; i < pts.t.size(); ++i) {
    api::checkOperatingTemperature(pts.t[i], at("temperatures_k", i));
    api::checkPressure(pts.p[i], at("pressures_pa", i));
  }
  return pts;
}

// Computes body(i) for each point i without the GIL, the signals checked
// before each.
void forEachPoint(std::size_t n, const std::function<void(std::size_t)>& body) {
  computeWithChecks([&](const std::function<void()>& check) {
    for (std::size_t i = 0; i < n; ++i) {
      if (check) check();
      body(i);
    }
  });
}

py::dict margins(const py::object& gasObj, const py::object& temperatures, const py::object& pressures,
                 const py::object& inhibitorObj) {
  const api::Gas& gas = gasArgOf(gasObj);
  const Points pts = pointsOf(temperatures, pressures);
  const api::Inhibitor inh = inhibitorArgOf(inhibitorObj);
  const std::size_t n = pts.t.size();
  Names<api::Verdict> verdict(n);
  Names<api::FormationStatus> status(n);
  Reals subcooling(n), formation(n), hydrate(n);
  std::vector<std::string> notes(n);
  forEachPoint(n, [&](std::size_t i) {
    const api::OperatingMargin g = api::operatingMargin(gas, pts.t[i], pts.p[i], inh);
    verdict.values.push_back(g.verdict);
    status.values.push_back(g.formation.status);
    subcooling.data[i] = g.subcooling_k;
    formation.data[i] = g.formation.temperature_k;
    hydrate.data[i] = g.at_temperature.pressure_pa;
    addCodes(notes[i], g.at_temperature.notes);
    addCodes(notes[i], g.formation.point.notes);
  });
  py::dict out;
  out["verdict"] = verdict.array();
  out["subcooling_k"] = subcooling.array;
  out["formation_temperature_k"] = formation.array;
  out["formation_status"] = status.array();
  out["hydrate_pressure_pa"] = hydrate.array;
  out["notes"] = textArray(notes);
  return out;
}

py::dict formationTemperatures(const py::object& gasObj, const py::object& pressures,
                               const py::object& inhibitorObj) {
  const api::Gas& gas = gasArgOf(gasObj);
  const std::vector<double> p = pressuresOf(pressures);
  const api::Inhibitor inh = inhibitorArgOf(inhibitorObj);
  const std::size_t n = p.size();
  Names<api::FormationStatus> status(n);
  Reals temperature(n);
  std::vector<std::string> notes(n);
  forEachPoint(n, [&](std::size_t i) {
    const api::FormationTemperature f = api::formationTemperature(gas, p[i], inh);
    status.values.push_back(f.status);
    temperature.data[i] = f.temperature_k;
    addCodes(notes[i], f.point.notes);
  });
  py::dict out;
  out["status"] = status.array();
  out["temperature_k"] = temperature.array;
  out["notes"] = textArray(notes);
  return out;
}

py::dict methanolDoses(const py::object& gasObj, const py::object& temperatures, const py::object& pressures,
                       const py::object& inhibitorObj) {
  const api::Gas& gas = gasArgOf(gasObj);
  const Points pts = pointsOf(temperatures, pressures);
  const api::Inhibitor inh = inhibitorArgOf(inhibitorObj);
  const std::size_t n = pts.t.size();
  Names<api::DoseStatus> status(n);
  Reals dose(n), hydrate(n);
  std::vector<std::string> notes(n);
  forEachPoint(n, [&](std::size_t i) {
    const api::MethanolDose d = api::methanolDose(gas, pts.t[i], pts.p[i], inh);
    status.values.push_back(d.status);
    dose.data[i] = d.methanol_wt_percent;
    hydrate.data[i] = d.point.pressure_pa;
    addCodes(notes[i], d.point.notes);
    addCodes(notes[i], d.below.notes);
  });
  py::dict out;
  out["status"] = status.array();
  out["methanol_wt_percent"] = dose.array;
  out["hydrate_pressure_pa"] = hydrate.array;
  out["notes"] = textArray(notes);
  return out;
}

}  // namespace

void defineManyPoints(py::module_& m) {
  // Docstrings live as long as the module: pybind11 keeps the pointer.
  static const std::string checks =
      "Every point is checked before the first is computed: InputError for arrays of different\n"
      "lengths or a value the single-point function refuses (nan, infinities, a pressure not above\n"
      "0, an operating temperature not above 0 K), naming its index; InputTypeError for an argument\n"
      "of the wrong type. The points are computed without the GIL, so threads (a Dask worker's)\n"
      "compute in parallel; Ctrl-C stops the call between two points.";
  static const std::string marginsDoc =
      (std::string(
           "margins(gas, temperatures_k, pressures_pa, inhibitor=None) -> dict[str, numpy.ndarray]\n\n"
           "operating_margin at each operating point (temperatures_k[i] in K, pressures_pa[i] in\n"
           "Pa; one-dimensional arrays or sequences of one length), each entry equal to the\n"
           "single call's. The arrays: verdict (str, a Verdict's name), subcooling_k (K, nan\n"
           "unless the formation temperature was found), formation_temperature_k (K),\n"
           "formation_status (str, a FormationStatus's name), hydrate_pressure_pa (Pa, at the\n"
           "operating temperature; nan where not computed) and notes (str: the codes of the\n"
           "point's notes separated by blanks, '' for none).\n\n") +
       checks);
  static const std::string formationDoc =
      (std::string("formation_temperatures(gas, pressures_pa, inhibitor=None) -> dict[str, numpy.ndarray]\n\n"
                   "formation_temperature at each pressure (Pa), each entry equal to the single call's.\n"
                   "The arrays: status (str, a FormationStatus's name), temperature_k (K, nan unless\n"
                   "found) and notes (str: note codes separated by blanks).\n\n") +
       checks);
  static const std::string dosesDoc =
      (std::string("methanol_doses(gas, temperatures_k, pressures_pa, inhibitor=None) -> dict[str, "
                   "numpy.ndarray]\n\n"
                   "methanol_dose at each operating point (K, Pa), each entry equal to the single\n"
                   "call's. The arrays: status (str, a DoseStatus's name), methanol_wt_percent (wt% of\n"
                   "the free water), hydrate_pressure_pa (Pa, at the temperature with that dose) and\n"
                   "notes (str: note codes separated by blanks).\n\n") +
       checks);
  m.def("margins", &margins, "gas"_a, "temperatures_k"_a, "pressures_pa"_a, "inhibitor"_a = py::none(),
        marginsDoc.c_str());
  m.def("formation_temperatures", &formationTemperatures, "gas"_a, "pressures_pa"_a,
        "inhibitor"_a = py::none(), formationDoc.c_str());
  m.def("methanol_doses", &methanolDoses, "gas"_a, "temperatures_k"_a, "pressures_pa"_a,
        "inhibitor"_a = py::none(), dosesDoc.c_str());
}

}  // namespace meldon::python
