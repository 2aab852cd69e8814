// Hydrate studies on the calculation library: the hydrate pressure at one
// temperature exactly as the interactive prediction makes it, the formation
// temperature at a pressure (an inverse search on that pressure), and the
// least methanol dose that keeps an operating point out of the hydrate
// region. Units: K and atm.
#pragma once

#include <ostream>

#include "data/constants.h"
#include "data/state.h"
#include "problem/feed.h"
#include "problem/inhibitor.h"

namespace meldon {

// Tolerance of the formation-temperature search, K.
constexpr float kTtolK = 0.01f;

// A loaded problem. The solver keeps a little history from call to call
// (the flash's previous liquid fraction and residual, the count of replaced
// compressibility roots), so every evaluation starts from a copy of
// `fresh`, the state just after loading: each temperature is computed as a
// new interactive run computes it, whatever was computed before.
struct Model {
  State fresh;  // feed and inhibitor loaded, nothing computed
  State work;   // the state of the last evaluation (phase results etc.)
  InhibitorInput inh;
  float tice = kTicePure;  // ice point of the water phase, K
};

// Loads feed and inhibitor into m.fresh (loadProblem) and computes the ice
// point. The library's fixed failure messages go to msg. Returns the
// property loader's flag (0 good).
int loadModel(Model& m, const FeedInput& feed, const InhibitorInput& inh, std::ostream& msg);

// ---------------------------------------------------------------------------
// One temperature.

struct Point {
  float tempk = 0.0f;      // K
  float peq = 0.0f;        // hydrate pressure of the reported structure, atm
  int istruc = 0;          // 1 structure I, 2 structure II
  bool converged = false;  // the reported structure converged
  int iphase = 0;          // fluid phases after the last solver call
};

// Hydrate pressure at tempk (K): the structures the feed calls for, the
// lower converged pressure reported. A single-component methane or decane
// feed counts as vapour, as on the result screen.
Point hydratePoint(Model& m, float tempk);

// ---------------------------------------------------------------------------
// Formation temperature at a pressure.

enum class Search { found, belowRange, aboveRange, noConvergence };

struct Formation {
  Search status = Search::noConvergence;
  Point at;          // found: the point reported; belowRange: the lowest
                     // converged point (hydrate pressure still >= P);
                     // aboveRange: the point at 330 K; noConvergence: the
                     // highest converged point below the failure, or the
                     // failed point when none converged
  float tlo = 0.0f;  // found: the final bracket of the root, K;
  float thi = 0.0f;  // noConvergence: converged at tlo, failed at thi
  int nEval = 0;     // hydrate-pressure evaluations made
};

// Formation temperature (K) at patm (atm): the highest temperature in
// 140-330 K at which the hydrate pressure equals patm; hydrates form below
// it. A descent from 330 K (10 K, then steps guessed by extrapolating
// ln peq linearly in T) brackets the highest crossing; Brent's method
// (bisection, secant, inverse quadratic interpolation) narrows the bracket
// below kTtolK. A temperature at which the solver fails is nudged by a few
// thousandths of a kelvin; where it keeps failing the search reports it.
Formation formationTemperature(Model& m, float patm);

// ---------------------------------------------------------------------------
// Methanol dose.

// Doses in tenths of a wt%: the search starts at 2 wt% because the methanol
// solubility correlation misbehaves for leaner solutions, and ends at the
// 50 wt% limit of the methanol model.
constexpr int kDoseMinTenths = 20;
constexpr int kDoseMaxTenths = 500;

enum class DoseStatus { noneNeeded, belowMinimum, found, notEnough, noConvergence };

struct Dose {
  DoseStatus status = DoseStatus::noConvergence;
  int tenths = 0;  // found: least dose in tenths of a wt%; other: dose concerned
  Point at;        // hydrate point at that dose (or without methanol)
  Point below;     // found: hydrate point 0.1 wt% lower
  int nEval = 0;
};

// Least methanol dose (on a 0.1 wt% grid, 2 to 50 wt%) at which the hydrate
// pressure at tempk (K) reaches patm (atm), so that the point lies outside
// the hydrate region, with the salt of the model (its methanol is replaced).
// Bisection on the grid: the hydrate pressure grows with the dose.
Dose methanolDose(Model& m, float tempk, float patm);
// Hydrate pressure at tempk (K) with methanol weight fraction wmeoh in
// place of the model's.
Point hydratePointWithMethanol(Model& m, float tempk, float wmeoh);
// Methanol weight fraction of a dose in tenths of a wt%, rounded as the
// interactive entry rounds the typed percentage.
float doseFraction(int tenths);

}  // namespace meldon
