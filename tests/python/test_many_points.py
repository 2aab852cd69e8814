"""margins, formation_temperatures and methanol_doses: each entry of their
arrays is the result of the single-point function at that point, to the
last bit; every point is checked before any is computed."""

import concurrent.futures
import struct

import numpy as np
import pytest

import meldon

TEN = meldon.Gas({"methane": 0.8, "ethane": 0.07, "propane": 0.04, "i-butane": 0.01, "n-butane": 0.01,
                  "h2s": 0.01, "nitrogen": 0.02, "co2": 0.02, "n-pentane": 0.01, "n-hexane": 0.01})
LEAN = meldon.Gas({"methane": 0.9, "ethane": 0.07, "propane": 0.03})

# Operating points (K, Pa) with every verdict and dose status and the notes:
# inside and outside the region, above the data range (outside), below it
# (at risk; beyond it at 100 Pa), pressures above the data, doses that are
# found, not needed, not enough and beyond the data range.
POINTS = [(280.0, 7e6), (300.0, 7e6), (400.0, 7e6), (400.0, 2e8), (100.0, 7e6), (100.0, 100.0),
          (250.0, 3e7), (290.0, 5e7), (275.0, 1e8), (260.0, 2e5), (277.15, 7e6)]
INHIBITORS = [None, meldon.Inhibitor(methanol_wt_percent=10, salt_wt_percent=3)]


def bits(x):
    return struct.pack("<d", x)


def codes(*notes_lists):
    out = []
    for notes in notes_lists:
        out.extend(n.code for n in notes if n.code not in out)
    return " ".join(out)


def columns(result):
    return {name: list(array) for name, array in result.items()}


@pytest.mark.parametrize("gas", [TEN, LEAN], ids=["ten components", "lean"])
@pytest.mark.parametrize("inhibitor", INHIBITORS, ids=["water", "methanol and salt"])
def test_margins_are_the_single_calls(gas, inhibitor):
    t = np.array([p[0] for p in POINTS])
    p = np.array([p[1] for p in POINTS])
    r = meldon.margins(gas, t, p, inhibitor)
    assert list(r) == ["verdict", "subcooling_k", "formation_temperature_k", "formation_status",
                       "hydrate_pressure_pa", "notes"]
    assert all(a.shape == (len(POINTS),) for a in r.values())
    for i, (tk, pa) in enumerate(POINTS):
        m = meldon.operating_margin(gas, tk, pa, inhibitor)
        assert r["verdict"][i] == m.verdict.name
        assert bits(r["subcooling_k"][i]) == bits(m.subcooling_k)
        assert bits(r["formation_temperature_k"][i]) == bits(m.formation.temperature_k)
        assert r["formation_status"][i] == m.formation.status.name
        assert bits(r["hydrate_pressure_pa"][i]) == bits(m.at_temperature.pressure_pa)
        assert r["notes"][i] == codes(m.at_temperature.notes, m.formation.point.notes)
    # The table covers what it claims to.
    assert set(r["verdict"]) >= {"hydrate_risk", "outside_hydrate_region", "beyond_data_range"}
    assert any(r["notes"])


@pytest.mark.parametrize("inhibitor", INHIBITORS, ids=["water", "methanol and salt"])
def test_methanol_doses_are_the_single_calls(inhibitor):
    t = [p[0] for p in POINTS]
    p = [p[1] for p in POINTS]
    r = meldon.methanol_doses(TEN, t, p, inhibitor=inhibitor)
    assert list(r) == ["status", "methanol_wt_percent", "hydrate_pressure_pa", "notes"]
    for i, (tk, pa) in enumerate(POINTS):
        d = meldon.methanol_dose(TEN, tk, pa, inhibitor)
        assert r["status"][i] == d.status.name
        assert bits(r["methanol_wt_percent"][i]) == bits(d.methanol_wt_percent)
        assert bits(r["hydrate_pressure_pa"][i]) == bits(d.point.pressure_pa)
        assert r["notes"][i] == codes(d.point.notes, d.below.notes)
    assert set(r["status"]) >= {"found", "none_needed", "not_enough", "beyond_data_range"}


def test_formation_temperatures_are_the_single_calls():
    pressures = [100.0, 2e5, 7e6, 3e8, 1e9]
    r = meldon.formation_temperatures(TEN, np.array(pressures))
    assert list(r) == ["status", "temperature_k", "notes"]
    for i, pa in enumerate(pressures):
        f = meldon.formation_temperature(TEN, pa)
        assert r["status"][i] == f.status.name
        assert bits(r["temperature_k"][i]) == bits(f.temperature_k)
        assert r["notes"][i] == codes(f.point.notes)
    assert set(r["status"]) == {"below_range", "found", "above_range"}


