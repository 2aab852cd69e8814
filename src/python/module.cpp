// The Python module meldon: the functions of <meldon/meldon.hpp> with
// Python names, curves as NumPy arrays. It translates types only; the
// library does the checks and the units.
//
// Every argument is taken as the Python object it is and converted here,
// naming the argument when it cannot be: a number must be a real number
// (int, float, a NumPy scalar; not bool, str, None or complex), a name a
// str, a code an int. Each object is held by a reference of its own while
// it is read, so that a container's item, a NumPy record's field or a
// dict's value survives whatever the next conversion does (a __float__ may
// empty the dict it came from).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cctype>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meldon/meldon.hpp"
#include "shared.h"

namespace py = pybind11;
namespace api = meldon::api;
using namespace pybind11::literals;

namespace {

// An argument as the Python object passed, converted in the function body;
// Tag names its type in the signatures of the docstrings.
template <typename Tag>
struct Arg {
  // Holds its own reference to the argument, so the object stays alive for the whole call.
  py::object obj;
};
// Each tag carries only the compile-time name that pybind11 prints for the argument's type in
// signatures and docstrings; none of them has any behaviour.
struct RealTag {
  static constexpr auto name = py::detail::const_name("float");
};
struct GasTag {
  static constexpr auto name = py::detail::const_name("meldon.Gas");
};
struct InhibitorTag {
  static constexpr auto name = py::detail::const_name("meldon.Inhibitor | None");
};
struct ComponentsTag {
  static constexpr auto name =
      py::detail::const_name("dict[str | int, float] | Sequence[tuple[str | int, float]]");
};
struct SaltsTag {
  static constexpr auto name =
      py::detail::const_name("dict[str, float] | Sequence[tuple[str, float]] | None");
};
struct OptionalRealTag {
  static constexpr auto name = py::detail::const_name("float | None");
};
struct TextTag {
  static constexpr auto name = py::detail::const_name("str");
};
struct TemperaturesTag {
  static constexpr auto name = py::detail::const_name("numpy.ndarray | Sequence[float]");
};

}  // namespace

namespace pybind11::detail {

// Takes any object: the function converts it and names the argument when
// it cannot.
template <typename Tag>
struct type_caster<Arg<Tag>> {
  // Declares the caster's value member and uses the tag's name as the type's text in generated
  // signatures.
  PYBIND11_TYPE_CASTER(Arg<Tag>, Tag::name);
  // Accepts every object, None included, on both conversion passes, so overloads sharing a name
  // are chosen by the count and keywords of their arguments alone.
  bool load(handle src, bool) {
    value.obj = reinterpret_borrow<object>(src);
    return true;
  }
  // Returns a new reference to the held object, as pybind11 expects of a cast that hands back an
  // owned result.
  static handle cast(const Arg<Tag>& a, return_value_policy, handle) { return a.obj.inc_ref(); }
};

}  // namespace pybind11::detail

namespace {

using RealArg = Arg<RealTag>;
using GasArg = Arg<GasTag>;
using InhibitorArg = Arg<InhibitorTag>;
using ComponentsArg = Arg<ComponentsTag>;
using SaltsArg = Arg<SaltsTag>;
using OptionalRealArg = Arg<OptionalRealTag>;
using TextArg = Arg<TextTag>;
using TemperaturesArg = Arg<TemperaturesTag>;

// meldon.InputTypeError: the InputError (a ValueError) of an argument of
// the wrong type, also a TypeError as Python's own such errors are.
PyObject* inputTypeError = nullptr;

// api::InputError is registered as meldon.InputError at module creation, so this surfaces in
// Python as that ValueError.
[[noreturn]] void refuse(const std::string& why) {
  throw api::InputError(why);
}

// The Python error is set first and error_already_set then carries it out; inputTypeError must
// already have been created by module initialisation.
[[noreturn]] void refuseType(const std::string& why) {
  PyErr_SetString(inputTypeError, why.c_str());
  throw py::error_already_set();
}

// The type of an object as a message names it: "str", "numpy.float64".
std::string typeName(const py::handle& obj) {
  // tp_name holds a module prefix for extension types ("numpy.float64") and none for built-ins
  // ("str").
  return Py_TYPE(obj.ptr())->tp_name;
}

// The abstract classes an argument is checked against: numbers.Real,
// numbers.Integral and collections.abc.Mapping, imported when the module
// is (not at a first use, where two threads could wait on each other) and
// kept for the life of the interpreter.
PyObject* realClass = nullptr;
PyObject* integralClass = nullptr;
PyObject* mappingClass = nullptr;

// release() hands the reference out without ever decrementing it, so the class object lives as
// long as the interpreter; a failed import throws during module initialisation.
PyObject* stdClass(const char* module, const char* name) {
  return py::object(py::module_::import(module).attr(name)).release().ptr();
}

bool isInstance(const py::handle& obj, PyObject* cls) {
  // PyObject_IsInstance returns -1 with an error set when a class's __instancecheck__ raises; that
  // error is carried out unchanged.
  const int r = PyObject_IsInstance(obj.ptr(), cls);
  if (r < 0) throw py::error_already_set();
  return r == 1;
}

bool isReal(const py::handle& obj) {
  return isInstance(obj, realClass);
}

bool isIntegral(const py::handle& obj) {
  return isInstance(obj, integralClass);
}

bool isMapping(const py::handle& obj) {
  // The exact dict test comes first, so the common case never runs the abstract class's checks.
  return PyDict_Check(obj.ptr()) || isInstance(obj, mappingClass);
}

bool isText(const py::handle& obj) {
  // bytes and bytearray count as text so they are refused as a whole rather than read as sequences
  // of small ints.
  return PyUnicode_Check(obj.ptr()) || PyBytes_Check(obj.ptr()) || PyByteArray_Check(obj.ptr());
}

// A real number: an int or a float, or an object registered as a
// numbers.Real (NumPy's floating and integer scalars, fractions), converted
// through float(); bool is no number here. name: the argument, for the
// message.
double realOf(const py::handle& obj, const std::string& name) {
  // An exact float is read directly with no __float__ call; float subclasses take the slower path
  // below.
  if (PyFloat_CheckExact(obj.ptr())) return PyFloat_AS_DOUBLE(obj.ptr());
  // bool is refused by name because it is an int subclass and therefore also a numbers.Real; str,
  // None and complex fail the numbers.Real test.
  if (PyBool_Check(obj.ptr()) || !isReal(obj))
    refuseType(name + " must be a real number, not " + typeName(obj));
  // PyFloat_AsDouble may call __float__ or __index__; -1.0 is also an ordinary result, so only a
  // pending error marks a failure.
  const double v = PyFloat_AsDouble(obj.ptr());
  if (v == -1.0 && PyErr_Occurred() != nullptr) {
    // Example: 10**400 overflows a double and is refused as out of range (InputError) rather than
    // as the wrong type.
    if (PyErr_ExceptionMatches(PyExc_OverflowError) != 0) {
      PyErr_Clear();
      refuse(name + " is out of range (beyond the largest float)");
    }
    // A __float__ that raises TypeError or ValueError makes the object the wrong type; any other
    // exception, KeyboardInterrupt included, is passed on unchanged.
    if (PyErr_ExceptionMatches(PyExc_TypeError) != 0 || PyErr_ExceptionMatches(PyExc_ValueError) != 0) {
      PyErr_Clear();
      refuseType(name + " must be a real number, not " + typeName(obj));
    }
    throw py::error_already_set();
  }
  return v;
}

// A str as UTF-8; a lone surrogate is no text.
std::string textOf(const py::handle& obj, const std::string& name) {
  // Only str is read; bytes and bytearray are refused here as the wrong type.
  if (!PyUnicode_Check(obj.ptr())) refuseType(name + " must be a str, not " + typeName(obj));
  Py_ssize_t size = 0;
  // The UTF-8 buffer belongs to the str object, so it stays valid while the caller holds obj; the
  // size keeps embedded NUL characters in the returned string.
  const char* s = PyUnicode_AsUTF8AndSize(obj.ptr(), &size);
  // Encoding fails for a lone surrogate; that error is cleared and replaced by an InputError
  // naming the argument.
  if (s == nullptr) {
    PyErr_Clear();
    refuse(name +
           " is not valid text (it holds a character that UTF-8 cannot encode, such as a lone surrogate)");
  }
  return std::string(s, static_cast<std::size_t>(size));
}

// One (name, amount) of a dict or of a sequence of pairs, each held.
struct Entry {
  // Both are owned references, valid after the container or pair they came from has gone.
  py::object key;
  py::object value;
};

// The entries of a mapping {name: amount} or of an iterable of (name,
// amount) pairs, in their order. The mapping's items are copied into a list
// first and every key, value and pair is held by a reference of its own, so
// that nothing read here can be freed by the conversions that follow. what:
// the argument, pair: "(name, mole fraction)" for the messages.
std::vector<Entry> entriesOf(const py::handle& obj, const std::string& what, const std::string& pair) {
  std::vector<Entry> out;
  // The expected form is built once and used by both refusals of the container.
  const std::string expected = what + " must be a dict {name: amount} or a sequence of " + pair + " pairs";
  py::object items;
  if (isMapping(obj)) {
    // PyMapping_Items returns a new reference, stolen here; null means an error is already set.
    items = py::reinterpret_steal<py::object>(PyMapping_Items(obj.ptr()));
    if (!items) throw py::error_already_set();
  } else if (isText(obj)) {
    refuseType(expected + ", not " + typeName(obj));
  } else {
    items = py::reinterpret_steal<py::object>(PyObject_GetIter(obj.ptr()));
    if (!items) {
      // Only a TypeError (not iterable) becomes InputTypeError; any other error raised by __iter__
      // is passed on.
      if (PyErr_ExceptionMatches(PyExc_TypeError) == 0) throw py::error_already_set();
      PyErr_Clear();
      refuseType(expected + ", not " + typeName(obj));
    }
  }
  std::size_t i = 0;
  for (const py::handle h : items) {
    // Items are counted from 1 in messages: "components item 1".
    ++i;
    // The item is held by a reference of its own, so advancing the iterator cannot free it.
    const py::object item = py::reinterpret_borrow<py::object>(h);
    const std::string where = what + " item " + std::to_string(i);
    // A two-character str or a two-key dict would otherwise pass as a pair of length 2, so both
    // are refused first.
    if (isText(item) || isMapping(item))
      refuseType(where + " must be a " + pair + " pair, not " + typeName(item));
    // PySequence_Fast returns a list or tuple as it is, or a new list built from another iterable;
    // its message is empty because the TypeError is replaced below.
    const py::object seq = py::reinterpret_steal<py::object>(PySequence_Fast(item.ptr(), ""));
    if (!seq) {
      if (PyErr_ExceptionMatches(PyExc_TypeError) == 0) throw py::error_already_set();
      PyErr_Clear();
      refuseType(where + " must be a " + pair + " pair, not " + typeName(item));
    }
    // Exactly two items are taken; ("methane",) or a triple is refused with its item count.
    if (PySequence_Fast_GET_SIZE(seq.ptr()) != 2) {
      refuseType(where + " must be a " + pair + " pair, not " +
                 std::to_string(PySequence_Fast_GET_SIZE(seq.ptr())) + " items");
    }
    // The two items are borrowed from seq and then held by their own references, so they outlive
    // the list PySequence_Fast may have made.
    out.push_back({py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(seq.ptr(), 0)),
                   py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(seq.ptr(), 1))});
  }
  return out;
}

