#!/usr/bin/python3
"""Fits the water-activity models of aqueous MEG and ethanol to the data in
data/inhibitors/, and prints the parameters and the residual tables that
docs/inhibitors.md shows.

    /usr/bin/python3 scripts/fit_inhibitors.py

Needs numpy and scipy (Debian's python3-numpy and python3-scipy; run it with
the Debian interpreter). The program does not run this script: it carries the
rounded parameters in src/aqueous/organic.h, and every residual printed here
is computed with those rounded values.

Model. On the salt-free basis, with x2 the mole fraction of the agent,
    ln a_w = ln(1 - x2) + x2^2 sum_k (c_k + d_k / T) x2^k,
an expansion of ln gamma_w about infinite dilution of the agent (it vanishes
as x2^2, so a_w -> x_w -> 1 as w -> 0). Each d_k / T term carries a partial
molar excess enthalpy of water, H_w^E = R x2^2 sum_k d_k x2^k, constant in T:
the Gibbs-Helmholtz extrapolation between the freezing line and hydrate
temperatures. The model is linear in c and d, so the weighted least-squares
fit is a single linear solve with no starting values.

Ice line. Liquid water in equilibrium with ice at T (1 atm) has
    ln a_ice(T) = -[Hfus (1/T - 1/T0) + I(T)] / R,
with the heat of fusion, the heat-capacity difference and the gas constant
of the hydrate model (src/data/constants.h): Hfus = 1436.3 cal/mol at
T0 = 273.15 K, Cp(lattice) - Cp(liquid) = a + b (T - T0) with
a = -9.11 cal/(mol K), b = 0.0336 cal/(mol K2) and Cp(lattice) = Cp(ice),
so that Cp(liquid) - Cp(ice) = -(a + b (T - T0)); I(T) is the double
integral of that difference, the same terms the hydrate solver adds on its
liquid branch. A freezing point is the T at which ln a_w(T, w) = ln a_ice(T).

Data and weights (one standard deviation in ln a_w, or in K for freezing
points, which are converted with d ln a_ice/dT):
    freezing points, both compilations      0.2 K
    ethanol VLE at 303.15 K (measured)      0.003
    MEG vapour-pressure curves, 0-40 degC   0.010 (smoothed curves)
The ethanol partial pressures at 298.15 K are not fitted (see the docs).

For comparison the script also fits, and reports, a binary UNIQUAC (ChemSep
r and q, a_ij = a0 + b T as in the methanol model) to the same data, a model
of the same form held constant in temperature (no d terms) to the freezing
points alone, and the seed's methanol models against the methanol data.
"""
import csv
import math
import pathlib
import sys

import numpy as np
from scipy.optimize import brentq, least_squares

TOP = pathlib.Path(__file__).resolve().parent.parent
DATA = TOP / "data" / "inhibitors"

# Hydrate-model constants of the ice line, cal/mol, cal/(mol K), K.
R_CAL = 1.987
H_FUS = 1436.3
CP_A = -9.11
CP_B = 0.0336
T0 = 273.15
R_J = 8.314462618  # J/(mol K), for the partial molar enthalpies

MW_WATER = 18.015
# name: molar mass g/mol; UNIQUAC r, q (ChemSep) for the UNIQUAC comparison
AGENTS = {"meg": (62.068, 2.41, 2.25), "ethanol": (46.068, 2.11, 1.97)}
# Highest weight fraction fitted and offered.
W_MAX = {"meg": 0.70, "ethanol": 0.60}
# Terms of the expansion: number of c_k, number of d_k.
TERMS = {"meg": (3, 2), "ethanol": (4, 2)}
# Below this temperature (K) ln gamma_w is held at its value there: the
# coldest state the fit is asked about (the 56 and 60 wt% freezing points lie
# at 228 and 222 K), chosen so that ln a_w stays strictly decreasing in w at
# every temperature the program takes.
T_MIN = {"meg": 226.0, "ethanol": 226.0}

SIGMA_TF = 0.2
SIGMA = {"pemberton": 0.003, "meglobal": 0.010}


