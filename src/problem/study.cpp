#include "problem/study.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "data/tables.h"
#include "fluid/flash.h"
#include "hydrate/langmuir.h"
#include "hydrate/predict.h"
#include "hydrate/solver.h"
#include "problem/limits.h"
#include "problem/notes.h"
#include "problem/phase.h"
#include "problem/problem.h"

namespace meldon {

namespace {

// The last cage slot of structures I and II (those of structure II follow
// those of structure I).
constexpr int kLastSlotIandII = kHydStructure[1].slot[kHydStructure[1].nslot - 1];
static_assert(kHydStructure[0].slot[kHydStructure[0].nslot - 1] < kLastSlotIandII);

}  // namespace

int loadModel(Model& m, const Feed& feed, const InhibitorInput& inh, std::ostream& msg) {
  m.fresh = State{};
  m.fresh.scr.os = &msg;
  m.inh = inh;
  const int ierr = loadProblem(m.fresh, feed, inh);
  // The studies solve structures I and II only: the Langmuir constants of
  // the cages of structure H are not needed.
  m.fresh.hyd.slotmax = kLastSlotIandII;
  m.work = m.fresh;
  m.icePointK = icePoint(m.work, kindOf(inh));
  return ierr;
}

namespace {

// Capped Langmuir constants in the cages of structure s.
int cappedIn(const State& st, int s) {
  const HydStructure& hs = kHydStructure[s - 1];
  int n = 0;
  for (int i = 0; i < hs.nslot; ++i) n += st.hyd.ncap(hs.slot[i]);
  return n;
}

// What an evaluation changes in the model's inhibitors.
struct Change {
  bool organic = false;  // replace the organic agent by weight fraction w of the model's agent
  float w = 0.0f;
  bool noSalt = false;  // leave the brine out
};

// Starts an evaluation from the fresh state, with the terms that depend on
// the temperature and the loaded constants alone (the equation of state's
// aij and the flash's factors, the Langmuir constants) kept from the last
// evaluation: they are used again only at the same temperature and feed,
// where they are what computing them anew gives.
void restart(Model& m) {
  const FluidWork fluid = m.work.fluid;
  const HydrateWork hyd = m.work.hyd;
  m.work = m.fresh;
  State& st = m.work;
  st.fluid.aij = fluid.aij;
  st.fluid.terms = fluid.terms;
  st.hyd.clang = hyd.clang;
  st.hyd.lterms = hyd.lterms;
  st.hyd.ncap = hyd.ncap;
}

Point evaluate(Model& m, float tempk, const Change& c) {
  restart(m);
  State& st = m.work;
  if (c.organic) (m.inh.agent == Agent::methanol ? st.inh.wmeoh : st.inh.worg) = c.w;
  if (c.noSalt) st.inh.wsalt = 0.0f;
  st.pred.tempk = tempk;
  hydpred(st);
  Point p;
  p.temperatureK = tempk;
  p.structure = structureOf(st.pred.istruc);
  p.pressureAtm = st.pred.peq(st.pred.istruc);
  p.converged = predictionConverged(st);
  const ShownPhases shown = shownPhases(st, tempk);
  p.fluids = shown.fluids;
  p.splitMissed = shown.resplit;
  p.ice = tempk < st.phase.tfrz;
  p.ncapped = cappedIn(st, st.pred.istruc);
  p.ncappedAll = cappedIn(st, 1) + cappedIn(st, 2);
  p.atLimit = st.hyd.atlimit(1) != 0 || st.hyd.atlimit(2) != 0;
  return p;
}

}  // namespace

bool predictionConverged(const State& st) {
  const float peq = st.pred.peq(st.pred.istruc);
  return st.pred.noconv(st.pred.istruc) == 0 && std::isfinite(peq) && peq > 0.0f;
}

bool sameBranch(const Point& a, const Point& b) {
  if (a.converged != b.converged) return false;
  if (!a.converged) return true;
  return a.structure == b.structure && a.ice == b.ice && a.ncappedAll == b.ncappedAll;
}

Point hydratePoint(Model& m, float tempk) {
  return evaluate(m, tempk, Change{});
}

namespace {

// The upper quadruple-point temperature (K) of substance code as the
// component table gives it, when it lies in the data range; 0 otherwise
// (methane and nitrogen have none there, n-butane none above 140 K).
float upperQuadruplePoint(int code) {
  if (code < 1 || code > kNumSubstances) return 0.0f;
  const SubstanceRow& row = kSubstances[code - 1];
  return row.hastmd && inDataRange(row.tmd) ? row.tmd : 0.0f;
}

}  // namespace

bool pastQuadruplePoint(Model& m, const Point& p) {
  if (m.fresh.feed.ncomp != 1 || !inDataRange(p.temperatureK)) return false;
  const float tmd = upperQuadruplePoint(m.fresh.feed.icode(1));
  if (!(tmd > 0.0f)) return false;
  if (!(p.temperatureK < tmd)) return true;
  // Below it the flash takes the former as liquid above its vapour pressure.
  if (p.converged) return p.fluids == FluidPhases::liquid;
  // A failed search: whether the hydrate, with the vapour at its vapour
  // pressure, is not yet stable there (the residual dmu_L - dmu_H > 0), so
  // that any equilibrium needs the liquid.
  restart(m);
  State& st = m.work;
  if (p.structure == Structure::none) return false;
  const int s = structureNumber(p.structure);
  CompVec psat;
  pvap(st, 1, p.temperatureK, psat);
  langmc(st, p.temperatureK, hydng(st, s));
  const HydResidual r = hydres(st, p.temperatureK, psat(1), 1, st.feed.zfeed, s);
  return r.noform == 0 && r.dmul - r.dmuh > 0.0f;
}

bool outsideAboveDataRange(Model& m, float patm) {
  const Point edge = hydratePoint(m, kTdataMax);
  if (edge.converged) return edge.pressureAtm > patm;
  return patm <= measuredPmaxAtm();
}

Point hydratePointWithDose(Model& m, float tempk, float w) {
  return evaluate(m, tempk, Change{true, w, false});
}

Point hydratePointWithoutSalt(Model& m, float tempk) {
  return evaluate(m, tempk, Change{false, 0.0f, true});
}

namespace {

// Descent steps of the formation-temperature search, K: the first step
// down from 330 K, and the bounds on the steps guessed by extrapolation.
constexpr float kDescentStep = 10.0f;
constexpr float kDescentMax = 40.0f;
constexpr float kDescentMin = 1.0f;
// The guess aims this far below the extrapolated crossing, K, so that the
// point usually lands just below it and closes a narrow bracket.
constexpr float kDescentUndershoot = 0.5f;
// Nudges tried around a temperature at which the solver fails, K.
constexpr float kNudge = 0.003f;
// Cap on the evaluations of the refinement.
constexpr int kMaxRefine = 100;

// Hydrate point at t or, when the solver fails there, at one of four
// temperatures a few thousandths of a kelvin away inside (lo, hi).
Point pointNear(Model& m, float t, float lo, float hi, int& evaluations) {
  Point p = hydratePoint(m, t);
  ++evaluations;
  for (int k = 1; k <= 4 && !p.converged; ++k) {
    const float tk = t + (k % 2 == 1 ? 1.0f : -1.0f) * static_cast<float>((k + 1) / 2) * kNudge;
    if (tk <= lo || tk >= hi) continue;
    p = hydratePoint(m, tk);
    ++evaluations;
  }
  return p;
}

// Brent's zeroin on [lo, hi] for r(T) = ln peq(T) - ln P, with r(lo) < 0 <=
// r(hi): bisection, secant and inverse quadratic interpolation. b is the
// best estimate and c the other end of the bracket. Stopping test: half
// the bracket below tol1 (or r(b) = 0), which with kTol leaves a bracket
// narrower than kTtolK; cap kMaxRefine evaluations.
Formation refine(Model& m, float lnp, Point lo, Point hi, Formation res) {
  constexpr float kTol = 0.98f * kTtolK;
  constexpr float kEps = std::numeric_limits<float>::epsilon();
  const auto residual = [&](const Point& p) { return std::log(p.pressureAtm) - lnp; };
  Point pa = lo;
  Point pb = hi;
  float a = lo.temperatureK;
  float b = hi.temperatureK;
  float fa = residual(pa);
  float fb = residual(pb);
  float c = a;
  float fc = fa;
  Point pc = pa;
  float d = b - a;
  float e = d;
  for (int it = 0; it <= kMaxRefine; ++it) {
    if ((fb > 0.0f && fc > 0.0f) || (fb < 0.0f && fc < 0.0f)) {
      c = a;
      fc = fa;
      pc = pa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
      pa = pb;
      pb = pc;
      pc = pa;
    }
    const float tol1 = 2.0f * kEps * std::fabs(b) + 0.5f * kTol;
    const float xm = 0.5f * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0.0f) {
      res.status = FormationStatus::found;
      res.point = pb;
      res.tlo = fb == 0.0f ? b : std::min(b, c);
      res.thi = fb == 0.0f ? b : std::max(b, c);
      return res;
    }
    if (it == kMaxRefine) break;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const float s = fb / fa;
      float p;
      float q;
      if (a == c) {
        p = 2.0f * xm * s;
        q = 1.0f - s;
      } else {
        const float qq = fa / fc;
        const float r = fb / fc;
        p = s * (2.0f * xm * qq * (qq - r) - (b - a) * (r - 1.0f));
        q = (qq - 1.0f) * (r - 1.0f) * (s - 1.0f);
      }
      if (p > 0.0f) {
        q = -q;
      } else {
        p = -p;
      }
      if (2.0f * p < std::min(3.0f * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    pa = pb;
    const float next = std::fabs(d) > tol1 ? b + d : b + std::copysign(tol1, xm);
    pb = pointNear(m, next, std::min(b, c), std::max(b, c), res.evaluations);
    if (!pb.converged) {
      res.status = FormationStatus::noConvergence;
      res.point = pb;
      return res;
    }
    b = pb.temperatureK;
    fb = residual(pb);
  }
  res.status = FormationStatus::noConvergence;
  res.point = pb;
  return res;
}

}  // namespace

namespace {

// Whether hydrate forms at a point: converged, hydrate pressure at or below P.
bool forms(const Point& p, float patm) {
  return p.converged && p.pressureAtm <= patm;
}

// The examination of one interval of the descent.
enum class Part { none, crossing, stop };

// Looks for the highest crossing in [lo, hi] (lo.temperatureK < hi.temperatureK), hi
// known to lie outside the hydrate region (failed, or hydrate pressure above
// P). Returns crossing or stop with res filled, or none: then lo too lies
// outside the hydrate region, and nothing in [lo, hi] reaches P.
Part examine(Model& m, float patm, const Point& lo, const Point& hi, Formation& res) {
  if (sameBranch(lo, hi)) {
    // One branch: the hydrate pressure rises with T, so only a lower end
    // at or below P makes a crossing.
    if (!forms(lo, patm)) return Part::none;
    res = refine(m, std::log(patm), lo, hi, res);
    return res.status == FormationStatus::found ? Part::crossing : Part::stop;
  }
  if (hi.temperatureK - lo.temperatureK <= kTtolK) {
    // A change of branch narrower than the tolerance.
    if (!forms(lo, patm)) return Part::none;
    res.point = lo;
    res.tlo = lo.temperatureK;
    res.thi = hi.temperatureK;
    if (hi.converged) {
      res.status = FormationStatus::found;
      res.atStep = true;
      return Part::crossing;
    }
    // Hydrate forms at lo, and the solver fails just above it.
    res.status = FormationStatus::noConvergence;
    return Part::stop;
  }
  if (res.evaluations >= kMaxFormationEvals) {
    res.status = FormationStatus::searchLimit;
    res.point = lo;
    return Part::stop;
  }
  const Point mid = hydratePoint(m, 0.5f * (lo.temperatureK + hi.temperatureK));
  ++res.evaluations;
  const Part upper = examine(m, patm, mid, hi, res);
  if (upper != Part::none) return upper;
  return examine(m, patm, lo, mid, res);
}

}  // namespace

Formation formationTemperature(Model& m, float patm) {
  Formation res;
  const float lnp = std::log(patm);

  // Descent from 330 K. Two converged points above P of one branch give
  // the next guess by linear extrapolation of ln peq in T.
  Point upper;   // lowest converged point so far with peq above P
  Point upper2;  // the one before it
  int nUpper = 0;
  Point prev;  // previous evaluation of the descent
  bool havePrev = false;
  float t = kTdataMax;
  for (;;) {
    const Point p = hydratePoint(m, t);
    ++res.evaluations;
    if (!havePrev && forms(p, patm)) {
      res.status = FormationStatus::aboveRange;  // P is reached even at 330 K
      res.point = p;
      return res;
    }
    if (havePrev) {
      const Part part = examine(m, patm, p, prev, res);
      if (part != Part::none) return res;
      if (res.evaluations >= kMaxFormationEvals) {
        res.status = FormationStatus::searchLimit;
        res.point = p;
        return res;
      }
    }
    if (p.converged) {
      if (nUpper > 0 && !sameBranch(p, upper)) nUpper = 0;
      upper2 = upper;
      upper = p;
      ++nUpper;
    }
    prev = p;
    havePrev = true;
    if (t <= kTdataMin) break;

    float next = t - kDescentStep;
    if (p.converged && nUpper >= 2) {
      const float slope = (std::log(upper2.pressureAtm) - std::log(upper.pressureAtm)) /
                          (upper2.temperatureK - upper.temperatureK);
      if (slope > 0.0f) {
        const float guess =
            upper.temperatureK + (lnp - std::log(upper.pressureAtm)) / slope - kDescentUndershoot;
        next = std::clamp(guess, t - kDescentMax, t - kDescentMin);
      }
    }
    t = std::max(next, kTdataMin);
  }

  // Down to 140 K without reaching P.
  if (upper.converged) {
    res.status = FormationStatus::belowRange;  // hydrates form only colder
    res.point = upper;
    return res;
  }
  res.status = FormationStatus::noConvergence;
  res.point = prev;
  return res;
}

void includeHydratePoint(Formation& f, const Point& p, float patm) {
  if (!forms(p, patm)) return;
  if (f.status == FormationStatus::found && p.temperatureK <= f.point.temperatureK) return;
  if (f.status != FormationStatus::found && f.status != FormationStatus::belowRange) return;
  f.status = FormationStatus::found;
  f.point = p;
  f.tlo = p.temperatureK;
  f.thi = std::max(f.thi, p.temperatureK);
}

int doseMaxTenths(Agent a) {
  return static_cast<int>(std::lround(10.0f * agentMaxPct(a)));
}

int doseRank(Agent a, const Dose& d) {
  switch (d.status) {
    case DoseStatus::noneNeeded:
      return 0;
    case DoseStatus::found:
      return d.tenths;
    case DoseStatus::notEnough:
      return doseMaxTenths(a) + 1;
    case DoseStatus::noConvergence:
    case DoseStatus::beyondDataRange:
      return -1;
  }
  return -1;
}

float doseFraction(Agent a, int tenths) {
  // The percentage a user would type (tenths/10, rounded once to the nearest
  // float, as reading "12.3" gives), then divided by 100 as the entry does.
  return agentFraction(a, static_cast<float>(tenths) / 10.0f);
}

Dose inhibitorDose(Model& m, float tempk, float patm) {
  Dose res;
  if (!inDataRange(tempk)) {
    // Not computed: a hot point where no hydrate is stable, else no answer.
    res.point.temperatureK = tempk;
    const bool outside = tempk > kTdataMax && outsideAboveDataRange(m, patm);
    res.status = outside ? DoseStatus::noneNeeded : DoseStatus::beyondDataRange;
    res.evaluations = tempk > kTdataMax ? 1 : 0;
    return res;
  }
  // Outside the hydrate region: the hydrate pressure at T reaches P.
  const auto enough = [&](const Point& p) { return p.pressureAtm >= patm; };

  // Evaluates one dose into p; true when the search ends there: at a point
  // that did not converge, or on the side endsIf names (status `ending`).
  const auto endsAt = [&](Point& p, float w, bool endsIf, DoseStatus ending) {
    p = hydratePointWithDose(m, tempk, w);
    ++res.evaluations;
    if (p.converged && enough(p) != endsIf) return false;
    if (p.converged) res.status = ending;
    res.point = p;
    return true;
  };
  Point none, hi;
  if (endsAt(none, 0.0f, true, DoseStatus::noneNeeded)) return res;
  const Agent a = m.inh.agent;
  res.tenths = doseMaxTenths(a);
  if (endsAt(hi, doseFraction(a, res.tenths), false, DoseStatus::notEnough)) return res;
  // Bisection on the grid: ilo is not enough (0: none of the agent), ihi is.
  int ilo = 0;
  int ihi = res.tenths;
  Point lo = none;
  while (ihi - ilo > 1) {
    const int mid = (ilo + ihi) / 2;
    const Point pm = hydratePointWithDose(m, tempk, doseFraction(a, mid));
    ++res.evaluations;
    if (!pm.converged) {
      res.tenths = mid;
      res.point = pm;
      return res;
    }
    if (enough(pm)) {
      ihi = mid;
      hi = pm;
    } else {
      ilo = mid;
      lo = pm;
    }
  }
  res.status = DoseStatus::found;
  res.tenths = ihi;
  res.point = hi;
  res.below = lo;
  return res;
}

float doseIcePoint(Model& m, int tenths) {
  m.work = m.fresh;
  const Agent a = m.inh.agent;
  const float w = doseFraction(a, tenths);
  (a == Agent::methanol ? m.work.inh.wmeoh : m.work.inh.worg) = w;
  return icePoint(m.work, inhibitorKind(a, w > 0.0f, m.inh.salt));
}

Dose doseWithoutSalt(Model& m, float tempk, float patm) {
  auto plain = std::make_unique<Model>(m);
  plain->fresh.inh.wsalt = 0.0f;
  plain->inh.salt = false;
  return inhibitorDose(*plain, tempk, patm);
}

}  // namespace meldon