// The name of an entry, for messages: 'methane' or 2.
std::string keyText(const py::handle& key) {
  // Only a str key gets a quoted name; for any other key, and for a str that cannot be encoded,
  // the result is empty and the caller names the entry by its code.
  if (PyUnicode_Check(key.ptr())) {
    const char* s = PyUnicode_AsUTF8(key.ptr());
    if (s != nullptr) return "'" + std::string(s) + "'";
    PyErr_Clear();
  }
  return "";
}

api::Gas gasOf(const ComponentsArg& components) {
  std::vector<api::Component> list;
  std::size_t i = 0;
  // All entries are read before any amount is converted, so a __float__ cannot change what is
  // iterated.
  for (const Entry& e : entriesOf(components.obj, "components", "(name, mole fraction)")) {
    const std::string where = "components item " + std::to_string(++i);
    std::string name;
    // A str names a component; an int (but not a bool) is a code; anything else is refused.
    if (PyUnicode_Check(e.key.ptr())) {
      name = textOf(e.key, where + ": the name");
    } else if (!PyBool_Check(e.key.ptr()) && isIntegral(e.key)) {
      // A code as its decimal digits: the library reads "-1" or
      // "1099511627776" as no code, as it reads them typed.
      const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(e.key.ptr()));
      // PyNumber_Index turns an int subclass or NumPy integer into an exact int, so numpy.int64(2)
      // becomes "2" and True is never read as code 1.
      if (!index) throw py::error_already_set();
      name = py::str(index).cast<std::string>();
    } else {
      refuseType(where + ": a component is named by a str or an int code, not " + typeName(e.key));
    }
    // Example: the key 'methane' is named 'methane'; the key 2 is named "code 2".
    const std::string of = keyText(e.key).empty() ? "code " + name : keyText(e.key);
    // The name is read before its amount, so a bad name is reported before a bad fraction of the
    // same item.
    list.emplace_back(name, realOf(e.value, where + ": the mole fraction of " + of));
  }
  return api::Gas(list);
}

api::Basis basisOf(const py::handle& basis) {
  const std::string b = textOf(basis, "basis");
  // The match is exact and case-sensitive: 'Mole' is refused.
  if (b == "mole") return api::Basis::mole;
  if (b == "weight") return api::Basis::weight;
  refuse("basis = '" + b + "' must be 'mole' or 'weight'");
}

std::optional<double> optionalRealOf(const py::handle& obj, const std::string& name) {
  // None means no value; anything else must be a real number.
  if (obj.is_none()) return std::nullopt;
  return realOf(obj, name);
}

// The organic agent named by organic: "methanol", "meg" or "ethanol" in any
// letter case, or a meldon.Agent.
api::Agent agentOf(const py::handle& organic) {
  // An Agent instance is taken as it is; anything else must be a str.
  if (py::isinstance<api::Agent>(organic)) return organic.cast<api::Agent>();
  const std::string name = textOf(organic, "organic");
  std::string key;
  // The cast to unsigned char keeps bytes above 127 out of the negative values std::tolower does
  // not accept; only letters change case.
  for (const char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const api::Agent a : {api::Agent::methanol, api::Agent::meg, api::Agent::ethanol}) {
    // Names are compared with the library's own word for each agent, so "MEG" is read as meg.
    if (key == api::to_string(a)) return a;
  }
  // The refusal echoes the name as given, not in lower case.
  refuse("organic = '" + name + "' must be 'methanol', 'meg' or 'ethanol'");
}

