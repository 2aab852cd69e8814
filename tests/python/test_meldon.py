"""The Python module meldon: its results agree with meldon-batch run on the
same cases, curves come back as NumPy arrays, refusals raise InputError, and
calls from several threads give the results of single calls."""

import concurrent.futures
import csv
import math
import os
import pathlib
import re
import warnings
import subprocess

import numpy as np
import pytest

import meldon

ROOT = pathlib.Path(__file__).resolve().parents[2]
BATCH = os.environ.get("MELDON_BATCH", str(ROOT / "build" / "src" / "batch" / "meldon-batch"))

LEAN = {"methane": 0.9, "ethane": 0.07, "propane": 0.03}
TEN = {"methane": 0.8, "ethane": 0.07, "propane": 0.04, "i-butane": 0.01, "n-butane": 0.01,
       "h2s": 0.01, "nitrogen": 0.02, "co2": 0.02, "n-pentane": 0.01, "n-hexane": 0.01}
SOUR = {"methane": 0.6, "carbon dioxide": 0.3, "h2s": 0.1}


def feed_option(gas):
    return ",".join(f"{name.replace(' ', '-')}={z}" for name, z in gas.items())


def batch(*args):
    """meldon-batch in kelvin and kilopascal: its standard output."""
    run = subprocess.run([BATCH, *args, "--temperature-unit", "K", "--pressure-unit", "kPa"],
                         capture_output=True, text=True, check=False)
    assert run.returncode in (0, 1), run.stderr
    return run.stdout


# Each case: the gas, the inhibitor as meldon-batch options, the same as a
# meldon.Inhibitor.
CASES = {
    "lean gas": (LEAN, [], None),
    "ten components, 15 wt% methanol": (TEN, ["--methanol", "15"], meldon.Inhibitor(methanol_wt_percent=15)),
    "sour gas in a brine mixture": (
        SOUR, ["--salt", "10", "--salts", "NaCl=0.7,CaCl2=0.3", "--basis", "weight"],
        meldon.Inhibitor(salt_wt_percent=10, salts={"NaCl": 0.7, "CaCl2": 0.3}, basis="weight")),
    "lean gas, methanol and salt": (LEAN, ["--methanol", "10", "--salt", "5"],
                                    meldon.Inhibitor(methanol_wt_percent=10, salt_wt_percent=5)),
    "lean gas, 30 wt% MEG": (LEAN, ["--meg", "30"], meldon.Inhibitor(organic="meg", wt_percent=30)),
    "ten components, ethanol and salt": (TEN, ["--ethanol", "20", "--salt", "5"],
                                         meldon.Inhibitor(organic="ethanol", wt_percent=20, salt_wt_percent=5)),
}


@pytest.mark.parametrize("name", CASES)
def test_curve_agrees_with_meldon_batch(name, tmp_path):
    gas, options, inhibitor = CASES[name]
    table = tmp_path / "curve.csv"
    batch("curve", "--feed", feed_option(gas), *options, "--from", "140", "--to", "330", "--step", "10",
          "--csv", str(table))
    with open(table, newline="") as f:
        # The # lines before the header carry the feed, the inhibitor, the
        # units and the version.
        rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
    curve = meldon.hydrate_curve(meldon.Gas(gas), 140.0, 330.0, 10.0, inhibitor=inhibitor)
    assert len(curve) == len(rows) == 20
    assert any(r["converged"] == "yes" for r in rows)
    for i, row in enumerate(rows):
        assert curve.temperature_k[i] == float(row["T_K"])
        assert curve.converged[i] == (row["converged"] == "yes")
        if row["converged"] == "yes":
            # The very float: meldon-batch writes the shortest decimal of the
            # pressure in kPa.
            assert np.float32(curve.pressure_pa[i] / 1000.0) == np.float32(row["P_kPa"])
            assert curve.structure[i] == row["structure"]
            assert curve.points[i].structure == meldon.Structure.__members__[row["structure"]]
            assert curve.phase[i] == row["phase"]
        else:
            assert math.isnan(curve.pressure_pa[i])
            assert curve.notes[i][0].code == "no_convergence"
        # The notes on the weak spots of the model, with meldon-batch's codes.
        codes = [n.code for n in curve.notes[i] if n.code not in ("no_convergence", "calculation_message")]
        assert " ".join(codes) == row["notes"]


