"""Points per second of the field screening of examples/field_screening.py:
in this process without Dask, then on a LocalCluster of one and of two
worker processes (one thread each). The same field every run (fixed seed);
a point is one point of a well's profile: its margin, and the methanol doses
of the points at risk. Times are wall-clock: on a machine that other work
shares, they vary from run to run.

    PYTHONPATH=build-bench/python /usr/bin/python3 bench/field_screening_bench.py [--wells N] [--points N]
"""

import argparse
import importlib
import logging
import pathlib
import sys
import time

import meldon

EXAMPLE = pathlib.Path(__file__).resolve().parents[1] / "examples" / "field_screening.py"


def example_module():
    # The example imported by its name from its folder, so that the worker
    # processes, which inherit the path, import the same module.
    if str(EXAMPLE.parent) not in sys.path:
        sys.path.insert(0, str(EXAMPLE.parent))
    return importlib.import_module("field_screening")


def timed(f):
    start = time.perf_counter()
    result = f()
    return result, time.perf_counter() - start


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--wells", type=int, default=48)
    ap.add_argument("--points", type=int, default=40)
    ap.add_argument("--chunk", type=int, default=4)
    args = ap.parse_args()
    fs = example_module()
    field = fs.make_field(args.wells, args.points, 25)
    points = args.wells * args.points
    print(f"field screening: {args.wells} wells x {args.points} points = {points} points, "
          f"chunks of {args.chunk} wells")

    # Worker tasks are pickled by value: the workers cannot import the
    # example, which lies outside any package.
    import cloudpickle
    cloudpickle.register_pickle_by_value(fs)
    # The nanny's warnings on closing a busy worker are no part of a figure.
    logging.getLogger("distributed").setLevel(logging.ERROR)
    from dask.distributed import Client, LocalCluster

    _, margins_s = timed(lambda: [meldon.margins(meldon.Gas(w["components"]), w["temperature_k"],
                                                 w["pressure_pa"], fs.inhibitor_of(w)) for w in field])
    print(f"  {'meldon.margins alone, this process':<39}{points / margins_s:8.0f} points/s")
    alone, alone_s = timed(lambda: fs.screen_chunk(field))
    print(f"  {'screening, this process without Dask':<39}{points / alone_s:8.0f} points/s")
    rates = {}
    for workers in (1, 2):
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            # The workers import the module and the example's code once
            # before the clock starts.
            fs.screen(client, field[:workers], 1)
            rows, seconds = timed(lambda: fs.screen(client, field, args.chunk))
        # The cluster's rows are those of this process (repr: nan included).
        assert repr(rows) == repr(alone)
        rates[workers] = points / seconds
        label = f"screening, LocalCluster of {workers} worker" + ("s" if workers > 1 else "")
        print(f"  {label:<39}{rates[workers]:8.0f} points/s")
    print(f"  two workers against one: x{rates[2] / rates[1]:.2f}")


if __name__ == "__main__":
    main()
