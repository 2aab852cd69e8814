"""The boundary between Python and the module: every argument shape is read
without touching freed memory (the suite also runs under PYTHONMALLOC=debug),
a wrong type raises InputTypeError naming the argument, amounts beyond the
float range are refused, codes keep their hyphens, curves keep to the tools'
limit and stop at a signal, and a comma-decimal locale changes nothing."""

import copy
import fractions
import locale
import math
import numbers
import os
import re
import signal
import subprocess
import sys
import threading

import numpy as np
import pytest

import meldon

LEAN = {"methane": 0.9, "ethane": 0.07, "propane": 0.03}
TEN = {"methane": 0.8, "ethane": 0.07, "propane": 0.04, "i-butane": 0.01, "n-butane": 0.01,
       "h2s": 0.01, "nitrogen": 0.02, "co2": 0.02, "n-pentane": 0.01, "n-hexane": 0.01}


def fresh(text):
    """A str object of its own (not an interned constant), freed as soon as
    nothing holds it."""
    return "".join(list(text))


# ---------------------------------------------------------------------------
# Argument shapes whose items live only as long as someone holds them.


class FreshPairs:
    """A sequence whose items are new tuples of new objects on each access."""

    def __init__(self, pairs):
        self.pairs = pairs

    def __len__(self):
        return len(self.pairs)

    def __getitem__(self, i):
        name, z = self.pairs[i]
        return (fresh(name), float(z) + 0.0)


class Emptying:
    """A fraction whose float() empties the container it came from."""

    def __init__(self, z, container):
        self.z, self.container = z, container

    def __float__(self):
        self.container.clear()
        return self.z


# A real number as the module asks: registered with numbers.Real.
numbers.Real.register(Emptying)


def emptying_dict():
    d = {}
    d[fresh("methane")] = Emptying(0.9, d)
    d[fresh("ethane")] = Emptying(0.1, d)
    return d


def emptying_list():
    pairs = []
    pairs.append([fresh("methane"), Emptying(0.9, pairs)])
    pairs.append([fresh("ethane"), 0.1])
    return pairs


@pytest.mark.parametrize("components", [
    np.array([("methane", 0.9), ("ethane", 0.1)], dtype=[("n", "U10"), ("z", "f8")]),
    np.array([(1, 0.9), (2, 0.1)], dtype=[("code", "i4"), ("z", "f4")]),
    FreshPairs([("methane", 0.9), ("ethane", 0.1)]),
    (pair for pair in [(fresh("methane"), 0.9), (fresh("ethane"), 0.1)]),
    emptying_dict(),
    emptying_list(),
    {np.str_("methane"): np.float64(0.9), np.int64(2): np.float32(0.1)},
], ids=["structured array", "structured array of codes", "fresh tuples", "generator", "dict emptied by float()",
        "list emptied by float()", "NumPy scalars"])
def test_gas_from_shapes_whose_items_are_held_only_by_the_module(components):
    g = meldon.Gas(components)
    names = [name for name, _ in g.components]
    assert names == ["methane", "ethane"]
    # 0.9 and 0.1 as floats, given back as the decimals they stand for.
    assert [z for _, z in g.components] == [0.9, 0.1]


def test_temperatures_emptied_while_read():
    temps = []
    temps.extend([Emptying(270.0, temps), 280.0])
    curve = meldon.hydrate_curve(meldon.Gas(LEAN), temps)
    assert list(curve.temperature_k) == [270.0, 280.0]


# Every class of the module; none may be made without its C++ value.
CLASSES = [meldon.Gas, meldon.Inhibitor, meldon.Note, meldon.HydratePoint, meldon.HydrateCurve,
           meldon.FormationTemperature, meldon.OperatingMargin, meldon.MethanolDose]


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_no_instance_without_its_value(cls):
    with pytest.raises(meldon.InputTypeError, match=r"objects are made by"):
        cls.__new__(cls)
    # The allocators of the base classes refuse the module's classes as
    # unsafe for them.
    for base in (object, cls.__mro__[1]):
        with pytest.raises(TypeError):
            base.__new__(cls)


