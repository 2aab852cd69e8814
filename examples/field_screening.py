#!/usr/bin/env python3
"""Screens a gas field for hydrates on a Dask cluster.

A synthetic field: each well produces a gas drawn around a base composition
(a fixed seed makes the same field every run) through a subsea line to the
platform. The line cools from the wellhead temperature towards the sea
floor's while the pressure falls to the platform's; each well's free water
carries the methanol dose it is given today. Every point of every profile
is checked with meldon.margins; where a well enters the hydrate region,
meldon.methanol_doses finds the least methanol that keeps each of its
points out, and the largest of those is the dose the well needs.

The wells are screened in chunks, one task per chunk, on a Dask cluster: a
LocalCluster on this machine by default, or the scheduler at --scheduler
ADDRESS (every worker needs the module meldon installed; see
docs/cluster.md). Written into --output-dir (the current folder by
default):

  wells_at_risk.csv     the wells that enter the hydrate region: where they
                        enter it first, the largest subcooling, the dose
                        needed
  field_screening.png   a summary chart

Each file is written beside its destination and renamed, so that a failed
run leaves no half-written file.
"""

import argparse
import csv
import math
import os
import sys
import tempfile
import time

import numpy as np

import meldon

# The base gas of the field, mole fractions.
BASE_GAS = {"methane": 0.86, "ethane": 0.06, "propane": 0.03, "i-butane": 0.008, "n-butane": 0.012,
            "nitrogen": 0.01, "carbon dioxide": 0.02}
# Relative spread of each fraction between wells (a log-normal factor).
SPREAD = 0.25
# Methanol doses in use, wt% of the free water.
DOSES_WT_PERCENT = (0.0, 0.0, 5.0, 10.0, 20.0)
# Profiles above this many points show a progress bar unless told.
LONG_RUN_POINTS = 50_000

COLUMNS = ("well", "methanol_wt_percent", "points_at_risk", "first_risk_km", "first_risk_temperature_k",
           "first_risk_pressure_pa", "max_subcooling_k", "dose_needed_wt_percent", "dose_status", "notes")
TABLE = "wells_at_risk.csv"
CHART = "field_screening.png"


def make_field(wells, points, seed):
    """The synthetic field: a list of wells, each a dict of plain data.

    name, components {name: fraction}, methanol_wt_percent, and the profile
    from wellhead to platform: distance_km, temperature_k, pressure_pa
    (NumPy arrays of points values).
    """
    rng = np.random.default_rng(seed)
    field = []
    for w in range(wells):
        drawn = np.array(list(BASE_GAS.values())) * rng.lognormal(0.0, SPREAD, len(BASE_GAS))
        components = {name: float(x) for name, x in zip(BASE_GAS, drawn / drawn.sum())}
        length_km = rng.uniform(5.0, 40.0)
        wellhead_k = rng.uniform(318.0, 340.0)   # 45-67 C: the hottest lie above the data range
        seabed_k = rng.uniform(276.0, 282.0)
        cooling_km = rng.uniform(2.0, 12.0)      # distance over which the gap to the sea floor falls by e
        wellhead_pa = rng.uniform(9e6, 16e6)
        platform_pa = rng.uniform(4e6, 7e6)
        distance = np.linspace(0.0, length_km, points)
        temperature = seabed_k + (wellhead_k - seabed_k) * np.exp(-distance / cooling_km)
        pressure = wellhead_pa + (platform_pa - wellhead_pa) * distance / length_km
        field.append({"name": f"W{w + 1:04d}", "components": components,
                      "methanol_wt_percent": float(rng.choice(DOSES_WT_PERCENT)),
                      "distance_km": distance, "temperature_k": temperature, "pressure_pa": pressure})
    return field


def inhibitor_of(well):
    dose = well["methanol_wt_percent"]
    return meldon.Inhibitor(methanol_wt_percent=dose) if dose > 0 else None


def note_codes(*arrays):
    """The note codes of several points, each once, in the order met."""
    codes = []
    for array in arrays:
        for text in array:
            codes.extend(c for c in str(text).split() if c not in codes)
    return " ".join(codes)