def ln_a_ice(t):
    dinv = 1.0 / t - 1.0 / T0
    t2 = (CP_A - CP_B * T0) * math.log(t / T0)
    t3 = (2.0 * CP_A * T0 - CP_B * T0 * T0) * 0.5 * dinv
    t4 = (t - T0) * CP_B / 2.0
    return (-H_FUS * dinv - (t2 + t3 + t4)) / R_CAL


def dln_a_ice_dt(t, h=1e-3):
    return (ln_a_ice(t + h) - ln_a_ice(t - h)) / (2 * h)


def ln_a_ice_mk(t):
    """ln(p_ice/p_liquid) from Murphy and Koop, Q. J. R. Meteorol. Soc. 131
    (2005) 1539-1565, eqs. 7 and 10: an independent ice line that carries the
    measured heat capacity of supercooled water."""
    ln_pi = 9.550426 - 5723.265 / t + 3.53068 * math.log(t) - 0.00728332 * t
    ln_pl = (
        54.842763
        - 6763.22 / t
        - 4.210 * math.log(t)
        + 0.000367 * t
        + math.tanh(0.0415 * (t - 218.8)) * (53.878 - 1331.22 / t - 9.44523 * math.log(t) + 0.014025 * t)
    )
    return ln_pi - ln_pl


def x_agent(agent, w):
    mw = AGENTS[agent][0]
    ng = w / mw
    return ng / (ng + (1.0 - w) / MW_WATER)


# ---- the model -------------------------------------------------------------
def ln_gamma_w(t, x2, c, d):
    return x2 * x2 * sum((c[k] + (d[k] / t if k < len(d) else 0.0)) * x2**k for k in range(len(c)))


def ln_aw(agent, t, w, c, d):
    x2 = x_agent(agent, w)
    return math.log(1.0 - x2) + ln_gamma_w(max(t, T_MIN[agent]), x2, c, d)


def h_w_excess(x2, d):
    """Partial molar excess enthalpy of water, J/mol."""
    return R_J * x2 * x2 * sum(d[k] * x2**k for k in range(len(d)))


def t_freeze(f_lnaw, w):
    """Highest T below T0 at which f_lnaw(T, w) = ln a_ice(T): scanned down
    from T0 in 0.5 K steps to the first change of sign, then refined."""
    if w <= 0.0:
        return T0
    g = lambda t: f_lnaw(t, w) - ln_a_ice(t)
    hi = T0
    while hi > 150.0:
        lo = hi - 0.5
        if g(lo) > 0.0:
            return brentq(g, lo, hi, xtol=1e-10)
        hi = lo
    return math.nan  # no ice point above 150 K


# ---- pure-water vapour pressure: IAPWS (Wagner and Pruss 1993) -------------
def p_sat_water_kpa(t):
    tc, pc = 647.096, 22064.0
    tau = 1.0 - t / tc
    a = (-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502)
    e = (1.0, 1.5, 3.0, 3.5, 4.0, 7.5)
    return pc * math.exp(tc / t * sum(ai * tau**ei for ai, ei in zip(a, e)))


MMHG_KPA = 0.133322368


# ---- data ------------------------------------------------------------------
def rows(name):
    with open(DATA / name) as f:
        return list(csv.DictReader(line for line in f if not line.startswith("#")))


def freezing(agent, wmax=1.0):
    out = []
    for r in rows("freezing_points.csv"):
        w = float(r["w_wt_percent"]) / 100.0
        if r["agent"] == agent and w <= wmax + 1e-9:
            out.append((r["source"], w, float(r["T_freeze_C"]) + 273.15))
    return out


def activity_points(agent):
    """(source, T, w, ln a_w) of the vapour-pressure data that are fitted."""
    out = []
    if agent == "ethanol":
        for r in rows("ethanol_vle_30C.csv"):
            t, x, y, p = (float(r[k]) for k in ("T_K", "x_ethanol", "y_ethanol", "P_kPa"))
            w = x * 46.068 / (x * 46.068 + (1 - x) * MW_WATER)
            if w <= W_MAX[agent] + 1e-9:
                out.append(("pemberton", t, w, math.log((1 - y) * p / p_sat_water_kpa(t))))
    else:
        ant = {float(r["w_wt_percent"]): tuple(float(r[k]) for k in "ABC") for r in rows("meg_vapour_pressure.csv")}
        pw = lambda c, tc: 10 ** (c[0] - c[1] / (tc + c[2]))
        for wp in (50.0, 70.0):
            for tc in (0.0, 10.0, 20.0, 30.0, 40.0):
                out.append(("meglobal", tc + 273.15, wp / 100.0, math.log(pw(ant[wp], tc) / pw(ant[0.0], tc))))
    return out


