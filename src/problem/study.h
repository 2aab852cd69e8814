// Hydrate studies on the calculation library: the hydrate pressure at one
// temperature exactly as the interactive prediction makes it, the formation
// temperature at a pressure (an inverse search on that pressure), and the
// least dose of an organic inhibitor (methanol, MEG or ethanol) that keeps
// an operating point out of the hydrate region. Units: K and atm.
#pragma once

#include <ostream>

#include "data/constants.h"
#include "data/state.h"
#include "problem/codes.h"
#include "problem/feed.h"
#include "problem/inhibitor.h"
#include "problem/phase.h"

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
  float icePointK = kTicePure;  // ice point of the water phase, K
};

// Loads feed and inhibitor into m.fresh (loadProblem) and computes the ice
// point. The library's fixed failure messages go to msg. Returns the
// property loader's flag (0 good).
int loadModel(Model& m, const Feed& feed, const InhibitorInput& inh, std::ostream& msg);

// ---------------------------------------------------------------------------
// One temperature.

// Whether the prediction left in st by hydpred converged: the search of the
// reported structure ended at its tolerance, on a finite pressure above 0.
bool predictionConverged(const State& st);

struct Point {
  float temperatureK = 0.0f;                 // K
  float pressureAtm = 0.0f;                  // hydrate pressure of the reported structure, atm
  Structure structure = Structure::none;     // the structure reported
  bool converged = false;                    // the reported structure converged
  FluidPhases fluids = FluidPhases::liquid;  // fluid phases shown after the last solver call (shownPhases)
  bool splitMissed = false;                  // the flash took a fluid that splits as one phase (shownPhases)
  bool ice = false;                          // the water phase is ice (T below its freezing temperature)
  int ncapped = 0;       // Langmuir constants of the reported structure's cages that were capped
  int ncappedAll = 0;    // the same over the cages of structures I and II
  bool atLimit = false;  // a structure's search stopped at its evaluation limit (the
                         // reported pressure may then not be the lower of the two)
};

// Whether two points lie on the same branch of the hydrate curve: both
// failed, or both converged with the same reported structure, the same
// water phase (ice or liquid) and the same number of capped Langmuir
// constants. Within a branch the hydrate pressure rises with temperature;
// between branches it can jump either way (down where the water phase turns
// from ice to an inhibited liquid, up where a Langmuir constant is capped).
bool sameBranch(const Point& a, const Point& b);

// Whether a hydrate point of a one-component feed lies at or above the upper
// quadruple point of its former, where the former is liquid: at or above
// the temperature the component table gives for it (ethane, propane,
// i-butane, hydrogen sulfide, carbon dioxide; the flash takes the former as
// liquid there at every pressure), or below it where the hydrate needs more
// than the former's vapour pressure (the flash's liquid above it): a
// converged point with the liquid, or a failed one at whose temperature the
// hydrate is not yet stable with the vapour at its vapour pressure (one
// more evaluation). Above it the hydrate is in equilibrium with the liquid
// former at steeply rising pressure, where the model may find none. False
// for a point outside the data range (not computed).
bool pastQuadruplePoint(Model& m, const Point& p);

// Hydrate pressure at tempk (K): the structures the feed calls for, the
// lower converged pressure reported. Its fluid phases are those the result
// screen shows (shownPhase).
Point hydratePoint(Model& m, float tempk);

// ---------------------------------------------------------------------------
// Formation temperature at a pressure.

// Cap on the hydrate-pressure evaluations of one formation-temperature
// search (a descent through 190 K with every branch change resolved stays
// far below it).
constexpr int kMaxFormationEvals = 600;

struct Formation {
  FormationStatus status = FormationStatus::noConvergence;
  Point point;          // found: the point reported; belowRange: the lowest
                        // converged point (hydrate pressure still above P);
                        // aboveRange: the point at 330 K; noConvergence: the
                        // highest converged point below the failure, or the
                        // failed point when none converged; searchLimit: the last
                        // point evaluated
  float tlo = 0.0f;     // found: the final bracket of the crossing, K;
  float thi = 0.0f;     // noConvergence: converged at tlo, failed at thi
  bool atStep = false;  // found: the hydrate pressure steps across P between
                        // tlo and thi (a change of branch), rather than
                        // passing through it
  int evaluations = 0;  // hydrate-pressure evaluations made
};

