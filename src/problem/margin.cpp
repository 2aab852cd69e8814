#include "problem/margin.h"

namespace meldon {

Margin operatingMargin(Model& m, float tempk, float patm) {
  Margin mg;
  mg.here = hydratePoint(m, tempk);
  mg.formation = formationTemperature(m, patm);
  includeHydratePoint(mg.formation, mg.here, patm);
  const Formation& f = mg.formation;
  switch (f.status) {
    case Search::found:
      mg.subcooling = f.at.tempk - tempk;
      mg.verdict = mg.subcooling >= 0.0f ? Verdict::risk : Verdict::outside;
      break;
    case Search::belowRange:
      mg.verdict = Verdict::outside;
      break;
    case Search::aboveRange:
      mg.verdict = Verdict::risk;
      break;
    default:
      if (mg.here.converged) mg.verdict = patm >= mg.here.peq ? Verdict::risk : Verdict::outside;
      break;
  }
  return mg;
}

}  // namespace meldon