@pytest.mark.parametrize("cls", [meldon.Gas, meldon.Inhibitor], ids=lambda c: c.__name__)
def test_no_subclass(cls):
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


def test_constructors_still_construct_and_copies_are_the_values():
    gas = meldon.Gas({"methane": 1})
    assert gas.components == [("methane", 1.0)]
    inh = meldon.Inhibitor(methanol_wt_percent=10)
    assert inh.methanol_wt_percent == 10.0
    assert meldon.Inhibitor().salt_wt_percent is None
    # Immutable values: a copy is the object itself, never one made by
    # __new__ alone.
    assert copy.copy(gas) is gas and copy.deepcopy([gas, inh])[1] is inh


# ---------------------------------------------------------------------------
# Wrong types: InputTypeError (an InputError and a TypeError) naming the
# argument.

GAS = meldon.Gas(LEAN)


@pytest.mark.parametrize("call, message", [
    (lambda: meldon.Gas({"methane": "0.9"}),
     "components item 1: the mole fraction of 'methane' must be a real number, not str"),
    (lambda: meldon.Gas({"methane": None}), "the mole fraction of 'methane' must be a real number, not NoneType"),
    (lambda: meldon.Gas({"methane": 0.9 + 0j}), "must be a real number, not complex"),
    (lambda: meldon.Gas({"methane": np.complex64(1)}), "must be a real number, not numpy.complex64"),
    (lambda: meldon.Gas({"methane": True}), "must be a real number, not bool"),
    (lambda: meldon.Gas({2: "1"}), "components item 1: the mole fraction of code 2 must be a real number, not str"),
    (lambda: meldon.Gas({1.0: 1.0}), "components item 1: a component is named by a str or an int code, not float"),
    (lambda: meldon.Gas({None: 1.0}), "a component is named by a str or an int code, not NoneType"),
    (lambda: meldon.Gas({True: 1.0}), "a component is named by a str or an int code, not bool"),
    (lambda: meldon.Gas(np.array([[1, 0.9], [2, 0.1]])),
     "components item 1: a component is named by a str or an int code, not numpy.float64"),
    (lambda: meldon.Gas("methane"), "components must be a dict {name: amount} or a sequence of "
                                    "(name, mole fraction) pairs, not str"),
    (lambda: meldon.Gas(None), "pairs, not NoneType"),
    (lambda: meldon.Gas(1.0), "pairs, not float"),
    (lambda: meldon.Gas([("methane",)]), "components item 1 must be a (name, mole fraction) pair, not 1 items"),
    (lambda: meldon.Gas(["methane"]), "components item 1 must be a (name, mole fraction) pair, not str"),
    (lambda: meldon.Gas([5]), "components item 1 must be a (name, mole fraction) pair, not int"),
    (lambda: meldon.Inhibitor(methanol_wt_percent="10"), "methanol_wt_percent must be a real number, not str"),
    (lambda: meldon.Inhibitor(salt_wt_percent=[5]), "salt_wt_percent must be a real number, not list"),
    (lambda: meldon.Inhibitor(salt_wt_percent=5, salts={1: 1.0}), "salts item 1: a salt is named by a str, not int"),
    (lambda: meldon.Inhibitor(salt_wt_percent=5, salts={"NaCl": "1"}),
     "salts item 1: the fraction of 'NaCl' must be a real number, not str"),
    (lambda: meldon.Inhibitor(salt_wt_percent=5, basis=1), "basis must be a str, not int"),
    (lambda: meldon.Inhibitor().salts(None), "basis must be a str, not NoneType"),
    (lambda: meldon.hydrate_point(GAS, "280"), "temperature_k must be a real number, not str"),
    (lambda: meldon.hydrate_point(GAS, None), "temperature_k must be a real number, not NoneType"),
    (lambda: meldon.hydrate_point(LEAN, 280.0), "gas must be a meldon.Gas, not dict"),
    (lambda: meldon.hydrate_point(GAS, 280.0, inhibitor=5), "inhibitor must be a meldon.Inhibitor or None, not int"),
    (lambda: meldon.hydrate_point(GAS, np.array([280.0])), "temperature_k must be a real number, not numpy.ndarray"),
    (lambda: meldon.formation_temperature(GAS, 1e6 + 1j), "pressure_pa must be a real number, not complex"),
    (lambda: meldon.operating_margin(GAS, 280.0, "1e6"), "pressure_pa must be a real number, not str"),
    (lambda: meldon.methanol_dose(GAS, b"280", 1e6), "temperature_k must be a real number, not bytes"),
    (lambda: meldon.ice_point(GAS, "methanol"), "inhibitor must be a meldon.Inhibitor or None, not str"),
    (lambda: meldon.hydrate_curve(GAS, None), "temperatures_k must be a sequence or a NumPy array of temperatures, "
                                              "not NoneType"),
    (lambda: meldon.hydrate_curve(GAS, ["280"]), "temperatures_k[0] must be a real number, not str"),
    (lambda: meldon.hydrate_curve(GAS, [280.0, None]), "temperatures_k[1] must be a real number, not NoneType"),
    (lambda: meldon.hydrate_curve(GAS, "280"), "temperatures_k must be a sequence or a NumPy array of temperatures, "
                                               "not str"),
    (lambda: meldon.hydrate_curve(GAS, np.array(["280"])), "temperatures_k must hold real numbers, not <U3 values"),
    (lambda: meldon.hydrate_curve(GAS, np.array([True])), "temperatures_k must hold real numbers, not bool values"),
    (lambda: meldon.hydrate_curve(GAS, np.full((2, 2), 280.0)),
     "temperatures_k must be a one-dimensional array, not 2-dimensional"),
    (lambda: meldon.hydrate_curve(GAS, 280.0), "temperatures_k must be a sequence or a NumPy array of temperatures; "
                                               "a range takes from_temperature_k"),
    (lambda: meldon.hydrate_curve(GAS, 260.0, 270.0), "a range takes from_temperature_k, to_temperature_k and step_k"),
    (lambda: meldon.hydrate_curve(GAS, 260.0, "270", 1.0), "to_temperature_k must be a real number, not str"),
    (lambda: meldon.hydrate_curve(GAS, {"T": 280.0}), "temperatures_k must be a sequence or a NumPy array of "
                                                      "temperatures, not dict"),
])
def test_wrong_types_raise_input_type_error_naming_the_argument(call, message):
    with pytest.raises(meldon.InputTypeError) as e:
        call()
    assert message in str(e.value)
    assert isinstance(e.value, meldon.InputError) and isinstance(e.value, TypeError)
    assert "C++" not in str(e.value) and "cast" not in str(e.value)