def test_any_sequence_of_real_numbers_is_taken():
    t = [280.0, 290.0, 300.0]
    p = [7e6, 5e6, 7e6]
    expected = columns(meldon.margins(LEAN, np.array(t), np.array(p)))
    for tt, pp in [(t, p), (tuple(t), tuple(p)), (np.array(t, dtype=np.float32), np.array(p)),
                   (np.array([280, 290, 300]), np.array([7000000, 5000000, 7000000], dtype=np.int64)),
                   (np.array(t, dtype=object), [np.float64(x) for x in p])]:
        assert columns(meldon.margins(LEAN, tt, pp)) == expected


def test_no_points_give_empty_arrays():
    r = meldon.margins(LEAN, [], np.array([]))
    assert {name: a.shape for name, a in r.items()} == {name: (0,) for name in r}
    assert r["subcooling_k"].dtype == np.float64
    assert meldon.formation_temperatures(LEAN, [])["temperature_k"].shape == (0,)
    assert meldon.methanol_doses(LEAN, (), ())["status"].shape == (0,)


REFUSALS = [
    (meldon.InputError, lambda: meldon.margins(LEAN, [280.0, 290.0], [7e6]),
     "temperatures_k holds 2 values and pressures_pa 1: each operating point needs both"),
    (meldon.InputError, lambda: meldon.methanol_doses(LEAN, [280.0], []),
     "temperatures_k holds 1 values and pressures_pa 0: each operating point needs both"),
    (meldon.InputError, lambda: meldon.margins(LEAN, [280.0, np.nan], [7e6, 7e6]),
     "temperatures_k[1] = nan must be above absolute zero (0 K)"),
    (meldon.InputError, lambda: meldon.margins(LEAN, [280.0, 290.0], [7e6, np.inf]),
     "pressures_pa[1] = inf must be greater than 0"),
    (meldon.InputError, lambda: meldon.methanol_doses(LEAN, [-np.inf], [7e6]),
     "temperatures_k[0] = -inf must be above absolute zero (0 K)"),
    (meldon.InputError, lambda: meldon.formation_temperatures(LEAN, [7e6, 0.0]),
     "pressures_pa[1] = 0 must be greater than 0"),
    (meldon.InputError, lambda: meldon.formation_temperatures(LEAN, [1e300]),
     "pressures_pa[0]: '1e+300' is out of range: numbers are taken up to 3.4028235e+38 in size"),
    (meldon.InputTypeError, lambda: meldon.margins(LEAN, np.zeros((2, 2)), [7e6] * 4),
     "temperatures_k must be a one-dimensional array, not 2-dimensional"),
    (meldon.InputTypeError, lambda: meldon.margins(LEAN, [280.0], 7e6),
     "pressures_pa must be a sequence or a NumPy array of pressures, not float"),
    (meldon.InputTypeError, lambda: meldon.formation_temperatures(LEAN, np.array([True])),
     "pressures_pa must hold real numbers, not bool values"),
    (meldon.InputTypeError, lambda: meldon.margins(LEAN, ["280"], [7e6]),
     "temperatures_k[0] must be a real number, not str"),
    (meldon.InputTypeError, lambda: meldon.margins({"methane": 1.0}, [280.0], [7e6]),
     "gas must be a meldon.Gas, not dict"),
    (meldon.InputTypeError, lambda: meldon.methanol_doses(LEAN, [280.0], [7e6], inhibitor=10),
     "inhibitor must be a meldon.Inhibitor or None, not int"),
]


@pytest.mark.parametrize("error, call, message", REFUSALS, ids=[r[2][:40] for r in REFUSALS])
def test_refusals_name_the_argument_and_the_point(error, call, message):
    with pytest.raises(error) as e:
        call()
    assert str(e.value) == message


def test_threads_compute_at_once_with_the_results_of_single_calls():
    t = np.linspace(270.0, 300.0, 12)
    p = np.linspace(3e6, 12e6, 12)
    jobs = [(TEN, None), (LEAN, meldon.Inhibitor(methanol_wt_percent=10)), (LEAN, None)]
    alone = [columns(meldon.margins(g, t, p, i)) for g, i in jobs]
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        together = list(pool.map(lambda job: columns(meldon.margins(job[0], t, p, job[1])), jobs * 2))
    for k, result in enumerate(together):
        assert result.keys() == alone[k % 3].keys()
        for name in result:
            a = np.array(result[name])
            b = np.array(alone[k % 3][name])
            assert a.tobytes() == b.tobytes(), name


def test_docstrings_name_the_units_and_the_checks():
    for f in (meldon.margins, meldon.formation_temperatures, meldon.methanol_doses):
        assert "(K, Pa)" in f.__doc__ or "in K" in f.__doc__ or "(Pa)" in f.__doc__
        assert "Every point is checked before the first is computed" in f.__doc__
