// Pickling: the module's objects travel to other processes (a Dask worker,
// a multiprocessing pool) and back.
//
// A Gas or an Inhibitor pickles as the arguments it was made from and is
// rebuilt by calling its constructor with them, through the same checks: the
// copy is equal to the original (the same calculation to the last bit) and
// cannot be half made. A result pickles as its fields and is rebuilt from
// them by meldon._restore. The classes' own __new__ stays closed (see
// guardNew in module.cpp), so pickle's default path, which calls it, is
// never taken.
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meldon/meldon.hpp"
#include "shared.h"

namespace meldon::python {

namespace {

using namespace pybind11::literals;

py::tuple noteState(const api::Note& n) {
  return py::make_tuple(n.code, n.text);
}

api::Note noteOf(const py::tuple& s) {
  return {s[0].cast<std::string>(), s[1].cast<std::string>()};
}

py::tuple pointState(const api::HydratePoint& p) {
  return py::make_tuple(p.temperature_k, p.pressure_pa, p.structure, p.phase, p.converged, py::cast(p.notes));
}

api::HydratePoint pointOf(const py::tuple& s) {
  api::HydratePoint p;
  p.temperature_k = s[0].cast<double>();
  p.pressure_pa = s[1].cast<double>();
  p.structure = s[2].cast<std::optional<api::Structure>>();
  p.phase = s[3].cast<std::string>();
  p.converged = s[4].cast<bool>();
  p.notes = s[5].cast<std::vector<api::Note>>();
  return p;
}

py::tuple formationState(const api::FormationTemperature& f) {
  return py::make_tuple(f.status, f.temperature_k, f.point, f.evaluations);
}

api::FormationTemperature formationOf(const py::tuple& s) {
  api::FormationTemperature f;
  f.status = s[0].cast<api::FormationStatus>();
  f.temperature_k = s[1].cast<double>();
  f.point = s[2].cast<api::HydratePoint>();
  f.evaluations = s[3].cast<int>();
  return f;
}

py::tuple marginState(const api::OperatingMargin& g) {
  return py::make_tuple(g.verdict, g.at_temperature, g.formation, g.subcooling_k);
}

api::OperatingMargin marginOf(const py::tuple& s) {
  api::OperatingMargin g;
  g.verdict = s[0].cast<api::Verdict>();
  g.at_temperature = s[1].cast<api::HydratePoint>();
  g.formation = s[2].cast<api::FormationTemperature>();
  g.subcooling_k = s[3].cast<double>();
  return g;
}

py::tuple doseState(const api::MethanolDose& d) {
  return py::make_tuple(d.status, d.methanol_wt_percent, d.point, d.below, d.evaluations);
}

api::MethanolDose doseOf(const py::tuple& s) {
  api::MethanolDose d;
  d.status = s[0].cast<api::DoseStatus>();
  d.methanol_wt_percent = s[1].cast<double>();
  d.point = s[2].cast<api::HydratePoint>();
  d.below = s[3].cast<api::HydratePoint>();
  d.evaluations = s[4].cast<int>();
  return d;
}

// A curve pickles as its points and its ice point; its arrays are made
// again from the points, as the calculation makes them.
py::tuple curveState(const py::object& curve) {
  return py::make_tuple(curve.attr("points"), curve.attr("ice_point_k"));
}

py::object curveOf(const py::tuple& s) {
  api::HydrateCurve c;
  c.points = s[0].cast<std::vector<api::HydratePoint>>();
  c.ice_point_k = s[1].cast<double>();
  return curveObject(std::move(c));
}

// The rebuilders of the results, by class name.
using Rebuild = py::object (*)(const py::tuple&);
const std::map<std::string, std::pair<std::size_t, Rebuild>>& rebuilders() {
  static const std::map<std::string, std::pair<std::size_t, Rebuild>> table = {
      {"Note", {2, [](const py::tuple& s) { return py::cast(noteOf(s)); }}},
      {"HydratePoint", {6, [](const py::tuple& s) { return py::cast(pointOf(s)); }}},
      {"HydrateCurve", {2, curveOf}},
      {"FormationTemperature", {4, [](const py::tuple& s) { return py::cast(formationOf(s)); }}},
      {"OperatingMargin", {4, [](const py::tuple& s) { return py::cast(marginOf(s)); }}},
      {"MethanolDose", {5, [](const py::tuple& s) { return py::cast(doseOf(s)); }}},
  };
  return table;
}

// What a result's __reduce__ returns: meldon._restore with the class name
// and the state.
py::tuple reduced(const char* name, const py::tuple& state) {
  return py::make_tuple(py::module_::import("meldon").attr("_restore"), py::make_tuple(name, state));
}

template <typename T>
void reduceAs(py::module_& m, const char* name, py::tuple (*state)(const T&)) {
  py::class_<T> cls = py::reinterpret_borrow<py::class_<T>>(m.attr(name));
  cls.def("__reduce__", [name, state](const T& v) { return reduced(name, state(v)); });
}

const char* basisName(api::Basis b) {
  return b == api::Basis::weight ? "weight" : "mole";
}

py::list pairs(const std::vector<api::Component>& list) {
  py::list out;
  for (const api::Component& c : list) out.append(py::make_tuple(c.name, c.mole_fraction));
  return out;
}

py::tuple saltPairs(const std::vector<api::Salt>& list) {
  py::list out;
  for (const api::Salt& s : list) out.append(py::make_tuple(s.name, s.fraction));
  return py::tuple(out);
}

}  // namespace

void definePickling(py::module_& m) {
  auto gas = py::reinterpret_borrow<py::class_<api::Gas>>(m.attr("Gas"));
  gas.def(
         "__reduce__",
         [](const py::object& self) {
           const api::Gas& g = self.cast<const api::Gas&>();
           return py::make_tuple(py::type::of(self), py::make_tuple(pairs(g.givenComponents())));
         },
         "Pickles as the components it was made from; unpickled by meldon.Gas(components).")
      .def(
          "__eq__",
          [](const api::Gas& a, const py::object& b) -> py::object {
            if (!py::isinstance<api::Gas>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            return py::bool_(a == b.cast<const api::Gas&>());
          },
          py::is_operator(),
          "Equal gases are the same calculation: the same components with the same fractions as used,\n"
          "and the same normalised.")
      .def("__hash__", [](const api::Gas& g) {
        return py::hash(py::make_tuple(py::tuple(pairs(g.components())), g.normalised()));
      });

  auto inhibitor = py::reinterpret_borrow<py::class_<api::Inhibitor>>(m.attr("Inhibitor"));
  inhibitor
      .def(
          "__reduce__",
          [](const py::object& self) {
            const api::Inhibitor& i = self.cast<const api::Inhibitor&>();
            const std::vector<api::Salt> salts = i.givenSalts();
            const py::object list = salts.empty() ? py::object(py::none()) : py::object(saltPairs(salts));
            // The agent by its code and its amount: Inhibitor(organic=..., wt_percent=...)
            // rebuilds methanol, MEG and ethanol alike.
            return py::make_tuple(
                py::type::of(self),
                py::make_tuple(py::none(), i.saltWtPercent(), list, basisName(i.givenBasis()),
                               api::to_string(i.agent()), i.wtPercent()));
          },
          "Pickles as the arguments it was made from; unpickled by meldon.Inhibitor(...).")
      .def(
          "__eq__",
          [](const api::Inhibitor& a, const py::object& b) -> py::object {
            if (!py::isinstance<api::Inhibitor>(b))
              return py::reinterpret_borrow<py::object>(Py_NotImplemented);
            return py::bool_(a == b.cast<const api::Inhibitor&>());
          },
          py::is_operator(),
          "Equal inhibitors are the same calculation: the same amounts and salts, with the same\n"
          "fractions on both bases.")
      .def("__hash__", [](const api::Inhibitor& i) {
        return py::hash(py::make_tuple(api::to_string(i.agent()), i.wtPercent(), i.saltWtPercent(),
                                       saltPairs(i.salts(api::Basis::mole)),
                                       saltPairs(i.salts(api::Basis::weight))));
      });

  // meldon._restore(name, state): a result of class name rebuilt from its
  // fields. A Python function, which pickle finds by its name; the
  // module's C++ functions cannot be pickled by reference.
  m.def("_restore_result", [](const std::string& name, const py::tuple& state) {
    const auto& table = rebuilders();
    const auto it = table.find(name);
    if (it == table.end() || state.size() != it->second.first) {
      refuseTypeOf("meldon._restore: no " + name + " of " + std::to_string(state.size()) + " fields");
    }
    return it->second.second(state);
  });
  py::exec(
      "def _restore(name, state):\n"
      "    \"\"\"A result of the class name, rebuilt from its fields when it is unpickled.\"\"\"\n"
      "    return _restore_result(name, state)\n",
      m.attr("__dict__"));

  reduceAs<api::Note>(m, "Note", noteState);
  reduceAs<api::HydratePoint>(m, "HydratePoint", pointState);
  reduceAs<api::FormationTemperature>(m, "FormationTemperature", formationState);
  reduceAs<api::OperatingMargin>(m, "OperatingMargin", marginState);
  reduceAs<api::MethanolDose>(m, "MethanolDose", doseState);
  py::object curveClass = m.attr("HydrateCurve");
  py::setattr(
      curveClass, "__reduce__",
      py::cpp_function([](const py::object& self) { return reduced("HydrateCurve", curveState(self)); },
                       py::is_method(curveClass)));
}

}  // namespace meldon::python