@pytest.mark.parametrize("call, message", [
    # A code beyond any int type is still a code the table lacks.
    (lambda: meldon.Gas({2**40: 1.0}), "gas: '1099511627776' is not a substance code"),
    (lambda: meldon.Gas({2**100: 1.0}), "is not a substance code"),
    (lambda: meldon.Gas({"\udcff": 1.0}), "components item 1: the name is not valid text"),
    (lambda: meldon.Gas({"methane": 10**400}), "the mole fraction of 'methane' is out of range"),
    (lambda: meldon.hydrate_point(GAS, 10**400), "temperature_k is out of range"),
])
def test_values_no_float_holds_raise_input_error(call, message):
    with pytest.raises(meldon.InputError) as e:
        call()
    assert message in str(e.value)
    assert "C++" not in str(e.value) and "cast" not in str(e.value)


def test_real_numbers_of_every_kind_are_taken():
    expected = meldon.hydrate_point(GAS, 280.0).pressure_pa
    for t in (280, np.float32(280.0), np.int16(280), np.float64(280.0), fractions.Fraction(560, 2)):
        assert meldon.hydrate_point(GAS, t).pressure_pa == expected, type(t)
    curve = meldon.hydrate_curve(GAS, np.array([280, 281], dtype=np.int64))
    assert curve.temperature_k.tolist() == [280.0, 281.0]
    assert meldon.hydrate_curve(GAS, (280, np.float32(281.0))).temperature_k.tolist() == [280.0, 281.0]
    assert meldon.hydrate_curve(GAS, np.array([280.0, 281], dtype=object)).temperature_k.tolist() == [280.0, 281.0]