api::Inhibitor inhibitorOf(const OptionalRealArg& methanol, const OptionalRealArg& salt,
                           const SaltsArg& salts, const TextArg& basis, const TextArg& organic,
                           const OptionalRealArg& amount) {
  // The combination checks come before any value is converted, so wt_percent without organic is
  // refused whatever wt_percent holds.
  if (organic.obj.is_none() && !amount.obj.is_none()) refuse("wt_percent needs organic, the agent it is of");
  if (!organic.obj.is_none() && !methanol.obj.is_none()) {
    refuse("methanol_wt_percent and organic: one organic inhibitor at a time");
  }
  // The order of conversions fixes which error is reported first when several arguments are wrong.
  const std::optional<double> m = optionalRealOf(methanol.obj, "methanol_wt_percent");
  const std::optional<double> s = optionalRealOf(salt.obj, "salt_wt_percent");
  std::vector<api::Salt> list;
  if (!salts.obj.is_none()) {
    std::size_t i = 0;
    for (const Entry& e : entriesOf(salts.obj, "salts", "(name, fraction)")) {
      const std::string where = "salts item " + std::to_string(++i);
      // Salts are named only by a str; unlike components, no int code is taken.
      if (!PyUnicode_Check(e.key.ptr()))
        refuseType(where + ": a salt is named by a str, not " + typeName(e.key));
      const std::string name = textOf(e.key, where + ": the name");
      list.push_back({name, realOf(e.value, where + ": the fraction of '" + name + "'")});
    }
  }
  if (!organic.obj.is_none()) {
    const api::Agent a = agentOf(organic.obj);
    // wt_percent may be None: the agent is then named with no amount of it.
    return api::Inhibitor(a, optionalRealOf(amount.obj, "wt_percent"), s, list, basisOf(basis.obj));
  }
  // methanol may be None here, leaving salt alone or no inhibitor; basis is checked in both
  // branches, so a bad basis is refused even without salts.
  return api::Inhibitor(m, s, list, basisOf(basis.obj));
}

// The Gas passed as gas.
const api::Gas& gasArg(const GasArg& gas) {
  // The isinstance test comes first so a wrong object raises InputTypeError rather than pybind11's
  // cast error.
  if (!py::isinstance<api::Gas>(gas.obj)) refuseType("gas must be a meldon.Gas, not " + typeName(gas.obj));
  // The reference points into the Python object's C++ value, so it is valid only while the caller
  // keeps that object alive.
  return gas.obj.cast<const api::Gas&>();
}

// The inhibitor passed, or none for None.
api::Inhibitor inhibitorArg(const InhibitorArg& inh) {
  // None gives a default-constructed Inhibitor.
  if (inh.obj.is_none()) return api::Inhibitor();
  if (!py::isinstance<api::Inhibitor>(inh.obj)) {
    refuseType("inhibitor must be a meldon.Inhibitor or None, not " + typeName(inh.obj));
  }
  // The inhibitor is returned by value, so a computation without the GIL works on a copy of its
  // own.
  return inh.obj.cast<const api::Inhibitor&>();
}

// A list of numbers: a one-dimensional NumPy array of integers or floats,
// or a sequence of real numbers (a list, a tuple, an array of objects).
// name: the argument, noun: what it holds ("temperatures"), for the
// messages; checkLength, when given, refuses a length before the items
// are read. A sequence is copied into a tuple before its items are read, so
// that reading one cannot free another.
std::vector<double> realsOf(const py::object& obj, const std::string& name, const std::string& noun,
                            const std::function<void(std::size_t)>& checkLength) {
  // An empty checkLength means no limit on the length.
  const auto check = [&](std::size_t n) {
    if (checkLength) checkLength(n);
  };
  // A NumPy array is judged by its dtype before the general sequence test.
  if (py::isinstance<py::array>(obj)) {
    const auto a = py::reinterpret_borrow<py::array>(obj);
    // Both 0-dimensional and multi-dimensional arrays are refused.
    if (a.ndim() != 1) {
      refuseType(name + " must be a one-dimensional array, not " + std::to_string(a.ndim()) + "-dimensional");
    }
    // The length is checked before any value is copied, so an overlong array is refused cheaply.
    check(static_cast<std::size_t>(a.size()));
    const char kind = a.dtype().kind();
    // Signed, unsigned and float dtypes are converted to C-ordered float64 by forcecast, copying
    // when the layout or type differs.
    if (kind == 'i' || kind == 'u' || kind == 'f') {
      const auto d = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(a);
      if (!d) throw py::error_already_set();
      return std::vector<double>(d.data(), d.data() + d.size());
    }
    // An object array goes on to the sequence path below, where each element is checked as a real
    // number; bool, complex, str and other dtypes are refused.
    if (kind != 'O') {
      refuseType(name + " must hold real numbers, not " + py::str(a.dtype()).cast<std::string>() + " values");
    }
  } else if (isText(obj) || isMapping(obj) || PySequence_Check(obj.ptr()) == 0) {
    refuseType(name + " must be a sequence or a NumPy array of " + noun + ", not " + typeName(obj));
  }
  // The length reported by the sequence is checked before it is copied.
  const Py_ssize_t n = PySequence_Size(obj.ptr());
  if (n < 0) throw py::error_already_set();
  check(static_cast<std::size_t>(n));
  // The tuple owns every item, so converting one item cannot free another even if the original
  // sequence changes meanwhile.
  const py::object items = py::reinterpret_steal<py::object>(PySequence_Tuple(obj.ptr()));
  if (!items) throw py::error_already_set();
  const Py_ssize_t m = PyTuple_GET_SIZE(items.ptr());
  // Checked again because the copied tuple may differ in length from what the sequence reported.
  check(static_cast<std::size_t>(m));
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(m));
  for (Py_ssize_t i = 0; i < m; ++i) {
    // Each item is named by its index in messages: "temperatures_k[3]".
    out.push_back(realOf(PyTuple_GET_ITEM(items.ptr(), i), name + "[" + std::to_string(i) + "]"));
  }
  return out;
}

// The temperatures of a curve, at most the library's limit.
std::vector<double> temperaturesOf(const TemperaturesArg& arg) {
  // api::checkCurveLength serves as the length check, so a list longer than the library takes is
  // refused before its items are read.
  return realsOf(arg.obj, "temperatures_k", "temperatures", api::checkCurveLength);
}

// A number in a repr: seven significant digits, as many as the calculation
// carries.
std::string pyRepr(double v) {
  // Python's "{:.7g}" formatting: 101325.0 gives "101325", 0.1 gives "0.1", and nan gives "nan".
  return py::str("{:.7g}").attr("format")(v).cast<std::string>();
}

// A UserWarning through Python's warnings module, pointing at the caller's
// line; an exception when the warnings filter turns it into one.
void warn(const std::string& text) {
  // A nonzero return means the filter raised the warning as an exception, which is already
  // pending.
  if (PyErr_WarnEx(PyExc_UserWarning, text.c_str(), 1) != 0) throw py::error_already_set();
}

// Pressures below 1 kPa lie far below any hydrate pressure of the data
// range: most likely bar, psi or MPa given where the module takes pascals.
void hintPressureUnit(double pa) {
  // Only strictly positive values below 1000 Pa warn, and the call goes on. Example: 5 gives "(5
  // bar is 500000 Pa)".
  if (pa > 0.0 && pa < 1000.0) {
    warn("pressure_pa = " + pyRepr(pa) + " Pa is below 1 kPa: pressures are in pascals (" + pyRepr(pa) +
         " bar is " + pyRepr(pa * 1.0e5) + " Pa)");
  }
}

