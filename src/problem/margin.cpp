#include "problem/margin.h"

#include "problem/limits.h"

namespace meldon {

namespace {

// The margin of an operating point outside the data range: its formation
// temperature at patm, the verdict from the rule of the range's side.
Margin marginBeyondDataRange(Model& m, float tempk, float patm) {
  Margin mg;
  mg.atTemperature.temperatureK = tempk;
  mg.formation = formationTemperature(m, patm);
  const Formation& f = mg.formation;
  if (f.status == FormationStatus::found) mg.subcoolingK = f.point.temperatureK - tempk;
  if (tempk > kTdataMax) {
    mg.verdict = outsideAboveDataRange(m, patm) ? Verdict::outsideHydrateRegion : Verdict::beyondDataRange;
  } else {
    // Hydrates form at P at and below a formation temperature, which lies
    // above this point.
    const bool risk = f.status == FormationStatus::found || f.status == FormationStatus::aboveRange;
    mg.verdict = risk ? Verdict::hydrateRisk : Verdict::beyondDataRange;
  }
  return mg;
}

}  // namespace

Margin operatingMargin(Model& m, float tempk, float patm) {
  if (!inDataRange(tempk)) return marginBeyondDataRange(m, tempk, patm);
  Margin mg;
  mg.atTemperature = hydratePoint(m, tempk);
  mg.formation = formationTemperature(m, patm);
  includeHydratePoint(mg.formation, mg.atTemperature, patm);
  const Formation& f = mg.formation;
  switch (f.status) {
    case FormationStatus::found:
      mg.subcoolingK = f.point.temperatureK - tempk;
      mg.verdict = mg.subcoolingK >= 0.0f ? Verdict::hydrateRisk : Verdict::outsideHydrateRegion;
      break;
    case FormationStatus::belowRange:
      mg.verdict = Verdict::outsideHydrateRegion;
      break;
    case FormationStatus::aboveRange:
      mg.verdict = Verdict::hydrateRisk;
      break;
    default:
      if (mg.atTemperature.converged)
        mg.verdict =
            patm >= mg.atTemperature.pressureAtm ? Verdict::hydrateRisk : Verdict::outsideHydrateRegion;
      break;
  }
  return mg;
}

}  // namespace meldon