def yang_points():
    """Ethanol partial pressures at 298.15 K: (T, w, ln a_w), not fitted."""
    out = []
    for r in rows("ethanol_partial_pressures_25C.csv"):
        t, w = float(r["T_K"]), float(r["w_wt_percent"]) / 100.0
        pw = (float(r["P_total_mmHg"]) - float(r["P_ethanol_mmHg"])) * MMHG_KPA
        out.append((t, w, math.log(pw / p_sat_water_kpa(t))))
    return out


# ---- fits ------------------------------------------------------------------
def fit_expansion(agent, nc, nd, use_activity=True):
    """Weighted linear least squares for c (nc terms) and d (nd terms)."""
    a, y, s = [], [], []

    def row(t, w):
        x2 = x_agent(agent, w)
        te = max(t, T_MIN[agent])
        return [x2 ** (2 + k) for k in range(nc)] + [x2 ** (2 + k) / te for k in range(nd)], math.log(1.0 - x2)

    for _, w, tf in freezing(agent, W_MAX[agent]):
        r, lx = row(tf, w)
        a.append(r), y.append(ln_a_ice(tf) - lx), s.append(SIGMA_TF * dln_a_ice_dt(tf))
    if use_activity:
        for src, t, w, la in activity_points(agent):
            r, lx = row(t, w)
            a.append(r), y.append(la - lx), s.append(SIGMA[src])
    a, y, s = np.array(a), np.array(y), np.array(s)
    sol, *_ = np.linalg.lstsq(a / s[:, None], y / s, rcond=None)
    return list(sol[:nc]), list(sol[nc:])


def uniquac_ln_gamma_w(agent, t, x2, p):
    _, r2, q2 = AGENTS[agent]
    r1, q1, z = 0.92, 1.40, 10.0
    x1 = 1.0 - x2
    a12, b12, a21, b21 = p
    tau12 = math.exp(-(a12 + b12 * t) / t)
    tau21 = math.exp(-(a21 + b21 * t) / t)
    phi1 = x1 * r1 / (x1 * r1 + x2 * r2)
    th1 = x1 * q1 / (x1 * q1 + x2 * q2)
    th2 = 1.0 - th1
    l1 = z / 2 * (r1 - q1) - (r1 - 1.0)
    l2 = z / 2 * (r2 - q2) - (r2 - 1.0)
    comb = math.log(phi1 / x1) + z / 2 * q1 * math.log(th1 / phi1) + l1 - phi1 / x1 * (x1 * l1 + x2 * l2)
    res = q1 * (1.0 - math.log(th1 + th2 * tau21) - th1 / (th1 + th2 * tau21) - th2 * tau12 / (th1 * tau12 + th2))
    return comb + res


def fit_uniquac(agent, start):
    def res(p):
        out = []
        for _, w, tf in freezing(agent, W_MAX[agent]):
            x2 = x_agent(agent, w)
            la = math.log(1 - x2) + uniquac_ln_gamma_w(agent, tf, x2, p)
            out.append((la - ln_a_ice(tf)) / (SIGMA_TF * dln_a_ice_dt(tf)))
        for src, t, w, la in activity_points(agent):
            x2 = x_agent(agent, w)
            out.append((math.log(1 - x2) + uniquac_ln_gamma_w(agent, t, x2, p) - la) / SIGMA[src])
        return np.array(out)

    sol = least_squares(res, start, x_scale=[100.0, 1.0, 100.0, 1.0])
    return sol.x, res(sol.x)