// A hydrate curve as arrays, one entry per temperature.
struct Curve {
  // The first three arrays are float64 and bool arrays of one length, one entry per point.
  py::array_t<double> temperature_k;
  py::array_t<double> pressure_pa;
  // NumPy string arrays have no typed pybind11 wrapper, so they are held as plain objects.
  py::object structure;  // NumPy array of str
  py::object phase;      // NumPy array of str
  py::array_t<bool> converged;
  py::list notes;  // a list of Note per temperature
  // Zero until curveOf copies the library's ice point.
  double ice_point_k = 0.0;
  // Kept for the points property, __len__ and __repr__.
  std::vector<api::HydratePoint> points;
};

// The curve is taken as an rvalue so its points can be moved rather than copied.
Curve curveOf(api::HydrateCurve&& c) {
  const auto n = static_cast<py::ssize_t>(c.points.size());
  Curve out;
  out.temperature_k = py::array_t<double>(n);
  out.pressure_pa = py::array_t<double>(n);
  out.converged = py::array_t<bool>(n);
  // The unchecked views skip bounds checks; indices stay within n because each array was just made
  // with n entries.
  auto t = out.temperature_k.mutable_unchecked<1>();
  auto p = out.pressure_pa.mutable_unchecked<1>();
  auto ok = out.converged.mutable_unchecked<1>();
  py::list structures, phases;
  for (py::ssize_t i = 0; i < n; ++i) {
    const api::HydratePoint& h = c.points[static_cast<std::size_t>(i)];
    t(i) = h.temperature_k;
    p(i) = h.pressure_pa;
    // An empty string stands for no structure, so the string array keeps one entry per point.
    structures.append(h.structure ? api::to_string(*h.structure) : "");
    ok(i) = h.converged;
    phases.append(h.phase);
    // Each point's notes become a Python list of Note.
    out.notes.append(py::cast(h.notes));
  }
  const py::object array = py::module_::import("numpy").attr("array");
  out.structure = array(structures, "dtype"_a = "str");
  out.phase = array(phases, "dtype"_a = "str");
  out.ice_point_k = c.ice_point_k;
  // The points are moved only after the loop, because h refers into c.points.
  out.points = std::move(c.points);
  return out;
}

// The values of a Python enum, named by their codes (api::to_string): the
// words meldon-batch writes for them.
template <typename E>
void addValues(py::enum_<E>& e, std::initializer_list<std::pair<E, const char*>> values) {
  // Each Python enum value is named by api::to_string and documented by its paired text.
  for (const auto& [v, doc] : values) e.value(api::to_string(v).c_str(), v, doc);
}

// A study of an operating point (temperature_k, pressure_pa): the arguments
// converted with the GIL held, the study computed without it.
template <typename Study>
auto atOperatingPoint(const GasArg& gas, const RealArg& t, const RealArg& p, const InhibitorArg& inh,
                      Study study) {
  // Every argument is converted while the GIL is held; g stays valid after the release because the
  // GasArg keeps the Python object alive.
  const api::Gas& g = gasArg(gas);
  const double tk = realOf(t.obj, "temperature_k");
  const double pa = realOf(p.obj, "pressure_pa");
  const api::Inhibitor i = inhibitorArg(inh);
  // The warning is given before the GIL is released, since it calls into Python.
  hintPressureUnit(pa);
  // The study runs without the GIL; the release object is destroyed after the result is built, so
  // pybind11 converts the result with the GIL held.
  const py::gil_scoped_release release;
  return study(g, tk, pa, i);
}

// Thrown by the check of signalCheck() when a signal handler raised (a
// Ctrl-C): the Python exception waits in the thread's state.
struct Interrupted {};

// The check a computation without the GIL makes before each of its points:
// the GIL is taken back for PyErr_CheckSignals, which runs the handlers, so
// that Ctrl-C stops a long curve or list after the point being computed
// rather than at its end. Python runs signal handlers in the main thread
// alone: in another thread there is no check (an empty function), and the
// computation never waits for the GIL between its points.
std::function<void()> signalCheck() {
  // threading is imported on each call, with the GIL held, to learn the main thread's identity.
  const auto mainThread = py::module_::import("threading").attr("main_thread")().attr("ident");
  // Outside the main thread an empty function is returned, and callers skip the check.
  if (mainThread.cast<unsigned long>() != PyThread_get_thread_ident()) return {};
  return [] {
    // The GIL is taken back only for the check, and given up again when gil is destroyed.
    const py::gil_scoped_acquire gil;
    // A nonzero result means a handler raised; the Python exception stays pending while the C++
    // exception unwinds the computation.
    if (PyErr_CheckSignals() != 0) throw Interrupted{};
  };
}

// Runs compute without the GIL; an Interrupted thrown by the check of
// signalCheck() leaves as the Python exception the handler raised.
void withoutGil(const std::function<void()>& compute) {
  // The release object is destroyed while unwinding, before the catch runs, so the GIL is held
  // again when the Python exception is raised.
  try {
    const py::gil_scoped_release release;
    compute();
  } catch (const Interrupted&) {
    // error_already_set takes up the pending exception, for example KeyboardInterrupt.
    throw py::error_already_set();
  }
}

Curve curveWithChecks(const std::function<api::HydrateCurve(const api::CurveProgress&)>& compute) {
  // Stays empty when signalCheck gives no check.
  api::CurveProgress check;
  if (const std::function<void()> signals = signalCheck()) {
    // The progress counts are ignored; only the signal check is run.
    check = [signals](std::size_t, std::size_t) { signals(); };
  }
  api::HydrateCurve c;
  // compute fills c without the GIL; curveOf then builds the arrays after the GIL is retaken.
  withoutGil([&] { c = compute(check); });
  return curveOf(std::move(c));
}

// Instances of the module's classes come from their constructors or from
// the calculations, never half made. Python's object.__new__ (and the
// __new__ of pybind11's base class) would make an instance whose C++ value
// was never constructed; its first use would read freed or uninitialised
// memory. The type's own allocation slot is set apart from its base's, so
// that Python refuses those calls as unsafe, and the class's __new__ raises
// a plain InputTypeError. Gas(...) and Inhibitor(...) still allocate
// through the slot and construct in __init__.
PyObject* allocate(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  // pybind11's own allocator, installed as the guarded type's slot.
  return py::detail::pybind11_object_new(type, args, kwargs);
}

void guardNew(const py::handle& cls, const std::string& how) {
  auto* type = reinterpret_cast<PyTypeObject*>(cls.ptr());
  // The slot is set before __new__ is stored in the dictionary, so the constructors keep
  // allocating through it.
  type->tp_new = allocate;
  const std::string message = std::string(type->tp_name) + " objects are made " + how;
  // The return type only satisfies the signature: refuseType always throws.
  const py::cpp_function refused(
      [message](const py::args&, const py::kwargs&) -> py::object { refuseType(message); });
  // Straight into the type's dictionary: setting the attribute would make
  // the slot call this function, and Gas(...) would be refused too.
  const py::object method = py::reinterpret_steal<py::object>(PyStaticMethod_New(refused.ptr()));
  // A staticmethod lets cls.__new__(cls) reach the function without binding; a null method or a
  // failed insert throws.
  if (!method || PyDict_SetItemString(type->tp_dict, "__new__", method.ptr()) != 0)
    throw py::error_already_set();
  // Invalidates the type's attribute cache so lookups see the new __new__.
  PyType_Modified(type);
}

}  // namespace