# ---------------------------------------------------------------------------
# Amounts beyond the float range; codes keep their hyphens.


@pytest.mark.parametrize("inhibitor, message", [
    (dict(salt_wt_percent=10, salts={"NaCl": 1e39}), "salts: NaCl: '1e+39' is out of range"),
    (dict(salt_wt_percent=10, salts={"NaCl": 1e308}), "salts: NaCl: '1e+308' is out of range"),
    (dict(salt_wt_percent=10, salts={"NaCl": math.inf}), "the fraction of salt NaCl must be a finite number"),
    (dict(salt_wt_percent=10, salts={"NaCl": 0.5, "KCl": math.inf}), "the fraction of salt KCl must be a finite"),
    (dict(salt_wt_percent=10, salts={"NaCl": 3e38, "KCl": 3e38}),
     "the salt fractions sum to more than 3.4028235e+38, out of range"),
    (dict(salt_wt_percent=math.inf), "salt_wt_percent = inf must lie between 0 and 100"),
    (dict(salt_wt_percent=1e308), "salt_wt_percent: '1e+308' is out of range"),
    (dict(methanol_wt_percent=-math.inf), "methanol_wt_percent = -inf must lie between 0 and 50"),
])
def test_salt_amounts_beyond_the_float_range_are_refused(inhibitor, message):
    with pytest.raises(meldon.InputError, match=re.escape(message)):
        meldon.Inhibitor(**inhibitor)


def test_huge_shares_that_a_float_holds_are_normalised():
    # 2**120 and 3 * 2**120 (1.3e36 and 4e36, exact in a float): a quarter
    # and three quarters.
    inh = meldon.Inhibitor(salt_wt_percent=10, salts={"NaCl": 2.0**120, "KCl": 3 * 2.0**120}, basis="weight")
    assert inh.salts("weight") == {"NaCl": 0.25, "KCl": 0.75}


@pytest.mark.parametrize("code", [-1, -2, "-1", "1-6", "1-0", "1 6", "+1", "0"])
def test_a_code_keeps_its_hyphens(code):
    with pytest.raises(meldon.InputError, match=re.escape(f"'{code}' is not a substance code")):
        meldon.Gas({code: 1.0})


def test_a_name_may_drop_them():
    names = meldon.component_names()
    # Codes 4 and 8: i-butane and carbon dioxide.
    g = meldon.Gas({"i butane": 0.5, "carbon-dioxide": 0.25, 1: 0.25})
    assert g.components == [(names[3], 0.5), (names[7], 0.25), (names[0], 0.25)]


# ---------------------------------------------------------------------------
# Curves: the tools' limit, counted in floating point; a signal stops them.


def test_a_step_of_1e_30_is_refused_with_its_count():
    # (330 - 140) / 1e-30 + 1 temperatures.
    with pytest.raises(meldon.InputError,
                       match=re.escape("the range holds about 1.9e+32 temperatures; at most 10000 are allowed")):
        meldon.hydrate_curve(GAS, 140.0, 330.0, 1e-30)


@pytest.mark.parametrize("temps", [np.full(10001, 280.0), [280.0] * 10001, np.full(10**7, 280.0)],
                         ids=["array", "list", "ten million"])
def test_a_list_of_temperatures_keeps_to_the_tools_limit(temps):
    with pytest.raises(meldon.InputError, match=re.escape(
            f"temperatures_k: the list holds {len(temps)} temperatures; at most 10000 are allowed")):
        meldon.hydrate_curve(GAS, temps)


