#include "problem/profile.h"

namespace meldon {

namespace {

bool hasSubcooling(const Margin& m) {
  return m.formation.status == FormationStatus::found && m.verdict != Verdict::noConvergence;
}

}  // namespace

float crossingShare(const Margin& a, const Margin& b) {
  if (!hasSubcooling(a) || !hasSubcooling(b)) return -1.0f;
  const bool aOut = a.verdict == Verdict::outsideHydrateRegion;
  const bool bOut = b.verdict == Verdict::outsideHydrateRegion;
  if (aOut == bOut) return -1.0f;
  const float share = (0.0f - a.subcoolingK) / (b.subcoolingK - a.subcoolingK);
  return share >= 0.0f && share <= 1.0f ? share : -1.0f;
}

ProfileEntry profileEntry(const std::vector<Margin>& margins) {
  ProfileEntry e;
  for (std::size_t i = 0; i < margins.size(); ++i) {
    if (margins[i].verdict != Verdict::hydrateRisk) continue;
    e.found = true;
    e.index = i;
    if (i > 0 && margins[i - 1].verdict == Verdict::outsideHydrateRegion)
      e.share = crossingShare(margins[i - 1], margins[i]);
    return e;
  }
  return e;
}

float positionAt(float x0, float x1, float share) {
  return x0 + share * (x1 - x0);
}

}  // namespace meldon