def screen_well(well):
    """One well's row: where its profile enters the hydrate region, the
    largest subcooling there and the methanol dose that keeps every point
    out; points_at_risk 0 when it never enters it."""
    gas = meldon.Gas(well["components"])
    inhibitor = inhibitor_of(well)
    t, p = well["temperature_k"], well["pressure_pa"]
    m = meldon.margins(gas, t, p, inhibitor)
    risk = np.flatnonzero(m["verdict"] == "hydrate_risk")
    row = {"well": well["name"], "methanol_wt_percent": well["methanol_wt_percent"],
           "points_at_risk": int(risk.size), "first_risk_km": math.nan, "first_risk_temperature_k": math.nan,
           "first_risk_pressure_pa": math.nan, "max_subcooling_k": math.nan,
           "dose_needed_wt_percent": 0.0, "dose_status": "none_needed", "notes": note_codes(m["notes"])}
    if risk.size == 0:
        return row
    first = int(risk[0])
    row.update(first_risk_km=float(well["distance_km"][first]), first_risk_temperature_k=float(t[first]),
               first_risk_pressure_pa=float(p[first]))
    cooling = m["subcooling_k"][risk]
    if not np.all(np.isnan(cooling)):
        row["max_subcooling_k"] = float(np.nanmax(cooling))
    d = meldon.methanol_doses(gas, t[risk], p[risk], inhibitor)
    # The conservative answer: the largest dose any point needs; a point
    # that no dose up to 50 wt% clears, or whose search failed, decides.
    for status in ("no_convergence", "beyond_data_range", "not_enough"):
        if np.any(d["status"] == status):
            row["dose_status"] = status
            break
    else:
        row["dose_status"] = "found" if np.any(d["status"] == "found") else "none_needed"
    row["dose_needed_wt_percent"] = float(np.max(d["methanol_wt_percent"]))
    row["notes"] = note_codes(m["notes"], d["notes"])
    return row


def screen_chunk(wells):
    """The task of one worker: the rows of a chunk of wells."""
    return [screen_well(w) for w in wells]


def screen(client, field, chunk, progress=False):
    """The rows of every well of the field, in the field's order, computed
    on the cluster of client in chunks of chunk wells."""
    chunks = [field[i:i + chunk] for i in range(0, len(field), chunk)]
    futures = client.map(screen_chunk, chunks, pure=False)
    if progress:
        from dask.distributed import progress as progress_bar
        progress_bar(futures)
        print()
    rows = []
    for part in client.gather(futures):
        rows.extend(part)
    return rows