// The conversions that the module's other source files share.
namespace meldon::python {

double realArg(const py::handle& obj, const std::string& name) {
  // Gives the module's other source files the same conversion and messages as the functions
  // defined here.
  return realOf(obj, name);
}

std::vector<double> realsArg(const py::object& obj, const std::string& name, const std::string& noun) {
  // No length limit: the callers check their lengths themselves.
  return realsOf(obj, name, noun, {});
}

const api::Gas& gasArgOf(const py::object& obj) {
  // The temporary GasArg holds obj only for the call, but the returned reference points into obj's
  // C++ value, which lives as long as obj.
  return gasArg(GasArg{obj});
}

api::Inhibitor inhibitorArgOf(const py::object& obj) {
  return inhibitorArg(InhibitorArg{obj});
}

void refuseTypeOf(const std::string& why) {
  // Raises meldon.InputTypeError; it never returns.
  refuseType(why);
}

void computeWithChecks(const std::function<void(const std::function<void()>&)>& compute) {
  // The check is made with the GIL held, since signalCheck imports threading; compute receives it,
  // possibly empty.
  const std::function<void()> signals = signalCheck();
  withoutGil([&] { compute(signals); });
}

py::object curveObject(api::HydrateCurve&& c) {
  // The Curve is converted through the HydrateCurve class registered at module creation.
  return py::cast(curveOf(std::move(c)));
}

}  // namespace meldon::python

