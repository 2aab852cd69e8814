"""Random argument shapes for every entry of the module, from a fixed seed:
each call returns a result or raises meldon.InputError (InputTypeError for
a wrong type), never another error, never a crash. The Python fuzzing of
the module: run again under PYTHONMALLOC=debug, a read of freed memory
crashes here. (The sanitizer builds fuzz the C++ side; CPython itself is
not built with them.)"""

import decimal
import fractions
import math
import numbers
import random

import numpy as np
import pytest

import meldon


class Boom(Exception):
    """Raised by a number's own float(): it must come out unchanged."""


class Emptying:
    """A number whose float() empties the container it was put in."""

    def __init__(self, z):
        self.z, self.container = z, None

    def __float__(self):
        if self.container is not None:
            self.container.clear()
        return self.z


class Raising:
    """A number whose float() raises Boom."""

    def __float__(self):
        raise Boom


numbers.Real.register(Emptying)
numbers.Real.register(Raising)

NAMES = ["methane", "ethane", "propane", "CO2", "h2s", "i-butane", "nitrogen", "n-hexane", "C1", "1", "2", "16", "17",
         "-2", "1-6", "+1", "0", "", "metane", "butane", "\udcff", "meth\0ane", "NaCl", "KCl", "cacl2", "NaBr"]
ATOMS = [0.0, 0.1, 0.5, 1.0, 1, 2, -1, 3, 16, 17, 2**40, -2**70, 1e-300, 1e38, 3e38, 1e39, 1e308, math.inf, -math.inf,
         math.nan, 280.0, 140.0, 330.0, 1e6, "0.9", b"methane", None, True, False, 1 + 2j, np.float32(0.3),
         np.float64(275.0), np.int64(3), np.int8(-2), np.uint64(2**63), np.bool_(True), np.complex64(1),
         np.str_("ethane"), np.array(280.0), np.array([1.0]), fractions.Fraction(1, 3), decimal.Decimal("0.5"),
         object(), [], {}, (), "mole", "weight", "volume"]


def atom(rng):
    r = rng.random()
    if r < 0.3:
        name = rng.choice(NAMES)
        return "".join(list(name))  # a str of its own, freed when dropped
    if r < 0.4:
        return rng.choice([Emptying(rng.choice([0.1, 0.5, 280.0])), Raising()])
    return rng.choice(ATOMS)


def fill(container, rng):
    """Points the Emptying numbers among the items at their container."""
    for item in (container.values() if isinstance(container, dict) else container):
        for x in (item if isinstance(item, (list, tuple)) else (item,)):
            if isinstance(x, Emptying):
                x.container = container
    return container


def pairs(rng):
    n = rng.randrange(0, 5)
    kind = rng.randrange(9)
    if kind == 0:
        keys = [atom(rng) if rng.random() < 0.3 else "".join(list(rng.choice(NAMES))) for _ in range(n)]
        try:
            return fill({k: atom(rng) for k in keys}, rng)
        except TypeError:  # an unhashable key
            return {}
    if kind == 1:
        return fill([(rng.choice(NAMES), atom(rng)) for _ in range(n)], rng)
    if kind == 2:
        return fill([[atom(rng), atom(rng)] for _ in range(n)], rng)
    if kind == 3:
        return [tuple(atom(rng) for _ in range(rng.randrange(4))) for _ in range(n)]
    if kind == 4:
        return np.array([(rng.choice(NAMES), rng.random()) for _ in range(n)], dtype=[("n", "U12"), ("z", "f8")])
    if kind == 5:
        return np.array([(rng.randrange(-3, 20), rng.random()) for _ in range(n)], dtype=[("c", "i8"), ("z", "f4")])
    if kind == 6:
        return np.array([[rng.randrange(1, 17), rng.random()] for _ in range(n)])
    if kind == 7:
        return ((rng.choice(NAMES), rng.random()) for _ in range(n))
    return atom(rng)


def temperatures(rng):
    n = rng.randrange(0, 4)
    kind = rng.randrange(6)
    if kind == 0:
        return np.array([rng.uniform(130.0, 340.0) for _ in range(n)])
    if kind == 1:
        return fill([rng.choice([atom(rng), 280.0, 275]) for _ in range(n)], rng)
    if kind == 2:
        return np.array([str(rng.uniform(200, 300)) for _ in range(n)])
    if kind == 3:
        return np.array([280.0] * n, dtype=rng.choice(["f4", "i2", "u1", "O", "c8", "?"]))
    if kind == 4:
        return np.full((n, 2), 280.0)
    return atom(rng)


GAS = meldon.Gas({"methane": 0.9, "ethane": 0.07, "propane": 0.03})


def call(rng):
    what = rng.randrange(8)
    gas = GAS if rng.random() < 0.8 else atom(rng)
    inh = None if rng.random() < 0.7 else rng.choice([meldon.Inhibitor(methanol_wt_percent=10), atom(rng)])
    if what == 0:
        return meldon.Gas(pairs(rng))
    if what == 1:
        kwargs = {}
        for key in ("methanol_wt_percent", "salt_wt_percent", "salts", "basis"):
            if rng.random() < 0.5:
                kwargs[key] = pairs(rng) if key == "salts" else atom(rng)
        return meldon.Inhibitor(**kwargs)
    if what == 2:
        return meldon.hydrate_point(gas, atom(rng) if rng.random() < 0.7 else 280.0, inh)
    if what == 3:
        return meldon.hydrate_curve(gas, temperatures(rng), inh)
    if what == 4:
        return meldon.hydrate_curve(gas, atom(rng), rng.choice([atom(rng), 290.0]), rng.choice([atom(rng), 5.0]), inh)
    if what == 5:
        return meldon.formation_temperature(gas, rng.choice([atom(rng), 7e6]), inh)
    if what == 6:
        return meldon.ice_point(gas, inh)
    return meldon.Inhibitor(salt_wt_percent=5, salts={"NaCl": 1, "KCl": 1}).salts(atom(rng))


@pytest.mark.parametrize("seed", range(8))
@pytest.mark.filterwarnings("ignore:meldon.Gas:UserWarning", "ignore:pressure_pa:UserWarning")
def test_random_arguments_give_a_result_or_an_input_error(seed):
    rng = random.Random(seed)
    outcomes = {"result": 0, "refused": 0, "boom": 0}
    for _ in range(250):
        try:
            call(rng)
            outcomes["result"] += 1
        except meldon.InputError as e:
            assert "C++" not in str(e) and "Unable to cast" not in str(e), str(e)
            outcomes["refused"] += 1
        except Boom:
            outcomes["boom"] += 1
    # Both outcomes occur: the shapes reach the calculations as well as the
    # refusals.
    assert outcomes["result"] > 0 and outcomes["refused"] > 0, outcomes