@pytest.mark.parametrize("name", CASES)
@pytest.mark.parametrize("kpa", ["3000", "12000"])
def test_formation_temperature_agrees_with_meldon_batch(name, kpa):
    gas, options, inhibitor = CASES[name]
    out = batch("temperature", "--feed", feed_option(gas), *options, "--pressure", kpa)
    m = re.search(r"Hydrate formation temperature at [\d.]+ kPa: ([\d.]+) K \(structure (I+), (\S+)\)", out)
    assert m, out
    f = meldon.formation_temperature(meldon.Gas(gas), float(kpa) * 1000.0, inhibitor=inhibitor)
    assert f.status == meldon.FormationStatus.found
    assert f"{f.temperature_k:.2f}" == m.group(1)
    assert f.point.structure == meldon.Structure.__members__[m.group(2)]
    assert f.point.phase == m.group(3)


def test_formation_temperature_below_the_data_range():
    out = batch("temperature", "--feed", "methane=1", "--pressure", "0.1")
    assert "even at 140.00 K the hydrate pressure is 2.011 kPa" in out
    with pytest.warns(UserWarning, match="below 1 kPa"):
        f = meldon.formation_temperature(meldon.Gas({"methane": 1}), 100.0)
    assert f.status == meldon.FormationStatus.below_range
    assert math.isnan(f.temperature_k)
    assert f"{f.point.pressure_pa / 1000:.3f}" == "2.011"


@pytest.mark.parametrize("name", CASES)
@pytest.mark.parametrize("t, kpa", [("276.15", "7000"), ("300", "2000")])
def test_margin_agrees_with_meldon_batch(name, t, kpa):
    gas, options, inhibitor = CASES[name]
    out = batch("margin", "--feed", feed_option(gas), *options, "--temperature", t, "--pressure", kpa)
    # The row of the operating point (notes, if any, follow the table).
    row = next(line.split(maxsplit=5) for line in out.splitlines()
               if line.split()[:1] == [f"{float(t):.2f}"])
    g = meldon.operating_margin(meldon.Gas(gas), float(t), float(kpa) * 1000.0, inhibitor=inhibitor)
    # The verdict, then the marks of the notes that apply.
    verdict = next(v for k, v in {"HYDRATE RISK": meldon.Verdict.hydrate_risk,
                                  "OUTSIDE HYDRATE REGION": meldon.Verdict.outside_hydrate_region}.items()
                   if row[5].startswith(k))
    assert g.verdict == verdict
    assert f"{g.at_temperature.pressure_pa / 1000:.3f}" == row[2]
    assert g.formation.status == meldon.FormationStatus.found
    assert f"{g.formation.temperature_k:.2f}" == row[3]
    assert f"{g.subcooling_k:.2f}" == row[4]


@pytest.mark.parametrize("name", ["lean gas", "ten components, 15 wt% methanol", "lean gas, methanol and salt"])
def test_methanol_dose_agrees_with_meldon_batch(name):
    gas, options, inhibitor = CASES[name]
    # meldon-batch inhibitor takes no --methanol; the library replaces the
    # methanol of the inhibitor by the doses it tries.
    if "--methanol" in options:
        at = options.index("--methanol")
        options = options[:at] + options[at + 2:]
    out = batch("inhibitor", "--feed", feed_option(gas), *options, "--temperature", "277.15", "--pressure", "7000")
    dose = re.search(r": ([\d.]+) wt% in the free water", out)
    pressures = re.findall(r"hydrate pressure with [\d.]+ wt%: ([\d.]+) kPa", out)
    assert dose and len(pressures) == 2, out
    d = meldon.methanol_dose(meldon.Gas(gas), 277.15, 7.0e6, inhibitor=inhibitor)
    assert d.status == meldon.DoseStatus.found
    assert f"{d.methanol_wt_percent:.1f}" == dose.group(1)
    assert f"{d.point.pressure_pa / 1000:.3f}" == pressures[0]
    assert f"{d.below.pressure_pa / 1000:.3f}" == pressures[1]