# Starting values of the UNIQUAC comparison: the best of a grid of starts
# over a0 in {-800, -300, 0, 300, 800} K and b in {-2, 0, 2} (run once).
UNIQUAC_START = {"meg": (-188.7, 1.86, -114.6, -0.63), "ethanol": (-170.2, 1.59, -53.3, -0.68)}


# ---- the seed's methanol models ----------------------------------------------
SEED_R = (1.56, 1.4311)
SEED_Q = (1.0, 1.71)
SEED_A = ((0.0, 440.0), (-224.0, 0.0))
SEED_B = ((0.0, -0.3806), (-0.2685, 0.0))


def seed_ln_aw_meoh(t, w):
    z = 10.0
    xm = 18.02 * w / (32.039 - 14.0237 * w)
    x = (1.0 - xm, xm)
    r, q = SEED_R, SEED_Q
    l = [z / 2 * (r[i] - q[i]) - (r[i] - 1.0) for i in range(2)]
    sq = sum(x[i] * q[i] for i in range(2))
    sr = sum(x[i] * r[i] for i in range(2))
    th = [x[i] * q[i] / sq for i in range(2)]
    ph = [x[i] * r[i] / sr for i in range(2)]
    tau = [[math.exp(-(SEED_A[i][j] + SEED_B[i][j] * t) / t) for j in range(2)] for i in range(2)]
    r1 = sum(th[u] * tau[u][0] for u in range(2))
    r2 = sum(th[u] * tau[0][u] / sum(th[v] * tau[v][u] for v in range(2)) for u in range(2))
    sl = sum(x[u] * l[u] for u in range(2))
    lnc = math.log(ph[0] / x[0]) + z / 2 * q[0] * math.log(th[0] / ph[0]) + l[0] - ph[0] / x[0] * sl
    lnr = q[0] * (1.0 - math.log(r1) - r2)
    return math.log(x[0]) + lnc + lnr


def seed_tfmeoh(w):
    return 273.14 - w * (54.25 + w * (119.96 + w * (150.67 * w - 96.18)))


# ---- report ----------------------------------------------------------------
def round_sig(v, n=6):
    return float(f"{v:.{n}g}")


def rms_expansion(agent, c, d):
    r = [(ln_aw(agent, tf, w, c, d) - ln_a_ice(tf)) / (SIGMA_TF * dln_a_ice_dt(tf)) for _, w, tf in freezing(agent, W_MAX[agent])]
    r += [(ln_aw(agent, t, w, c, d) - la) / SIGMA[src] for src, t, w, la in activity_points(agent)]
    return math.sqrt(np.mean(np.square(r)))


def monotone(agent, c, d):
    """ln a_w strictly decreasing in w on [0, wmax], 140-330 K (the
    temperatures the program takes)."""
    for t in np.linspace(140.0, 330.0, 39):
        la = [ln_aw(agent, t, w, c, d) for w in np.linspace(0.0, W_MAX[agent], 1401)]
        if not all(b < a for a, b in zip(la, la[1:])):
            return False
    return True


