"""The module's objects travel to other processes: Gas and Inhibitor pickle
as the arguments they were made from and come back equal, rebuilt through
their checked constructors; every result pickles as its fields and comes
back with the same values to the last bit."""

import math
import pickle
import struct

import numpy as np
import pytest

import meldon

PROTOCOLS = range(pickle.HIGHEST_PROTOCOL + 1)


def travelled(obj, protocol=pickle.HIGHEST_PROTOCOL):
    return pickle.loads(pickle.dumps(obj, protocol=protocol))


GASES = {
    "as given": {"methane": 0.9, "ethane": 0.07, "propane": 0.03},
    # Sums to 1.1: divided by the sum, which the copy must remember.
    "normalised": [("propane", 0.3), ("methane", 0.5), ("ethane", 0.3)],
    "codes, formulas and a zero": [(1, 0.9), ("C2H6", 0.07), ("CO2", 0.0), ("propane", 0.03)],
}

INHIBITORS = {
    "none": meldon.Inhibitor(),
    "methanol": meldon.Inhibitor(methanol_wt_percent=15),
    "sodium chloride": meldon.Inhibitor(salt_wt_percent=5),
    # 0.3 + 0.3 + 0.4 is not 1 in double: normalised, the other basis
    # derived from the one given.
    "a weight mixture with methanol": meldon.Inhibitor(methanol_wt_percent=10, salt_wt_percent=5,
                                                       salts={"NaCl": 0.3, "kcl": 0.3, "CaCl2": 0.4},
                                                       basis="weight"),
    "a mole mixture": meldon.Inhibitor(salt_wt_percent=8, salts=[("NaCl", 0.7), ("MgCl2", 0.3)]),
    "MEG with salt": meldon.Inhibitor(organic="meg", wt_percent=30, salt_wt_percent=3),
    "ethanol": meldon.Inhibitor(organic="ethanol", wt_percent=12.5),
    "the agent a dose search doses": meldon.Inhibitor(organic="meg"),
}


@pytest.mark.parametrize("name", GASES)
@pytest.mark.parametrize("protocol", PROTOCOLS)
def test_gas_comes_back_equal(name, protocol):
    gas = meldon.Gas(GASES[name])
    copy = travelled(gas, protocol)
    assert copy is not gas
    assert copy == gas and not copy != gas
    assert hash(copy) == hash(gas)
    assert copy.normalised == gas.normalised
    assert copy.components == gas.components
    assert repr(copy) == repr(gas)
    # The same calculation: the hydrate pressure to the last bit.
    assert meldon.hydrate_point(copy, 275.0).pressure_pa == meldon.hydrate_point(gas, 275.0).pressure_pa


def test_a_normalised_gas_stays_normalised():
    gas = meldon.Gas(GASES["normalised"])
    assert gas.normalised
    assert travelled(gas).normalised
    # Its fractions as used, given again, are a gas that was not normalised:
    # equal gases are the same calculation and the same description.
    assert meldon.Gas(gas.components) != gas


@pytest.mark.parametrize("name", INHIBITORS)
@pytest.mark.parametrize("protocol", PROTOCOLS)
def test_inhibitor_comes_back_equal(name, protocol):
    inhibitor = INHIBITORS[name]
    copy = travelled(inhibitor, protocol)
    assert copy is not inhibitor
    assert copy == inhibitor and hash(copy) == hash(inhibitor)
    assert copy.methanol_wt_percent == inhibitor.methanol_wt_percent
    assert copy.salt_wt_percent == inhibitor.salt_wt_percent
    for basis in ("mole", "weight"):
        assert copy.salts(basis) == inhibitor.salts(basis)
    gas = meldon.Gas(GASES["as given"])
    assert (meldon.hydrate_point(gas, 275.0, copy).pressure_pa ==
            meldon.hydrate_point(gas, 275.0, inhibitor).pressure_pa)


@pytest.mark.parametrize("a, b, equal", [
    (meldon.Gas({"methane": 0.9, "ethane": 0.1}), meldon.Gas([("CH4", 0.9), (2, 0.1)]), True),
    (meldon.Gas({"methane": 0.9, "ethane": 0.1}), meldon.Gas({"methane": 0.9, "ethane": 0.1000001}), False),
    (meldon.Gas({"methane": 1}), {"methane": 1}, False),
    (meldon.Inhibitor(methanol_wt_percent=10), meldon.Inhibitor(10), True),
    (meldon.Inhibitor(methanol_wt_percent=10), meldon.Inhibitor(salt_wt_percent=10), False),
    (meldon.Inhibitor(), None, False),
    (meldon.Inhibitor(organic="meg"), meldon.Inhibitor(), False),
    (meldon.Inhibitor(organic="methanol", wt_percent=10), meldon.Inhibitor(10), True),
    (meldon.Inhibitor(organic="meg", wt_percent=10), meldon.Inhibitor(10), False),
    (meldon.Inhibitor(organic="meg", wt_percent=10), meldon.Inhibitor(organic="ethanol", wt_percent=10), False),
])
def test_equality_and_hashing(a, b, equal):
    assert (a == b) is equal and (b == a) is equal and (a != b) is not equal
    if equal:
        assert hash(a) == hash(b)
        assert len({a, b}) == 1