@pytest.mark.parametrize("name", ["lean gas", "lean gas, 30 wt% MEG", "ten components, ethanol and salt"])
@pytest.mark.parametrize("organic", ["meg", "ethanol", "methanol"])
def test_inhibitor_dose_agrees_with_meldon_batch(name, organic):
    gas, options, inhibitor = CASES[name]
    # meldon-batch inhibitor takes the agent by --agent and no amount of it;
    # the library replaces the organic agent of the inhibitor by the doses.
    for option in ("--meg", "--ethanol", "--methanol"):
        if option in options:
            at = options.index(option)
            options = options[:at] + options[at + 2:]
    out = batch("inhibitor", "--feed", feed_option(gas), *options, "--agent", organic, "--temperature", "277.15",
                "--pressure", "7000", "--csv", "-")
    row = next(csv.DictReader(line for line in out.splitlines() if not line.startswith("#")))
    d = meldon.inhibitor_dose(meldon.Gas(gas), 277.15, 7.0e6, organic=organic, inhibitor=inhibitor)
    assert d.status == meldon.DoseStatus.found
    assert row["status"] == "found"
    assert d.organic == meldon.Agent.__members__[organic]
    assert np.float32(d.wt_percent) == np.float32(row[f"{organic}_wt_percent"])
    assert np.float32(d.point.pressure_pa / 1000.0) == np.float32(row["P_hyd_kPa"])
    assert " ".join(n.code for n in d.point.notes) == row["notes"]
    assert ("water_activity_only" in row["notes"]) == (organic != "methanol")
    if organic == "methanol":
        assert meldon.methanol_dose(meldon.Gas(gas), 277.15, 7.0e6, inhibitor=inhibitor).methanol_wt_percent \
            == d.wt_percent


def test_organic_inhibitor_forms():
    meg = meldon.Inhibitor(organic="MEG", wt_percent=30, salt_wt_percent=5)
    assert meg.kind == meldon.InhibitorKind.meg_and_salt
    assert meg.organic == meldon.Agent.meg
    assert meg.wt_percent == 30
    assert meg.methanol_wt_percent is None
    assert repr(meg) == "meldon.Inhibitor(organic='meg', wt_percent=30, salt_wt_percent=5, salts={'NaCl': 1})"
    assert eval(repr(meg)).kind == meg.kind
    assert meldon.Inhibitor(organic=meldon.Agent.ethanol, wt_percent=10).kind == meldon.InhibitorKind.ethanol
    # The methanol constructor as it was, and methanol by name.
    assert meldon.Inhibitor(methanol_wt_percent=20).organic == meldon.Agent.methanol
    assert meldon.Inhibitor(organic="methanol", wt_percent=20).methanol_wt_percent == 20
    for kwargs, message in [
            ({"organic": "meg", "wt_percent": 75}, "wt_percent = 75 must lie between 0 and 70 wt% (MEG)"),
            ({"organic": "ethanol", "wt_percent": 61}, "wt_percent = 61 must lie between 0 and 60 wt% (ethanol)"),
            ({"organic": "deg", "wt_percent": 10}, "organic = 'deg' must be 'methanol', 'meg' or 'ethanol'"),
            ({"wt_percent": 10}, "wt_percent needs organic"),
            ({"organic": "meg", "wt_percent": 10, "methanol_wt_percent": 5}, "one organic inhibitor at a time")]:
        with pytest.raises(meldon.InputError, match=re.escape(message)):
            meldon.Inhibitor(**kwargs)