def write_atomically(path, write):
    """write(file name) makes the file at a temporary name beside path,
    which is then renamed to path; a failure removes it."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", dir=folder)
    os.close(fd)
    try:
        write(tmp)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def cell(v):
    # The shortest decimal that reads back as the same float: the table
    # holds the numbers exactly as computed.
    return repr(v) if isinstance(v, float) else str(v)


def write_table(path, rows):
    at_risk = sorted((r for r in rows if r["points_at_risk"] > 0),
                     key=lambda r: (-r["dose_needed_wt_percent"], r["well"]))

    def write(tmp):
        with open(tmp, "w", newline="", encoding="utf-8") as f:
            out = csv.writer(f, lineterminator="\n")
            out.writerow(COLUMNS)
            for r in at_risk:
                out.writerow([cell(r[c]) for c in COLUMNS])

    write_atomically(path, write)
    return at_risk


def write_chart(path, rows):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import matplotlib.ticker

    fig, (left, right) = plt.subplots(1, 2, figsize=(10, 4.5))
    risk = [r for r in rows if r["points_at_risk"] > 0]
    safe = [r for r in rows if r["points_at_risk"] == 0]
    left.hist([r["max_subcooling_k"] for r in risk if not math.isnan(r["max_subcooling_k"])], bins=20,
              color="tab:red")
    left.set_xlabel("largest subcooling along the line, K")
    left.set_ylabel("wells")
    left.yaxis.set_major_locator(matplotlib.ticker.MaxNLocator(integer=True))
    left.set_title(f"{len(risk)} of {len(rows)} wells enter the hydrate region")
    right.scatter([r["methanol_wt_percent"] for r in safe], [0.0] * len(safe), s=12, color="tab:green",
                  label="outside the region")
    right.scatter([r["methanol_wt_percent"] for r in risk], [r["dose_needed_wt_percent"] for r in risk], s=12,
                  color="tab:red", label="at risk: dose needed")
    right.plot([0, 50], [0, 50], color="grey", linewidth=0.8, linestyle="--")
    right.set_xlabel("methanol given today, wt% of the free water")
    right.set_ylabel("methanol needed, wt% of the free water")
    right.set_xlim(-1, 51)
    right.set_ylim(-1, 51)
    right.legend(loc="upper left", fontsize="small")
    fig.suptitle("Hydrate screening of the field (meldon)")
    fig.tight_layout()
    write_atomically(path, lambda tmp: fig.savefig(tmp, dpi=100, format="png"))
    plt.close(fig)


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"{text} is not a whole number of at least 1")
    return value


def parse(argv):
    ap = argparse.ArgumentParser(
        prog="field_screening.py",
        description="Screens a synthetic gas field for hydrates with dask.distributed: every point of every "
                    "well's profile from wellhead to platform is checked with meldon.margins, and the wells "
                    "that enter the hydrate region get the methanol dose that keeps them out "
                    "(meldon.methanol_doses). Writes the table of the wells at risk, " + TABLE + ", and a "
                    "summary chart, " + CHART + ", into --output-dir.",
        epilog="Examples: field_screening.py --wells 500 --points 100 (a LocalCluster of 2 workers); "
               "field_screening.py --scheduler tcp://10.0.0.5:8786 --wells 20000 (an existing cluster, "
               "see docs/cluster.md). Exit status 0 when done, 2 for a refused argument, 1 when the "
               "screening fails.")
    ap.add_argument("--wells", type=positive, default=200, help="wells in the field (default 200)")
    ap.add_argument("--points", type=positive, default=50,
                    help="points of each profile, wellhead to platform (default 50)")
    ap.add_argument("--seed", type=int, default=25, help="seed of the field's random draws (default 25)")
    ap.add_argument("--chunk", type=positive, default=10, help="wells per task (default 10)")
    ap.add_argument("--scheduler", metavar="ADDRESS",
                    help="address of a running Dask scheduler, e.g. tcp://10.0.0.5:8786; without it a "
                         "LocalCluster is started on this machine")
    ap.add_argument("--workers", type=positive, default=2,
                    help="worker processes of the LocalCluster (default 2; ignored with --scheduler)")
    ap.add_argument("--threads-per-worker", type=positive, default=1,
                    help="threads of each LocalCluster worker (default 1; the module releases the GIL, so "
                         "threads compute in parallel too)")
    ap.add_argument("--output-dir", default=".", metavar="DIR",
                    help="folder for " + TABLE + " and " + CHART + " (default: the current folder)")
    bar = ap.add_mutually_exclusive_group()
    bar.add_argument("--progress", dest="progress", action="store_true", default=None,
                     help="show a progress bar (by default shown above "
                          f"{LONG_RUN_POINTS} points)")
    bar.add_argument("--no-progress", dest="progress", action="store_false", help="show no progress bar")
    args = ap.parse_args(argv)
    if not os.path.isdir(args.output_dir):
        ap.error(f"--output-dir {args.output_dir}: no such folder")
    return args


def main(argv=None):
    args = parse(argv)
    from dask.distributed import Client, LocalCluster

    field = make_field(args.wells, args.points, args.seed)
    points = args.wells * args.points
    progress = args.progress if args.progress is not None else points > LONG_RUN_POINTS
    cluster = None
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=args.threads_per_worker,
                               processes=True, dashboard_address=None)
        client = Client(cluster)
    try:
        start = time.perf_counter()
        rows = screen(client, field, args.chunk, progress)
        seconds = time.perf_counter() - start
    except meldon.InputError as e:
        print(f"field_screening.py: a well was refused: {e}", file=sys.stderr)
        return 1
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    table = os.path.join(args.output_dir, TABLE)
    chart = os.path.join(args.output_dir, CHART)
    try:
        at_risk = write_table(table, rows)
        write_chart(chart, rows)
    except OSError as e:
        print(f"field_screening.py: {e}", file=sys.stderr)
        return 1
    print(f"screened {args.wells} wells, {points} points in {seconds:.1f} s ({points / seconds:.0f} points/s)")
    print(f"{len(at_risk)} wells enter the hydrate region: {table}")
    print(f"wrote {chart}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