def main():
    out = []
    for agent in ("meg", "ethanol"):
        nc, nd = TERMS[agent]
        c, d = fit_expansion(agent, nc, nd)
        c = [round_sig(v) for v in c]
        d = [round_sig(v) for v in d]
        lnaw = lambda t, w: ln_aw(agent, t, w, c, d)
        out.append(f"### {agent}")
        out.append("")
        out.append(f"c = {c}")
        out.append(f"d = {d} K")
        out.append(f"rms {rms_expansion(agent, c, d):.1f} standard deviations over the fitted data")
        out.append(f"ln a_w strictly decreasing in w up to {W_MAX[agent]}, 140-330 K: {monotone(agent, c, d)}")
        out.append("")
        out.append("| source | w, wt% | T_f measured, °C | T_f model, °C | model − measured, K |")
        out.append("|---|---:|---:|---:|---:|")
        worst = 0.0
        for src, w, tf in freezing(agent, W_MAX[agent]):
            tm = t_freeze(lnaw, w)
            worst = max(worst, abs(tm - tf))
            out.append(f"| {src} | {w * 100:g} | {tf - 273.15:.2f} | {tm - 273.15:.2f} | {tm - tf:+.2f} |")
        out.append("")
        out.append(f"largest freezing-point residual: {worst:.2f} K")
        out.append("")
        out.append("| source | T, K | w, wt% | ln a_w measured | ln a_w model | model − measured |")
        out.append("|---|---:|---:|---:|---:|---:|")
        worst = 0.0
        for src, t, w, la in activity_points(agent):
            lm = lnaw(t, w)
            worst = max(worst, abs(lm - la))
            out.append(f"| {src} | {t:.2f} | {w * 100:.2f} | {la:.4f} | {lm:.4f} | {lm - la:+.4f} |")
        out.append("")
        out.append(f"largest ln a_w residual: {worst:.4f}")
        out.append("")
        if agent == "ethanol":
            out.append("Not fitted: ethanol partial pressures at 298.15 K (Yang et al.)")
            out.append("")
            out.append("| T, K | w, wt% | ln a_w measured | ln a_w model | model − measured |")
            out.append("|---:|---:|---:|---:|---:|")
            for t, w, la in yang_points():
                if w <= W_MAX[agent] + 1e-9:
                    lm = lnaw(t, w)
                    out.append(f"| {t:.2f} | {w * 100:g} | {la:.4f} | {lm:.4f} | {lm - la:+.4f} |")
            out.append("")
        # The same expansion held constant in T, fitted to the freezing points alone.
        cc, _ = fit_expansion(agent, nc, 0, use_activity=False)
        out.append(f"held constant in T, freezing points alone: c = {[round_sig(v, 4) for v in cc]}")
        out.append("")
        out.append("| w, wt% | T, K | gamma_w | gamma_w, constant-T fit | H_w^E, J/mol |")
        out.append("|---:|---:|---:|---:|---:|")
        for w in (0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7):
            if w > W_MAX[agent] + 1e-9:
                continue
            x2 = x_agent(agent, w)
            for t in (260.0, 280.0, 295.0):
                g1 = math.exp(ln_gamma_w(max(t, T_MIN[agent]), x2, c, d))
                g2 = math.exp(ln_gamma_w(t, x2, cc, []))
                out.append(f"| {w * 100:g} | {t:g} | {g1:.4f} | {g2:.4f} | {h_w_excess(x2, d):.0f} |")
        out.append("")
        pu, ru = fit_uniquac(agent, UNIQUAC_START[agent])
        out.append(
            f"UNIQUAC comparison (a12, b12, a21, b21) = {[round_sig(v, 5) for v in pu]}: "
            f"rms {math.sqrt(np.mean(ru ** 2)):.1f} standard deviations, largest {np.max(np.abs(ru)):.1f}"
        )
        out.append("")
        print(f"{agent}: c = {c}, d = {d}", file=sys.stderr)

    out.append("### methanol: the seed's models against the methanol data")
    out.append("")
    out.append("| source | w, wt% | T_f measured, °C | UNIQUAC of the methanol module, °C | Δ, K | freezing polynomial, °C | Δ, K |")
    out.append("|---|---:|---:|---:|---:|---:|---:|")
    for src, w, tf in freezing("methanol"):
        tu = t_freeze(seed_ln_aw_meoh, w)
        tp = seed_tfmeoh(w)
        su = "no ice point" if math.isnan(tu) else f"{tu - 273.15:.2f}"
        du = "" if math.isnan(tu) else f"{tu - tf:+.2f}"
        out.append(f"| {src} | {w * 100:g} | {tf - 273.15:.2f} | {su} | {du} | {tp - 273.15:.2f} | {tp - tf:+.2f} |")
    out.append("")
    out.append("### ice line")
    out.append("")
    out.append("| T, K | ln a_ice (hydrate-model constants) | ln a_ice (Murphy and Koop 2005) |")
    out.append("|---:|---:|---:|")
    for t in (273.15, 263.15, 253.15, 243.15, 233.15, 223.15):
        out.append(f"| {t:.2f} | {ln_a_ice(t):.4f} | {ln_a_ice_mk(t):.4f} |")
    print("\n".join(out))


if __name__ == "__main__":
    main()
