"""One case read through all four interfaces: meldon-batch's JSON document
and CSV file, the Python module and the C++ library's to_string (through
tests/api/names_probe). Every status, verdict, structure and key of the
case is the same word in each, as docs/names.md lists them."""

import csv
import io
import json
import os
import pathlib
import subprocess

import pytest

import meldon

ROOT = pathlib.Path(__file__).resolve().parents[2]
BATCH = os.environ.get("MELDON_BATCH", str(ROOT / "build" / "src" / "batch" / "meldon-batch"))
PROBE = os.environ.get("MELDON_NAMES_PROBE", str(ROOT / "build" / "tests" / "api" / "names_probe"))

# A lean gas at 280 K and 70 bar: inside the hydrate region (structure II
# forms up to about 287 K there), so that a dose is needed and found.
GAS = {"methane": 0.9, "ethane": 0.07, "propane": 0.03}
T_K = 280.0
P_PA = 7.0e6
UNITS = ["--temperature-unit", "K", "--pressure-unit", "kPa", "-q"]
FEED = ["--feed", ",".join(f"{k}={v}" for k, v in GAS.items())]
POINT = ["--temperature", "280", "--pressure", "7000"]


def batch(*args):
    run = subprocess.run([BATCH, *args, *FEED, *UNITS], capture_output=True, text=True, check=True)
    return run.stdout


def batch_json(subcommand, *args):
    return json.loads(batch(subcommand, *args, "--json", "-"))


def batch_csv(subcommand, *args):
    text = batch(subcommand, *args, "--csv", "-")
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    return list(csv.DictReader(io.StringIO("\n".join(lines))))


@pytest.fixture(scope="module")
def probe():
    if not pathlib.Path(PROBE).exists():
        pytest.skip("names_probe is not built")
    out = subprocess.run([PROBE, str(T_K), str(P_PA), *(f"{k}={v}" for k, v in GAS.items())],
                         capture_output=True, text=True, check=True).stdout
    lines = [line.split(" ", 1) for line in out.splitlines()]
    values = {name: value for name, value in lines if name != "component"}
    values["components"] = [value for name, value in lines if name == "component"]
    return values


@pytest.fixture(scope="module")
def gas():
    return meldon.Gas(GAS)


def test_the_verdict(probe, gas):
    margin = meldon.operating_margin(gas, T_K, P_PA)
    words = {
        "JSON": batch_json("margin", *POINT)["rows"][0]["verdict"],
        "CSV": batch_csv("margin", *POINT)[0]["verdict"],
        "Python": margin.verdict.name,
        "C++": probe["verdict"],
    }
    assert set(words.values()) == {"hydrate_risk"}, words


def test_the_formation_status_structure_and_phase(probe, gas):
    f = meldon.formation_temperature(gas, P_PA)
    row_json = batch_json("temperature", "--pressure", "7000")["rows"][0]
    row_csv = batch_csv("temperature", "--pressure", "7000")[0]
    for key, python, cpp, expected in [
        ("status", f.status.name, probe["formation.status"], "found"),
        ("structure", f.point.structure.name, probe["formation.point.structure"], "II"),
        ("phase", f.point.phase, probe["formation.point.phase"], "Lw-H-V"),
    ]:
        words = {"JSON": row_json[key], "CSV": row_csv[key], "Python": python, "C++": cpp}
        assert set(words.values()) == {expected}, (key, words)


def test_the_dose_its_status_and_its_key(probe, gas):
    d = meldon.methanol_dose(gas, T_K, P_PA)
    doc = batch_json("inhibitor", *POINT)
    row_json = doc["rows"][0]
    row_csv = batch_csv("inhibitor", *POINT)[0]
    words = {"JSON": row_json["status"], "CSV": row_csv["status"], "Python": d.status.name,
             "C++": probe["dose.status"]}
    assert set(words.values()) == {"found"}, words
    # One key for the methanol, wt%: the rows, the inhibitor block, the
    # module's attribute and the library's field.
    key = "methanol_wt_percent"
    assert key in row_json and key in row_csv and key in doc["inhibitor"] and hasattr(d, key)
    dose = float(probe["dose." + key])
    assert float(row_json[key]) == pytest.approx(dose, rel=1e-6)
    assert float(row_csv[key]) == pytest.approx(dose, rel=1e-6)
    assert getattr(d, key) == dose
    # The hydrate pressure with 0.1 wt% less, as the one-point table shows it.
    assert row_json["P_hyd_below_kPa"] == pytest.approx(d.below.pressure_pa / 1000.0, rel=1e-6)
    assert float(row_csv["P_hyd_below_kPa"]) == pytest.approx(d.below.pressure_pa / 1000.0, rel=1e-6)
    assert d.below.pressure_pa < P_PA <= d.point.pressure_pa


def test_the_inhibitor_kind_and_the_component_keys(probe, gas):
    doc = batch_json("margin", *POINT)
    words = {"JSON": doc["inhibitor"]["kind"], "Python": meldon.Inhibitor().kind.name,
             "C++": probe["inhibitor.kind"]}
    assert set(words.values()) == {"none"}, words
    keys = {
        "JSON": [c["name"] for c in doc["feed"]["components"]],
        "Python": [name for name, _ in gas.components],
        "C++": probe["components"],
    }
    assert all(k == ["methane", "ethane", "propane"] for k in keys.values()), keys
    assert set(keys["JSON"]) <= set(meldon.component_names())