def test_profile_from_a_hot_wellhead_has_verdicts(tmp_path):
    # A flowline from 80 C: meldon-batch takes the profile (exit 0) and the
    # module gives the same verdicts and formation temperatures; the points
    # above the data range (330 K) are outside the hydrate region, with no
    # pressure at their temperature and a note that says why.
    profile = tmp_path / "hot.csv"
    profile.write_text("km,T_K,P_kPa\n0,353.15,15000\n2,343.15,14500\n4,333.15,14000\n6,293.15,12000\n")
    table = tmp_path / "margins.csv"
    run = subprocess.run([BATCH, "profile", "--feed", feed_option(LEAN), "--profile", str(profile),
                          "--temperature-unit", "K", "--pressure-unit", "kPa", "--csv", str(table)],
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    with open(table, newline="") as f:
        rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
    for row in rows:
        g = meldon.operating_margin(meldon.Gas(LEAN), float(row["T_K"]), float(row["P_kPa"]) * 1000.0)
        assert g.verdict == meldon.Verdict.__members__[row["verdict"]]
        assert f"{g.formation.temperature_k:.4f}" == f"{float(row['T_hyd_K']):.4f}"
        if float(row["T_K"]) > 330.0:
            assert row["P_hyd_kPa"] == "" and math.isnan(g.at_temperature.pressure_pa)
            assert g.verdict == meldon.Verdict.outside_hydrate_region and g.subcooling_k < 0.0
            assert [n.code for n in g.at_temperature.notes] == ["above_data_range"]
            assert row["notes"] == "above_data_range"
            d = meldon.methanol_dose(meldon.Gas(LEAN), float(row["T_K"]), float(row["P_kPa"]) * 1000.0)
            assert d.status == meldon.DoseStatus.none_needed and d.methanol_wt_percent == 0.0
    with pytest.warns(UserWarning, match="below 1 kPa"):
        assert meldon.operating_margin(meldon.Gas(LEAN), 120.0, 100.0).verdict == meldon.Verdict.beyond_data_range
    assert meldon.methanol_dose(meldon.Gas(LEAN), 120.0, 1.0e6).status == meldon.DoseStatus.beyond_data_range


def test_curve_arrays():
    curve = meldon.hydrate_curve(meldon.Gas(LEAN), temperatures_k=np.linspace(260.0, 290.0, 7))
    assert curve.temperature_k.dtype == np.float64 and curve.temperature_k.shape == (7,)
    assert curve.pressure_pa.dtype == np.float64
    assert curve.converged.dtype == np.bool_ and curve.converged.all()
    assert curve.structure.dtype.kind == "U" and set(curve.structure) <= {"I", "II"}
    assert list(curve.phase[:2]) == ["I-H-V", "I-H-V"] and curve.phase[-1] == "Lw-H-V"
    assert np.all(np.diff(curve.pressure_pa) > 0)
    assert curve.ice_point_k == pytest.approx(273.15)
    # A list, a range and single points give the same numbers.
    same = meldon.hydrate_curve(meldon.Gas(LEAN), 260.0, 290.0, 5.0)
    assert np.array_equal(same.pressure_pa, curve.pressure_pa)
    assert curve.points[3].pressure_pa == meldon.hydrate_point(meldon.Gas(LEAN), 275.0).pressure_pa


def test_ice_point_beyond_the_data_range_is_nan():
    # 50 wt% NaCl, far beyond saturation: the freezing correlation would
    # give a temperature below absolute zero.
    brine = meldon.Inhibitor(salt_wt_percent=50)
    assert math.isnan(meldon.ice_point(meldon.Gas(LEAN), brine))
    assert meldon.ice_point(meldon.Gas(LEAN)) == pytest.approx(273.15)


def test_gas_and_inhibitor_descriptions():
    with pytest.warns(UserWarning, match=re.escape("the mole fractions sum to 1.1000; they have been normalised")):
        g = meldon.Gas([("nitrogen", 0.2), (1, 0.9)])
    assert g.normalised and g.notes == ["the mole fractions sum to 1.1000; they have been normalised"]
    assert [name for name, _ in g.components] == ["nitrogen", "methane"]
    assert sum(z for _, z in g.components) == pytest.approx(1.0, abs=1e-6)
    # Fractions 1 and 1 sum to 2: halved, as the command line says.
    with pytest.warns(UserWarning, match=re.escape("meldon.Inhibitor: the salt fractions sum to 2.0000; they have been normalised")):
        inh = meldon.Inhibitor(salt_wt_percent=5, salts=[("NaCl", 1), ("KCl", 1)], basis="weight")
    assert inh.notes == ["the salt fractions sum to 2.0000; they have been normalised"]
    assert meldon.Inhibitor(salt_wt_percent=5, salts={"NaCl": 0.5, "KCl": 0.5}).notes == []
    assert inh.methanol_wt_percent is None and inh.salt_wt_percent == 5.0
    # Halves by weight of NaCl (58.4428 g/mol) and KCl (74.555 g/mol).
    x = inh.salts("mole")
    assert x["NaCl"] == pytest.approx((1 / 58.4428) / (1 / 58.4428 + 1 / 74.555), abs=1e-6)
    assert "methanol_wt_percent=20" in repr(meldon.Inhibitor(methanol_wt_percent=20))
    assert "carbon-dioxide" in meldon.component_names() and len(meldon.salt_names()) == 8


@pytest.mark.parametrize("call, message", [
    (lambda: meldon.Gas({"metane": 1}), "gas: unknown component 'metane'"),
    (lambda: meldon.Gas({"n-hexane": 1}), "no hydrate former"),
    (lambda: meldon.Inhibitor(methanol_wt_percent=60), "methanol_wt_percent = 60 must lie between 0 and 50"),
    (lambda: meldon.Inhibitor(salt_wt_percent=5, basis="volume"), "basis = 'volume'"),
    (lambda: meldon.hydrate_point(meldon.Gas(LEAN), 5.0), "temperature_k = 5 lies outside the data range"),
    (lambda: meldon.operating_margin(meldon.Gas(LEAN), 0.0, 1.0e6), "temperature_k = 0 must be above absolute zero"),
    (lambda: meldon.formation_temperature(meldon.Gas(LEAN), -1.0), "pressure_pa = -1 must be greater than 0"),
    (lambda: meldon.hydrate_curve(meldon.Gas(LEAN), 260.0, 270.0, 0.0), "step must be greater than 0"),
])
def test_refusals_raise_input_error(call, message):
    with pytest.raises(meldon.InputError, match=re.escape(message)):
        call()
    assert issubclass(meldon.InputError, ValueError)


def test_wrong_types_raise_type_error():
    with pytest.raises(TypeError):
        meldon.Gas("methane")
    with pytest.raises(TypeError):
        meldon.Gas({1.5: 1.0})


def test_threads_give_the_results_of_single_calls():
    jobs = [(LEAN, None), (TEN, meldon.Inhibitor(methanol_wt_percent=10)), (SOUR, meldon.Inhibitor(salt_wt_percent=5))]

    def work(job):
        gas, inhibitor = job
        return meldon.hydrate_curve(meldon.Gas(gas), 250.0, 290.0, 2.0, inhibitor=inhibitor).pressure_pa

    alone = [work(job) for job in jobs]
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        together = list(pool.map(work, jobs * 2))
    for i, pressures in enumerate(together):
        assert np.array_equal(pressures, alone[i % len(jobs)], equal_nan=True)


def test_docstrings_name_the_units():
    for f in (meldon.hydrate_point, meldon.hydrate_curve, meldon.formation_temperature, meldon.operating_margin,
              meldon.methanol_dose):
        doc = f.__doc__
        assert "(K" in doc and ("Pa" in doc or f is meldon.hydrate_curve), f.__name__
    assert "Pa" in meldon.HydratePoint.pressure_pa.__doc__
    assert "wt%" in meldon.Inhibitor.__init__.__doc__


def test_mol_percent_is_read_as_the_command_line_reads_it():
    # 90, 7, 3: an amount above 1 makes them mol %, each divided by 100 once,
    # so the gas is the one of the fractions 0.9, 0.07, 0.03, used as given.
    with pytest.warns(UserWarning, match=re.escape("read as mol % (methane=90 is above 1")):
        pct = meldon.Gas({"methane": 90, "ethane": 7, "propane": 3})
    assert pct.components == meldon.Gas(LEAN).components
    assert not pct.normalised
    with pytest.raises(meldon.InputError, match=re.escape("the mol % of methane must lie between 0 and 100")):
        meldon.Gas({"methane": 190, "ethane": 10})


def test_a_gas_used_as_given_warns_nothing():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert meldon.Gas(LEAN).notes == []


@pytest.mark.parametrize("call", [
    lambda g: meldon.formation_temperature(g, 70.0),
    lambda g: meldon.operating_margin(g, 280.0, 70.0),
    lambda g: meldon.methanol_dose(g, 280.0, 70.0),
])
def test_a_pressure_below_1_kpa_hints_at_its_unit(call):
    # 70 bar typed as 70 Pa: far below every hydrate pressure of the data range.
    with pytest.warns(UserWarning, match=re.escape("pressure_pa = 70 Pa is below 1 kPa: pressures are in pascals")):
        call(meldon.Gas(LEAN))


def test_a_curve_shows_what_it_holds():
    c = meldon.hydrate_curve(meldon.Gas(LEAN), 270.0, 280.0, 5.0)
    assert repr(c) == "<meldon.HydrateCurve of 3 points, temperature_k 270 to 280, 3 converged, ice_point_k=273.15>"
