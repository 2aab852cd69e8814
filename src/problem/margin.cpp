#include "problem/margin.h"

namespace meldon {

Margin operatingMargin(Model& m, float tempk, float patm) {
  Margin mg;
  mg.here = hydratePoint(m, tempk);
  mg.formation = formationTemperature(m, patm);
  mg.risk = mg.here.converged && patm > mg.here.peq;
  return mg;
}

float agreeingSubcooling(const Margin& mg, float d) {
  if (mg.here.converged && mg.risk != (d > 0.0f)) return 0.0f;
  return d;
}

}  // namespace meldon