// Classes are registered before the functions and before the calls that define pickling and the
// many-point studies, which use them.
PYBIND11_MODULE(meldon, m) {
  m.doc() =
      "Natural-gas hydrate formation: hydrate equilibrium pressures, curves, formation temperatures,\n"
      "operating margins and methanol doses of a gas in contact with free water.\n\n"
      "Units: temperatures in K (temperature_k), pressures in Pa (pressure_pa), temperature\n"
      "differences in K, inhibitor amounts in wt% of the free water. Temperatures must lie within\n"
      "140-330 K (operating points: above 0 K). A refused argument raises meldon.InputError (a\n"
      "ValueError) naming it; an argument of the wrong type raises meldon.InputTypeError, an\n"
      "InputError that is also a TypeError. A calculation that finds no answer says so in its result\n"
      "(converged, status). Every call is independent of the previous one and releases the GIL while\n"
      "it computes; Ctrl-C stops a curve between two of its points.";
  // The same version string the library reports.
  m.attr("__version__") = api::version();

  // These must be set before any function runs, since every real, integral or mapping test uses
  // them.
  realClass = stdClass("numbers", "Real");
  integralClass = stdClass("numbers", "Integral");
  mappingClass = stdClass("collections.abc", "Mapping");

  // Registers a translator for api::InputError and gives the Python class ValueError as its base.
  const auto inputError = py::register_exception<api::InputError>(m, "InputError", PyExc_ValueError);
  py::register_exception<api::CalculationError>(m, "CalculationError", PyExc_RuntimeError);
  {
    // Deriving from both InputError and TypeError lets except ValueError and except TypeError both
    // catch an argument of the wrong type.
    const py::tuple bases = py::make_tuple(inputError, py::handle(PyExc_TypeError));
    inputTypeError = PyErr_NewExceptionWithDoc(
        "meldon.InputTypeError", "An argument of the wrong type: an InputError that is also a TypeError.",
        bases.ptr(), nullptr);
    // A failure here aborts the import of the module.
    if (inputTypeError == nullptr) throw py::error_already_set();
    m.add_object("InputTypeError", py::handle(inputTypeError).inc_ref());
  }

  // is_final forbids Python subclasses of Gas.
  py::class_<api::Gas> gas(m, "Gas", py::is_final(),
                           "The water-free gas (or gas with condensate) in contact with the free water.");
  // Guarded before the constructor is added, so only Gas(...) makes an instance.
  guardNew(gas, "by calling meldon.Gas(components)");
  gas.def(py::init([](const ComponentsArg& c) {
            api::Gas g = gasOf(c);
            // Each library note is raised as a UserWarning before the Gas is returned; if the
            // warnings filter turns one into an error, construction fails.
            for (const std::string& note : g.notes()) warn("meldon.Gas: " + note);
            return g;
          }),
          "components"_a,
          "Gas(components)\n\n"
          "components: a dict {name: mole fraction} or a sequence of (name, mole fraction) pairs.\n"
          "A name is a component of the table in any letter case ('methane', 'i-butane', 'carbon\n"
          "dioxide'), a formula ('CO2', 'H2S', 'N2') or the substance code 1-16 as an int.\n"
          "Amounts are mole fractions, or mol % when one of them exceeds 1 ({'methane': 90, ...}), as\n"
          "meldon-batch reads them. Fractions that sum to 1 within 0.001 are used as given, others are\n"
          "divided by their sum; a UserWarning (warnings.warn) says so, and that mol % were read.\n"
          "Raises InputError for an unknown name, a fraction outside 0-1, a component listed twice,\n"
          "more than 20 components or a gas without a hydrate former of structure I or II.")
      .def_property_readonly(
          "components",
          [](const api::Gas& g) {
            py::list out;
            // One (name, fraction) tuple per component, in the library's order.
            for (const api::Component& c : g.components())
              out.append(py::make_tuple(c.name, c.mole_fraction));
            return out;
          },
          "The components as computed: [(name, mole fraction)], table names, normalised fractions,\n"
          "hydrate formers first.")
      .def_property_readonly("normalised", &api::Gas::normalised,
                             "True when the fractions given were divided by their sum.")
      .def_property_readonly("notes", &api::Gas::notes,
                             "How the amounts were taken (read as mol %, normalised): the texts of the\n"
                             "warnings given when the gas was made; [] when used as given.")
      .def("__copy__", [](const py::object& self) { return self; })
      .def(
          "__deepcopy__", [](const py::object& self, const py::object&) { return self; }, "memo"_a)
      .def("__repr__", [](const api::Gas& g) {
        std::string s = "meldon.Gas({";
        bool first = true;
        for (const api::Component& c : g.components()) {
          // Each fraction is printed to seven significant digits.
          s += (first ? "'" : ", '") + c.name + "': " + pyRepr(c.mole_fraction);
          first = false;
        }
        return s + "})";
      });

  py::enum_<api::Agent> agent(m, "Agent", "The organic inhibitor of the free water, one at a time.");
  // The texts give each agent's upper limit in wt%.
  addValues(agent, {{api::Agent::methanol, "Methanol, to 50 wt%."},
                    {api::Agent::meg, "MEG (monoethylene glycol), to 70 wt%."},
                    {api::Agent::ethanol, "Ethanol, to 60 wt%."}});

  py::enum_<api::InhibitorKind> inhibitorKind(m, "InhibitorKind", "The inhibitors in the free water.");
  addValues(inhibitorKind, {{api::InhibitorKind::none, "No inhibitor: pure water."},
                            {api::InhibitorKind::methanol, "Methanol."},
                            {api::InhibitorKind::salt, "A salt or a salt mixture."},
                            {api::InhibitorKind::methanol_and_salt, "Methanol and a salt or salt mixture."},
                            {api::InhibitorKind::meg, "MEG."},
                            {api::InhibitorKind::meg_and_salt, "MEG and a salt or salt mixture."},
                            {api::InhibitorKind::ethanol, "Ethanol."},
                            {api::InhibitorKind::ethanol_and_salt, "Ethanol and a salt or salt mixture."}});

  py::class_<api::Inhibitor> inhibitor(
      m, "Inhibitor", py::is_final(),
      "An organic inhibitor (methanol, MEG or ethanol) and/or salts in the free water.");
  guardNew(inhibitor, "by calling meldon.Inhibitor(...)");
  inhibitor
      .def(py::init([](const OptionalRealArg& methanol, const OptionalRealArg& salt, const SaltsArg& salts,
                       const TextArg& basis, const TextArg& organic, const OptionalRealArg& amount) {
             api::Inhibitor i = inhibitorOf(methanol, salt, salts, basis, organic, amount);
             // As for Gas, each note becomes a UserWarning before the inhibitor is returned.
             for (const std::string& note : i.notes()) warn("meldon.Inhibitor: " + note);
             return i;
           }),
           "methanol_wt_percent"_a = py::none(), "salt_wt_percent"_a = py::none(), "salts"_a = py::none(),
           "basis"_a = "mole", "organic"_a = py::none(), "wt_percent"_a = py::none(),
           "Inhibitor(methanol_wt_percent=None, salt_wt_percent=None, salts=None, basis='mole',\n"
           "          organic=None, wt_percent=None)\n\n"
           "methanol_wt_percent: methanol in the free water, wt%, 0-50 (None: no methanol).\n"
           "organic, wt_percent: any organic inhibitor, 'methanol', 'meg' or 'ethanol' (or an Agent),\n"
           "and its amount in the free water, wt%: methanol 0-50, MEG 0-70, ethanol 0-60 (None: none\n"
           "of it; the agent is then the one a dose search doses). One agent at a time: not with\n"
           "methanol_wt_percent. Inhibitor(organic='meg', wt_percent=30).\n"
           "salt_wt_percent: salt in the free water, wt%, 0 to below 100 (None: no salt).\n"
           "salts: the salts of the brine, a dict {name: fraction} or (name, fraction) pairs, names\n"
           "NaCl, Na2SO4, NaF, KBr, KCl, CaCl2, MgCl2, SrCl2 (None: NaCl alone); fractions on the\n"
           "basis 'mole' or 'weight', divided by their sum when it is not 1 (a UserWarning says so).\n"
           "Raises InputError for an amount outside its range or a salt that is not taken.")
      .def("__copy__", [](const py::object& self) { return self; })
      .def(
          "__deepcopy__", [](const py::object& self, const py::object&) { return self; }, "memo"_a)
      .def_property_readonly("kind", &api::Inhibitor::kind,
                             "An InhibitorKind: the agent, salt, both or none.")
      .def_property_readonly("organic", &api::Inhibitor::agent,
                             "The organic agent, an Agent (methanol unless another was given).")
      .def_property_readonly("wt_percent", &api::Inhibitor::wtPercent,
                             "The organic agent in the free water, wt%; None without it.")
      .def_property_readonly(
          "methanol_wt_percent", &api::Inhibitor::methanolWtPercent,
          "Methanol in the free water, wt%; None without methanol (or with another agent).")
      .def_property_readonly("salt_wt_percent", &api::Inhibitor::saltWtPercent,
                             "Salt in the free water, wt%; None without salt.")
      .def_property_readonly(
          "notes", &api::Inhibitor::notes,
          "How the salts were taken, as meldon-batch notes it (the fractions normalised):\n"
          "the warnings given when the inhibitor was made; [] when used as given.")
      .def(
          "salts",
          [](const api::Inhibitor& inh, const TextArg& basis) {
            py::dict out;
            // The fractions come on the basis asked for, whose name is checked as in the
            // constructor.
            for (const api::Salt& s : inh.salts(basisOf(basis.obj))) out[py::str(s.name)] = s.fraction;
            return out;
          },
          "basis"_a = "mole", "The salts of the brine: {name: fraction on the basis 'mole' or 'weight'}.")
      .def("__repr__", [](const api::Inhibitor& inh) {
        std::string s = "meldon.Inhibitor(";
        // An agent other than methanol is shown through organic and wt_percent; methanol keeps the
        // methanol_wt_percent form.
        const bool other = inh.agent() != api::Agent::methanol;
        if (other) {
          s += "organic='" + api::to_string(inh.agent()) + "'";
          if (inh.wtPercent()) s += ", wt_percent=" + pyRepr(*inh.wtPercent());
        } else if (inh.methanolWtPercent()) {
          s += "methanol_wt_percent=" + pyRepr(*inh.methanolWtPercent());
        }
        if (inh.saltWtPercent()) {
          // A separator is written only when something was written before it.
          if (other || inh.methanolWtPercent()) s += ", ";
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
      .def_readonly("code", &api::Note::code, "Fixed identifier, e.g. 'no_convergence'.")
      .def_readonly("text", &api::Note::text, "The remark for a reader.")
      .def("__repr__", [](const api::Note& n) { return "meldon.Note('" + n.code + "', '" + n.text + "')"; });

  py::enum_<api::Structure> structure(m, "Structure",
                                      "A hydrate structure; int() of it is the structure's number (1 or 2).");
  addValues(structure, {{api::Structure::I, "Structure I."}, {api::Structure::II, "Structure II."}});

  py::class_<api::HydratePoint>(m, "HydratePoint", "The hydrate equilibrium at one temperature.")
      .def_readonly("temperature_k", &api::HydratePoint::temperature_k, "Temperature, K.")
      .def_readonly("pressure_pa", &api::HydratePoint::pressure_pa,
                    "Hydrate equilibrium pressure, Pa; nan when the search did not converge.")
      .def_readonly("structure", &api::HydratePoint::structure,
                    "Hydrate structure reported, a Structure (I or II): the one with the lower pressure;\n"
                    "None when not converged.")
      .def_readonly("phase", &api::HydratePoint::phase,
                    "Phase condition, e.g. 'Lw-H-V', 'I-H-V', 'Lw-H-V-Lhc' (I ice, Lw liquid water, H\n"
                    "hydrate, V vapour, Lhc hydrocarbon liquid); '' when not converged.")
      .def_readonly("converged", &api::HydratePoint::converged, "Whether the pressure search converged.")
      .def_readonly("notes", &api::HydratePoint::notes, "Remarks on the point: a list of Note.")
      .def("__repr__", [](const api::HydratePoint& p) {
        return "meldon.HydratePoint(temperature_k=" + pyRepr(p.temperature_k) +
               ", pressure_pa=" + pyRepr(p.pressure_pa) +
               ", structure=" + (p.structure ? "Structure." + api::to_string(*p.structure) : "None") +
               ", phase='" + p.phase + "', converged=" + (p.converged ? "True" : "False") + ")";
      });

  py::class_<Curve>(m, "HydrateCurve", "A hydrate curve: NumPy arrays with one entry per temperature.")
      .def_readonly("temperature_k", &Curve::temperature_k, "Temperatures, K (float64).")
      .def_readonly("pressure_pa", &Curve::pressure_pa,
                    "Hydrate equilibrium pressures, Pa (float64); nan where the search did not converge.")
      .def_readonly("structure", &Curve::structure,
                    "Structures, their codes 'I' or 'II' (str); '' where not converged.")
      .def_readonly("phase", &Curve::phase, "Phase conditions (str), '' where not converged.")
      .def_readonly("converged", &Curve::converged, "Whether each pressure search converged (bool).")
      .def_readonly("notes", &Curve::notes, "Remarks: one list of Note per temperature.")
      .def_readonly("ice_point_k", &Curve::ice_point_k,
                    "Ice point of the free water, K (nan below the data range, 140 K).")
      .def_readonly("points", &Curve::points, "The points as HydratePoint objects.")
      .def("__len__", [](const Curve& c) { return c.points.size(); })
      .def("__repr__", [](const Curve& c) {
        // Counts the converged points for the summary.
        std::size_t converged = 0;
        for (const api::HydratePoint& p : c.points) converged += p.converged ? 1 : 0;
        std::string s = "<meldon.HydrateCurve of " + std::to_string(c.points.size()) + " points";
        // An empty curve shows no temperature span.
        if (!c.points.empty()) {
          s += ", temperature_k " + pyRepr(c.points.front().temperature_k) + " to " +
               pyRepr(c.points.back().temperature_k);
        }
        return s + ", " + std::to_string(converged) + " converged, ice_point_k=" + pyRepr(c.ice_point_k) +
               ">";
      });

  py::enum_<api::FormationStatus> formationStatus(m, "FormationStatus",
                                                  "Outcome of a formation-temperature search.");
  addValues(
      formationStatus,
      {{api::FormationStatus::found, "The formation temperature lies within 140-330 K."},
       {api::FormationStatus::below_range, "Hydrates form at this pressure only below 140 K."},
       {api::FormationStatus::above_range, "Even at 330 K the hydrate pressure lies below this pressure."},
       {api::FormationStatus::no_convergence, "The pressure search failed where the answer lies."},
       {api::FormationStatus::search_limit, "The search stopped at its limit of evaluations."}});

  py::class_<api::FormationTemperature>(m, "FormationTemperature",
                                        "The hydrate formation temperature at a pressure.")
      .def_readonly("status", &api::FormationTemperature::status, "A FormationStatus.")
      .def_readonly("temperature_k", &api::FormationTemperature::temperature_k,
                    "The formation temperature, K, within 0.01 K: hydrates form below it; nan unless found.")
      .def_readonly("point", &api::FormationTemperature::point,
                    "found: the hydrate point there. below_range: the coldest converged point. above_range:\n"
                    "the point at 330 K. no_convergence: the warmest converged point below the failure, or\n"
                    "the failed point.")
      .def_readonly(
          "at_step", &api::FormationTemperature::at_step,
          "found: whether the hydrate pressure steps across the pressure at temperature_k (a change\n"
          "of branch) rather than passing through it.")
      .def_readonly("evaluations", &api::FormationTemperature::evaluations,
                    "Hydrate-pressure evaluations made.")
      .def("__repr__", [](const api::FormationTemperature& f) {
        // str() of the enum value gives its qualified name, for example "FormationStatus.found".
        return "meldon.FormationTemperature(status=" + py::str(py::cast(f.status)).cast<std::string>() +
               ", temperature_k=" + pyRepr(f.temperature_k) + ")";
      });

  py::enum_<api::Verdict> verdict(m, "Verdict", "Where an operating point lies.");
  addValues(
      verdict,
      {{api::Verdict::hydrate_risk,
        "At or below the formation temperature at the operating pressure: hydrates can form."},
       {api::Verdict::outside_hydrate_region, "Above the formation temperature at the operating pressure."},
       {api::Verdict::no_convergence,
        "Neither the formation temperature nor the hydrate pressure at the temperature is known."},
       {api::Verdict::beyond_data_range,
        "The operating temperature lies outside 140-330 K and the data decide nothing."}});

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

  py::enum_<api::DoseStatus> doseStatus(m, "DoseStatus", "Outcome of a dose search.");
  addValues(doseStatus,
            {{api::DoseStatus::none_needed, "Without the agent the point lies outside the region."},
             {api::DoseStatus::found, "The least dose on a 0.1 wt% grid."},
             {api::DoseStatus::not_enough,
              "Even the agent's limit (methanol 50 wt%) leaves the point inside the region."},
             {api::DoseStatus::no_convergence, "The pressure search failed at a dose."},
             {api::DoseStatus::beyond_data_range,
              "The operating temperature lies outside 140-330 K and no answer follows."}});

  py::class_<api::MethanolDose>(m, "MethanolDose",
                                "The least methanol dose that keeps a point out of the region.")
      .def_readonly("status", &api::MethanolDose::status, "A DoseStatus.")
      .def_readonly(
          "methanol_wt_percent", &api::MethanolDose::methanol_wt_percent,
          "Methanol in the free water, wt%: found, the least dose; not_enough, 50; none_needed, 0;\n"
          "no_convergence, the dose that failed.")
      .def_readonly("point", &api::MethanolDose::point, "The hydrate point at that dose.")
      .def_readonly("below", &api::MethanolDose::below, "found: the hydrate point 0.1 wt% lower.")
      .def_readonly("evaluations", &api::MethanolDose::evaluations, "Hydrate-pressure evaluations made.")
      .def("__repr__", [](const api::MethanolDose& d) {
        return "meldon.MethanolDose(status=" + py::str(py::cast(d.status)).cast<std::string>() +
               ", methanol_wt_percent=" + pyRepr(d.methanol_wt_percent) + ")";
      });

  py::class_<api::InhibitorDose>(m, "InhibitorDose",
                                 "The least dose of an organic agent that keeps a point out of the region.")
      .def_readonly("status", &api::InhibitorDose::status, "A DoseStatus.")
      .def_readonly("organic", &api::InhibitorDose::agent, "The Agent dosed.")
      .def_readonly("wt_percent", &api::InhibitorDose::wt_percent,
                    "The agent in the free water, wt%: found, the least dose; not_enough, its limit;\n"
                    "none_needed, 0; no_convergence, the dose that failed.")
      .def_readonly("point", &api::InhibitorDose::point, "The hydrate point at that dose.")
      .def_readonly("below", &api::InhibitorDose::below, "found: the hydrate point 0.1 wt% lower.")
      .def_readonly("evaluations", &api::InhibitorDose::evaluations, "Hydrate-pressure evaluations made.")
      .def("__repr__", [](const api::InhibitorDose& d) {
        return "meldon.InhibitorDose(status=" + py::str(py::cast(d.status)).cast<std::string>() +
               ", organic='" + api::to_string(d.agent) + "', wt_percent=" + pyRepr(d.wt_percent) + ")";
      });

  // All result classes are guarded after all of them are registered; their instances come only
  // from the calculations.
  for (const char* result : {"Note", "HydratePoint", "HydrateCurve", "FormationTemperature",
                             "OperatingMargin", "MethanolDose", "InhibitorDose"}) {
    guardNew(m.attr(result), "by the calculations");
  }

  // Each function converts its arguments with the GIL held, then computes
  // without it.
  m.def(
      "hydrate_point",
      [](const GasArg& gas, const RealArg& t, const InhibitorArg& inh) {
        const api::Gas& g = gasArg(gas);
        const double tk = realOf(t.obj, "temperature_k");
        const api::Inhibitor i = inhibitorArg(inh);
        // No pressure is given here, so no pressure-unit hint is needed before the release.
        const py::gil_scoped_release release;
        return api::hydratePoint(g, tk, i);
      },
      "gas"_a, "temperature_k"_a, "inhibitor"_a = py::none(),
      "hydrate_point(gas, temperature_k, inhibitor=None) -> HydratePoint\n\n"
      "The hydrate equilibrium pressure (Pa) at temperature_k (K, 140-330), with the structure and\n"
      "the phase condition.");

  // The one docstring names both overloads and is given to the first; pybind11 combines the
  // docstrings of overloads sharing a name.
  const char* curveDoc =
      "hydrate_curve(gas, from_temperature_k, to_temperature_k, step_k, inhibitor=None) -> HydrateCurve\n"
      "hydrate_curve(gas, temperatures_k, inhibitor=None) -> HydrateCurve\n\n"
      "The hydrate curve at from_temperature_k, + step_k, ... up to (or down to) to_temperature_k (K,\n"
      "within 140-330; to_temperature_k itself after a shorter last step when it lies off the steps),\n"
      "or at the temperatures_k given (K, a one-dimensional NumPy array of numbers or a sequence\n"
      "of real numbers). At most 10000 temperatures, as meldon-batch takes. Ctrl-C stops the curve between\n"
      "two of its points (KeyboardInterrupt).";
  m.def(
      "hydrate_curve",
      [](const GasArg& gas, const RealArg& from, const RealArg& to, const RealArg& step,
         const InhibitorArg& inh) {
        const api::Gas& g = gasArg(gas);
        const double a = realOf(from.obj, "from_temperature_k");
        const double b = realOf(to.obj, "to_temperature_k");
        const double h = realOf(step.obj, "step_k");
        const api::Inhibitor i = inhibitorArg(inh);
        // The lambda captures locals by reference; that is valid because the curve is computed
        // before this function returns.
        return curveWithChecks(
            [&](const api::CurveProgress& check) { return api::hydrateCurve(g, a, b, h, i, check); });
      },
      "gas"_a, "from_temperature_k"_a, "to_temperature_k"_a, "step_k"_a, "inhibitor"_a = py::none(),
      curveDoc);
  m.def(
      "hydrate_curve",
      [](const GasArg& gas, const TemperaturesArg& temps, const InhibitorArg& inh) {
        const api::Gas& g = gasArg(gas);
        // Both overloads accept any object, so a call with three positional arguments and a number
        // in the second place lands here; it is refused with a pointer to the range form instead
        // of an opaque sequence message.
        if (!temps.obj.is_none() && !isText(temps.obj) && isReal(temps.obj)) {
          refuseType(
              "temperatures_k must be a sequence or a NumPy array of temperatures; a range takes "
              "from_temperature_k, to_temperature_k and step_k");
        }
        // The temperatures are converted before the inhibitor, so their errors are reported first.
        const std::vector<double> list = temperaturesOf(temps);
        const api::Inhibitor i = inhibitorArg(inh);
        return curveWithChecks(
            [&](const api::CurveProgress& check) { return api::hydrateCurve(g, list, i, check); });
      },
      "gas"_a, "temperatures_k"_a, "inhibitor"_a = py::none());

  m.def(
      "formation_temperature",
      [](const GasArg& gas, const RealArg& p, const InhibitorArg& inh) {
        const api::Gas& g = gasArg(gas);
        const double pa = realOf(p.obj, "pressure_pa");
        const api::Inhibitor i = inhibitorArg(inh);
        hintPressureUnit(pa);
        const py::gil_scoped_release release;
        return api::formationTemperature(g, pa, i);
      },
      "gas"_a, "pressure_pa"_a, "inhibitor"_a = py::none(),
      "formation_temperature(gas, pressure_pa, inhibitor=None) -> FormationTemperature\n\n"
      "The hydrate formation temperature (K) at pressure_pa (Pa): the highest temperature in\n"
      "140-330 K at which the hydrate pressure equals it; hydrates form below it.");

  // The upper pressure is given in MPa, built from kMeasuredPressureMaxPa / 1e6 and pyRepr.
  const std::string marginDoc =
      "operating_margin(gas, temperature_k, pressure_pa, inhibitor=None) -> OperatingMargin\n\n"
      "How far the operating point (temperature_k in K, pressure_pa in Pa) lies from the hydrate\n"
      "region: the hydrate point at its temperature, the formation temperature at its pressure, the\n"
      "verdict and the subcooling (K). A temperature outside 140-330 K is taken (above 0 K): no\n"
      "hydrate pressure is computed there, and above 330 K the point is outside the region where\n"
      "the hydrate pressure at 330 K lies above pressure_pa (or, where that search fails, up to\n" +
      pyRepr(api::kMeasuredPressureMaxPa / 1.0e6) +
      " MPa), else the verdict is beyond_data_range; a note says why.";
  m.def(
      "operating_margin",
      [](const GasArg& gas, const RealArg& t, const RealArg& p, const InhibitorArg& inh) {
        // The study runs through atOperatingPoint, which converts, warns on a small pressure and
        // then computes without the GIL.
        return atOperatingPoint(gas, t, p, inh, api::operatingMargin);
      },
      "gas"_a, "temperature_k"_a, "pressure_pa"_a, "inhibitor"_a = py::none(), marginDoc.c_str());

  m.def(
      "methanol_dose",
      [](const GasArg& gas, const RealArg& t, const RealArg& p, const InhibitorArg& inh) {
        return atOperatingPoint(gas, t, p, inh, api::methanolDose);
      },
      "gas"_a, "temperature_k"_a, "pressure_pa"_a, "inhibitor"_a = py::none(),
      "methanol_dose(gas, temperature_k, pressure_pa, inhibitor=None) -> MethanolDose\n\n"
      "The least methanol dose (wt% of the free water, 0.1 wt% grid, 0.1-50) at which the hydrate\n"
      "pressure at temperature_k (K) reaches pressure_pa (Pa). The inhibitor's methanol is replaced\n"
      "by the doses tried; its salt stays. Above 140-330 K: none_needed where operating_margin finds\n"
      "the point outside the region, else (and below it) beyond_data_range.");

  m.def(
      "inhibitor_dose",
      [](const GasArg& gas, const RealArg& t, const RealArg& p, const TextArg& organic,
         const InhibitorArg& inh) {
        // The agent is converted first, so a bad organic is refused before the other arguments are
        // read.
        const api::Agent a = agentOf(organic.obj);
        return atOperatingPoint(gas, t, p, inh,
                                [a](const api::Gas& g, double tk, double pa, const api::Inhibitor& i) {
                                  // The captured agent is passed on to inhibitorDose with the
                                  // converted arguments.
                                  return api::inhibitorDose(g, tk, pa, a, i);
                                });
      },
      "gas"_a, "temperature_k"_a, "pressure_pa"_a, "organic"_a = "methanol", "inhibitor"_a = py::none(),
      "inhibitor_dose(gas, temperature_k, pressure_pa, organic='methanol', inhibitor=None)\n"
      "    -> InhibitorDose\n\n"
      "The least dose of the organic agent ('methanol', 'meg' or 'ethanol', or an Agent; wt% of the\n"
      "free water, 0.1 wt% grid, up to its model's limit: methanol 50, MEG 70, ethanol 60) at which\n"
      "the hydrate pressure at temperature_k (K) reaches pressure_pa (Pa), as methanol_dose. The\n"
      "inhibitor's organic agent is replaced by the doses tried; its salt stays.");

  m.def(
      "ice_point",
      [](const GasArg& gas, const InhibitorArg& inh) {
        const api::Gas& g = gasArg(gas);
        const api::Inhibitor i = inhibitorArg(inh);
        const py::gil_scoped_release release;
        // The ice point is computed without the GIL, like the other calculations.
        return api::icePoint(g, i);
      },
      "gas"_a, "inhibitor"_a = py::none(),
      "ice_point(gas, inhibitor=None) -> float\n\nThe ice point of the free water, K; nan below the data "
      "range (140 K), "
      "where a brine far beyond saturation carries the freezing-point correlation.");

  m.def("component_names", &api::componentNames,
        "The keys of the components, substance codes 1-16, in one spelling: lower case with hyphens\n"
        "('methane', 'i-butane', 'hydrogen-sulfide', 'carbon-dioxide'), as Gas.components and\n"
        "meldon-batch's JSON documents write them.");
  m.def("salt_names", &api::saltNames, "The names of the salts.");

  // Defined last, after every class they return or take is registered.
  meldon::python::definePickling(m);
  meldon::python::defineManyPoints(m);
}
