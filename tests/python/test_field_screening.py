"""examples/field_screening.py screens a small field on a LocalCluster of two
worker processes; every row it writes, and every well it leaves out, is
checked against the module's single-point functions called here, to the
last bit."""

import csv
import importlib
import math
import os
import pathlib
import struct
import subprocess
import sys

import pytest

import meldon

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "field_screening.py"

pytest.importorskip("distributed")


def example_module():
    # The example imported by its name from its folder, so that the worker
    # processes, which inherit the path, import the same module.
    if str(EXAMPLE.parent) not in sys.path:
        sys.path.insert(0, str(EXAMPLE.parent))
    return importlib.import_module("field_screening")


def run(args, cwd):
    env = dict(os.environ, MPLCONFIGDIR=str(cwd / "mpl"))
    return subprocess.run([sys.executable, str(EXAMPLE), *args], cwd=cwd, capture_output=True, text=True,
                          env=env, check=False, stdin=subprocess.DEVNULL, timeout=120)


def bits(x):
    return struct.pack("<d", x)


def codes_of(notes_lists):
    """Note codes of single results, each once, in the order met."""
    codes = []
    for notes in notes_lists:
        codes.extend(n.code for n in notes if n.code not in codes)
    return " ".join(codes)


def expected_row(well):
    """The row of a well from meldon.operating_margin and meldon.methanol_dose
    at each point; None when no point is at risk."""
    gas = meldon.Gas(well["components"])
    dose = well["methanol_wt_percent"]
    inhibitor = meldon.Inhibitor(methanol_wt_percent=dose) if dose > 0 else None
    points = list(zip(well["distance_km"], well["temperature_k"], well["pressure_pa"]))
    margins = [meldon.operating_margin(gas, float(t), float(p), inhibitor) for _, t, p in points]
    risk = [i for i, m in enumerate(margins) if m.verdict == meldon.Verdict.hydrate_risk]
    if not risk:
        return None
    doses = [meldon.methanol_dose(gas, float(points[i][1]), float(points[i][2]), inhibitor) for i in risk]
    cooling = [margins[i].subcooling_k for i in risk if not math.isnan(margins[i].subcooling_k)]
    statuses = {d.status.name for d in doses}
    status = next((s for s in ("no_convergence", "beyond_data_range", "not_enough") if s in statuses),
                  "found" if "found" in statuses else "none_needed")
    notes = [n for m in margins for n in (m.at_temperature.notes, m.formation.point.notes)]
    notes += [n for d in doses for n in (d.point.notes, d.below.notes)]
    first = risk[0]
    return {"well": well["name"], "methanol_wt_percent": dose, "points_at_risk": len(risk),
            "first_risk_km": float(points[first][0]), "first_risk_temperature_k": float(points[first][1]),
            "first_risk_pressure_pa": float(points[first][2]),
            "max_subcooling_k": max(cooling) if cooling else math.nan,
            "dose_needed_wt_percent": max(d.methanol_wt_percent for d in doses), "dose_status": status,
            "notes": codes_of(notes)}


def test_a_small_field_on_two_workers_agrees_with_single_calls(tmp_path):
    wells, points, seed = 8, 12, 7
    r = run(["--wells", str(wells), "--points", str(points), "--seed", str(seed), "--chunk", "3",
             "--workers", "2", "--threads-per-worker", "1", "--progress", "--output-dir", str(tmp_path)],
            tmp_path)
    assert r.returncode == 0, r.stderr
    assert "100% Completed" in r.stdout
    table = tmp_path / "wells_at_risk.csv"
    chart = tmp_path / "field_screening.png"
    lines = r.stdout.splitlines()
    assert lines[-1] == f"wrote {chart}"
    assert lines[-3].startswith(f"screened {wells} wells, {wells * points} points in ")
    assert chart.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    # Nothing but the two files (and matplotlib's cache) is left behind.
    assert sorted(p.name for p in tmp_path.iterdir()) == ["field_screening.png", "mpl", "wells_at_risk.csv"]

    with table.open(newline="") as f:
        rows = list(csv.DictReader(f))
    field = example_module().make_field(wells, points, seed)
    expected = [e for e in map(expected_row, field) if e is not None]
    assert lines[-2] == f"{len(expected)} wells enter the hydrate region: {table}"
    # The field has wells on both sides, else the check below shows little.
    assert 0 < len(expected) < wells
    expected.sort(key=lambda e: (-e["dose_needed_wt_percent"], e["well"]))
    assert [row["well"] for row in rows] == [e["well"] for e in expected]
    for row, e in zip(rows, expected):
        for column, value in e.items():
            if isinstance(value, float):
                assert bits(float(row[column])) == bits(value), (e["well"], column, row[column], value)
            else:
                assert row[column] == str(value), (e["well"], column)


@pytest.mark.parametrize("args, message", [
    (["--wells", "0"], "argument --wells: 0 is not a whole number of at least 1"),
    (["--chunk", "x"], "argument --chunk: invalid positive value: 'x'"),
    (["--output-dir", "no/such/folder"], "--output-dir no/such/folder: no such folder"),
    (["--progress", "--no-progress"], "argument --no-progress: not allowed with argument --progress"),
])
def test_refused_arguments_exit_2_before_any_cluster(tmp_path, args, message):
    r = run(args, tmp_path)
    assert r.returncode == 2
    assert r.stdout == ""
    assert r.stderr.splitlines()[-1] == f"field_screening.py: error: {message}"
    assert sorted(p.name for p in tmp_path.iterdir()) == []


def test_help_names_every_option(tmp_path):
    r = run(["--help"], tmp_path)
    assert r.returncode == 0
    for option in ("--wells", "--points", "--seed", "--chunk", "--scheduler ADDRESS", "--workers",
                   "--threads-per-worker", "--output-dir DIR", "--progress", "--no-progress",
                   "docs/cluster.md"):
        assert option in r.stdout
