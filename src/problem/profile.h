// A pipeline or well profile against the hydrate region: the margins of its
// points in order along it, where it first enters the region and which
// stretches of it lie inside.
#pragma once

#include <cstddef>
#include <vector>

#include "problem/margin.h"

namespace meldon {

// The share (0 to 1) of the way from point a to the next point b at which
// the subcooling passes through zero, interpolated linearly in the
// subcooling: when both have a formation temperature and one lies outside
// the hydrate region (subcooling below 0) while the other is at risk. -1
// when the stretch does not cross the edge of the region that way.
float crossingShare(const Margin& a, const Margin& b);

// Where a profile first enters the hydrate region.
struct ProfileEntry {
  bool found = false;     // some point is at risk
  std::size_t index = 0;  // the first point at risk
  // From the point before it (outside the region) the subcooling passes
  // through zero at this share of the way (crossingShare); -1 when the
  // profile starts at risk or the stretch cannot be interpolated.
  float share = -1.0f;
};

// The first point at risk of the margins, in profile order.
ProfileEntry profileEntry(const std::vector<Margin>& margins);

// The position share of the way from x0 to x1: x0 + share * (x1 - x0).
float positionAt(float x0, float x1, float share);

}  // namespace meldon
