// What the source files of the Python module share: the conversions of
// module.cpp, which name the argument they cannot take, and the classes and
// functions the other files add to the module.
#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <string>
#include <vector>

#include "meldon/meldon.hpp"

namespace meldon::python {

namespace py = pybind11;

// A real number (not bool, str, None or complex): InputTypeError otherwise.
double realArg(const py::handle& obj, const std::string& name);
// A one-dimensional NumPy array of numbers or a sequence of real numbers of
// any length; noun: what it holds ("pressures"), for the messages.
std::vector<double> realsArg(const py::object& obj, const std::string& name, const std::string& noun);
// The meldon.Gas passed as gas; the meldon.Inhibitor passed as inhibitor, or
// none for None.
const api::Gas& gasArgOf(const py::object& obj);
api::Inhibitor inhibitorArgOf(const py::object& obj);
// Raises meldon.InputTypeError with the message why.
[[noreturn]] void refuseTypeOf(const std::string& why);
// Runs compute without the GIL, handing it the check to call before each
// point (empty outside the main thread): Ctrl-C there stops it with
// KeyboardInterrupt.
void computeWithChecks(const std::function<void(const std::function<void()>&)>& compute);
// A meldon.HydrateCurve of a curve the library computed.
py::object curveObject(api::HydrateCurve&& c);

// pickling.cpp: pickling and equality of the module's classes.
void definePickling(py::module_& m);
// many_points.cpp: the studies of many operating points at once.
void defineManyPoints(py::module_& m);

}  // namespace meldon::python