// Formation temperature (K) at patm (atm): the highest temperature in
// 140-330 K at which the hydrate pressure is at or below patm; hydrates
// form at and below it. The curve need not be monotone: with an inhibitor
// it steps down where the water phase turns from ice to liquid, so that
// just above the depressed ice point the hydrate pressure lies below that
// at the end of the ice branch; capped Langmuir constants make it step up.
//
// A descent from 330 K (10 K, then steps guessed by extrapolating ln peq
// linearly in T) evaluates the curve. Between two consecutive points of the
// same branch (sameBranch) the hydrate pressure rises with temperature, so
// the interval holds a crossing only when its lower end lies at or below P;
// between points of different branches the interval is bisected until each
// part lies on one branch or is narrower than kTtolK, and the parts are
// examined from the top down. The first part from the top that reaches P
// holds the answer: Brent's method (bisection, secant, inverse quadratic
// interpolation) narrows a crossing within a branch below kTtolK; at a jump
// the answer is the upper end of the lower branch.
//
// Guarantee: the answer is the highest crossing, to kTtolK, provided the
// hydrate pressure of each structure rises with temperature on each branch.
// Changes of water phase and of the number of capped constants happen once
// each in temperature, so the descent finds every one of them whatever its
// step; a change of reported structure or a failed stretch that begins and
// ends between two descent points is not resolved, which cannot hide a
// crossing while both structures rise with temperature. A temperature at
// which the solver fails inside a Brent bracket is nudged by a few
// thousandths of a kelvin; where it keeps failing, or where a failed
// stretch borders the crossing, the search reports noConvergence.
Formation formationTemperature(Model& m, float patm);

// The formation temperature seen together with an operating point p known
// to lie in the hydrate region (converged, hydrate pressure at or below
// patm): the highest crossing is at least p's temperature, which can lie
// above the search's answer by less than kTtolK. A search that found no
// crossing above 140 K then has one at p.
void includeHydratePoint(Formation& f, const Point& p, float patm);

// ---------------------------------------------------------------------------
// Operating points beyond the data range.

// Whether an operating point above the data range (hotter than 330 K) at
// patm (atm) lies outside the hydrate region. The hydrate pressure rises
// with temperature: outside when the hydrate pressure at 330 K (one
// evaluation) lies above patm, and where that search does not converge,
// at pressures up to the measured range (74.291 MPa, where methane hydrate
// needs 302.1 K): no natural-gas hydrate is stable above 330 K there.
bool outsideAboveDataRange(Model& m, float patm);

// ---------------------------------------------------------------------------
// Dose of an organic inhibitor.

// Doses in tenths of a wt%, up to the limit of agent a's model (methanol
// 500, MEG 700, ethanol 600).
int doseMaxTenths(Agent a);

struct Dose {
  DoseStatus status = DoseStatus::noConvergence;
  int tenths = 0;  // found: least dose in tenths of a wt%; other: dose concerned
  Point point;     // hydrate point at that dose (or without the agent)
  Point below;     // found: hydrate point 0.1 wt% lower (at 0.1 wt%: without the agent)
  int evaluations = 0;
};

// Doses of agent a in order of the amount they call for: none needed 0, a
// dose found its tenths of a wt%, not enough the agent's limit in tenths + 1
// (more than the model's limit); -1 when the dose is unknown (no
// convergence, beyond the data range).
int doseRank(Agent a, const Dose& d);

// Least dose of the model's agent (m.inh.agent; on a 0.1 wt% grid, 0.1 wt%
// to its model's limit) at which the hydrate pressure at tempk (K) reaches
// patm (atm), so that the point lies outside the hydrate region, with the
// salt of the model (its organic agent is replaced). Bisection on the grid:
// the hydrate pressure grows with the dose. An operating temperature outside
// the data range is not computed: above it, none is needed where
// outsideAboveDataRange holds; else (and below the range) beyondDataRange.
// point.temperatureK is tempk then, point not converged.
Dose inhibitorDose(Model& m, float tempk, float patm);
// Hydrate pressure at tempk (K) with weight fraction w of the model's agent
// in place of the model's organic agent.
Point hydratePointWithDose(Model& m, float tempk, float w);
// Hydrate pressure at tempk (K) with the model's organic agent but no salt.
Point hydratePointWithoutSalt(Model& m, float tempk);
// The least dose with the model's brine left out.
Dose doseWithoutSalt(Model& m, float tempk, float patm);
// Weight fraction of a dose of agent a in tenths of a wt%, rounded as the
// interactive entry rounds the typed percentage.
float doseFraction(Agent a, int tenths);
// Ice point (K) of the water phase with a dose of tenths tenths of a wt% of
// the model's agent in place of the model's organic agent, and the model's
// salt: the phases of the dose's hydrate points are named against it. Uses
// m.work.
float doseIcePoint(Model& m, int tenths);

}  // namespace meldon