class Stop(Exception):
    """Raised by the test's signal handler."""


def test_a_signal_stops_a_long_curve_between_points():
    # A helper thread sends SIGINT every millisecond. With a long switch
    # interval it runs only when the main thread lets the GIL go, as the
    # curve does while it computes. The handler raises at its fifth call.
    # Were the signals checked only when the call returns, they would be
    # handled at most three times (once before the call, once after it, once
    # while the helper is joined), and the curve of 10000 points, 15 s of
    # computing, would come back whole.
    calls = []
    done = threading.Event()

    def handler(signum, frame):
        calls.append(signum)
        if len(calls) == 5:
            raise Stop

    def sender():
        while not done.is_set():
            os.kill(os.getpid(), signal.SIGINT)
            done.wait(0.001)

    previous = signal.signal(signal.SIGINT, handler)
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    helper = threading.Thread(target=sender)
    try:
        with pytest.raises(Stop):
            helper.start()
            meldon.hydrate_curve(meldon.Gas(TEN), np.linspace(140.0, 330.0, 10000))
    finally:
        done.set()
        helper.join()
        sys.setswitchinterval(interval)
        signal.signal(signal.SIGINT, previous)


# ---------------------------------------------------------------------------
# A comma-decimal locale, generated for the test.


@pytest.fixture(scope="module")
def comma_locale(tmp_path_factory):
    """de_DE.UTF-8 with its decimal comma, compiled into a folder of the
    test's own and found through LOCPATH."""
    folder = tmp_path_factory.mktemp("locale")
    source = folder / "comma"
    # The POSIX locale but for its numbers: a decimal comma and a point
    # between thousands, as in Germany.
    source.write_text("".join(f'{c}\ncopy "POSIX"\nEND {c}\n'
                              for c in ("LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_MONETARY", "LC_MESSAGES"))
                      + 'LC_NUMERIC\ndecimal_point "<U002C>"\nthousands_sep "<U002E>"\ngrouping 3;3\nEND LC_NUMERIC\n')
    subprocess.run(["localedef", "-c", "-i", str(source), "-f", "UTF-8", str(folder / "de_DE.UTF-8")],
                   capture_output=True, check=False)
    previous = os.environ.get("LOCPATH")
    os.environ["LOCPATH"] = str(folder)
    before = locale.setlocale(locale.LC_ALL)
    try:
        locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        locale.setlocale(locale.LC_ALL, before)
    except locale.Error:
        pytest.skip("localedef cannot build a locale on this machine")
    yield "de_DE.UTF-8"
    if previous is None:
        del os.environ["LOCPATH"]
    else:
        os.environ["LOCPATH"] = previous


def test_a_comma_decimal_locale_changes_nothing(comma_locale):
    def results():
        gas = meldon.Gas({"methane": 0.9, "ethane": 0.1})
        inh = meldon.Inhibitor(methanol_wt_percent=20.5, salt_wt_percent=3.5, salts={"NaCl": 0.7, "KCl": 0.3})
        point = meldon.hydrate_point(gas, 283.15, inh)
        curve = meldon.hydrate_curve(gas, 140.0, 330.0, 10.0, inh)
        notes = [(n.code, n.text) for ns in curve.notes for n in ns]
        return (gas.components, repr(gas), inh.methanol_wt_percent, inh.salt_wt_percent, inh.salts("weight"),
                repr(inh), point.temperature_k, point.pressure_pa, repr(curve.pressure_pa.tolist()), notes)

    c = results()
    before = locale.setlocale(locale.LC_ALL)
    locale.setlocale(locale.LC_ALL, comma_locale)
    try:
        assert locale.localeconv()["decimal_point"] == ","
        comma = results()
    finally:
        locale.setlocale(locale.LC_ALL, before)
    assert comma == c
    # The values as given, read back in the classic form.
    assert c[0] == [("methane", 0.9), ("ethane", 0.1)]
    assert c[2] == 20.5 and c[6] == 283.15
