#!/usr/bin/python3
"""Hydrate curves of a natural gas with several methanol doses, drawn with
matplotlib into a PNG file.

    /usr/bin/python3 examples/hydrate_curves.py [--output FILE.png] [--step K]

The image is written to hydrate_curves.png in the current folder unless
--output names another file. Hydrates form to the left of (above) each
curve: at a lower temperature or a higher pressure. Each methanol dose
shifts the curve to lower temperatures.
"""

import argparse
import os

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402

import meldon  # noqa: E402

# A lean natural gas, mole fractions of the water-free gas.
GAS = {"methane": 0.90, "ethane": 0.06, "propane": 0.02, "n-butane": 0.005, "carbon dioxide": 0.01,
       "nitrogen": 0.005}
# Methanol in the free water, wt%.
DOSES = [0, 10, 20, 30, 40]


def main():
    # The whole description, its usage line and paragraphs as written.
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--output", default=os.path.join(os.curdir, "hydrate_curves.png"),
                        help="PNG file to write (default: hydrate_curves.png in the current folder)")
    parser.add_argument("--step", type=float, default=1.0, help="temperature step, K")
    args = parser.parse_args()

    gas = meldon.Gas(GAS)
    fig, ax = plt.subplots(figsize=(8, 5.5))
    for dose in DOSES:
        inhibitor = meldon.Inhibitor(methanol_wt_percent=dose) if dose else None
        curve = meldon.hydrate_curve(gas, 220.0, 300.0, args.step, inhibitor=inhibitor)
        ok = curve.converged
        label = f"{dose} wt% methanol" if dose else "no inhibitor"
        ax.plot(curve.temperature_k[ok] - 273.15, curve.pressure_pa[ok] / 1e5, label=label)

    ax.set_yscale("log")
    ax.set_xlabel("Temperature (°C)")
    ax.set_ylabel("Hydrate equilibrium pressure (bar)")
    ax.set_ylim(1.0, 500.0)
    ax.set_title("Hydrate curves with methanol in the free water")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(title="hydrates form above each curve")
    fig.tight_layout()
    fig.savefig(args.output, dpi=120)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
