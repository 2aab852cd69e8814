// The margin of an operating point against the hydrate region: the hydrate
// pressure at its temperature, the formation temperature at its pressure
// (the highest crossing of the curve), the verdict and the subcooling, both
// following from that one formation temperature. Units: K and atm.
#pragma once

#include "problem/study.h"

namespace meldon {

struct Margin {
  Point atTemperature;  // hydrate point at the operating temperature
  Formation formation;  // formation temperature at the operating pressure,
                        // raised to the operating temperature when the
                        // point's own hydrate pressure is at or below P
  Verdict verdict = Verdict::noConvergence;
  float subcoolingK = 0.0f;  // formation minus operating temperature, K (formation found)
};

// The margin of the operating point tempk (K), patm (atm) on the problem of
// m. Hydrates can form at and below the formation temperature, so:
// formation found: hydrateRisk when it is at or above tempk, with the
// subcooling; every temperature of the data range below the curve
// (belowRange): outsideHydrateRegion; above it (aboveRange): hydrateRisk; no
// formation temperature: from the point's own hydrate pressure (hydrateRisk
// when patm is at or above it), noConvergence when that did not converge
// either.
// An operating temperature outside the data range (140-330 K) is not
// computed (atTemperature.temperatureK is tempk, not converged); the formation
// temperature is, and the verdict: above the range, outsideHydrateRegion
// where outsideAboveDataRange holds, else beyondDataRange; below it,
// hydrateRisk when the formation temperature lies in the range or above it,
// else beyondDataRange.
Margin operatingMargin(Model& m, float tempk, float patm);

}  // namespace meldon