def test_unpickling_goes_through_the_checks():
    class Forged:
        def __init__(self, cls, args):
            self.cls, self.args = cls, args

        def __reduce__(self):
            return self.cls, self.args

    data = pickle.dumps(Forged(meldon.Gas, ([("methane", -0.5)],)))
    with pytest.raises(meldon.InputError, match="the mole fraction of methane must lie between 0 and 1"):
        pickle.loads(data)
    data = pickle.dumps(Forged(meldon.Inhibitor, (80.0, None, None, "mole")))
    with pytest.raises(meldon.InputError, match="methanol_wt_percent = 80 must lie between 0 and 50"):
        pickle.loads(data)
    with pytest.raises(meldon.InputTypeError, match="meldon._restore: no Gas of 1 fields"):
        meldon._restore("Gas", (1,))
    with pytest.raises(meldon.InputTypeError, match="meldon._restore: no HydratePoint of 2 fields"):
        meldon._restore("HydratePoint", (1, 2))


def bits(x):
    return struct.pack("<d", x)


def same_point(a, b):
    assert isinstance(b, meldon.HydratePoint)
    assert bits(a.temperature_k) == bits(b.temperature_k)
    assert bits(a.pressure_pa) == bits(b.pressure_pa)
    assert (a.structure, a.phase, a.converged) == (b.structure, b.phase, b.converged)
    assert [(n.code, n.text) for n in a.notes] == [(n.code, n.text) for n in b.notes]


def same_formation(a, b):
    assert (a.status, a.evaluations) == (b.status, b.evaluations)
    assert bits(a.temperature_k) == bits(b.temperature_k)
    same_point(a.point, b.point)


TEN = {"methane": 0.8, "ethane": 0.07, "propane": 0.04, "i-butane": 0.01, "n-butane": 0.01,
       "h2s": 0.01, "nitrogen": 0.02, "co2": 0.02, "n-pentane": 0.01, "n-hexane": 0.01}


@pytest.mark.parametrize("t, p", [(280.0, 7e6), (400.0, 2e8), (100.0, 100.0), (250.0, 3e7)])
def test_results_come_back_with_the_same_values(t, p):
    gas = meldon.Gas(TEN)
    point = meldon.hydrate_point(gas, min(max(t, 140.0), 330.0))
    same_point(point, travelled(point))
    for note in point.notes:
        copy = travelled(note)
        assert (copy.code, copy.text) == (note.code, note.text)

    formation = meldon.formation_temperature(gas, p)
    same_formation(formation, travelled(formation))

    margin = meldon.operating_margin(gas, t, p)
    copy = travelled(margin)
    assert copy.verdict == margin.verdict
    assert bits(copy.subcooling_k) == bits(margin.subcooling_k)
    same_point(margin.at_temperature, copy.at_temperature)
    same_formation(margin.formation, copy.formation)

    dose = meldon.methanol_dose(gas, t, p)
    copy = travelled(dose)
    assert (copy.status, copy.evaluations) == (dose.status, dose.evaluations)
    assert bits(copy.methanol_wt_percent) == bits(dose.methanol_wt_percent)
    same_point(dose.point, copy.point)
    same_point(dose.below, copy.below)


def test_a_curve_comes_back_with_its_arrays():
    # 140 K: a point whose search does not converge (nan, no phase) and its
    # note; the ice point of a brine.
    curve = meldon.hydrate_curve(meldon.Gas(TEN), [140.0, 250.0, 283.15],
                                 inhibitor=meldon.Inhibitor(salt_wt_percent=5))
    copy = travelled(curve)
    assert len(copy) == len(curve) == 3
    for name in ("temperature_k", "pressure_pa", "structure", "phase", "converged"):
        a, b = getattr(curve, name), getattr(copy, name)
        assert a.dtype == b.dtype and a.tobytes() == b.tobytes(), name
    assert bits(copy.ice_point_k) == bits(curve.ice_point_k)
    for a, b in zip(curve.points, copy.points):
        same_point(a, b)
    assert [[n.code for n in notes] for notes in copy.notes] == [[n.code for n in notes] for notes in curve.notes]


def test_many_points_results_are_plain_data():
    gas = meldon.Gas(TEN)
    for result in (meldon.margins(gas, [280.0, 400.0], [7e6, 2e8]),
                   meldon.formation_temperatures(gas, [7e6, 1e9]),
                   meldon.methanol_doses(gas, [280.0, 250.0], [7e6, 3e7])):
        assert type(result) is dict
        copy = travelled(result)
        assert copy.keys() == result.keys()
        for name, array in result.items():
            assert isinstance(array, np.ndarray)
            assert copy[name].dtype == array.dtype and copy[name].tobytes() == array.tobytes()
    assert math.isnan(travelled(meldon.formation_temperatures(gas, [1e9]))["temperature_k"][0])
