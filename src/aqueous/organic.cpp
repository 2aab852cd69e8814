#include "aqueous/organic.h"

#include <cmath>
#include <limits>

#include "aqueous/ice.h"
#include "data/constants.h"

namespace meldon {

const OrganicModel& orgmodel(Organic g) {
  return kOrganicModel[static_cast<int>(g)];
}

float x2org(Organic g, float w) {
  const float ng = w / orgmodel(g).mw;
  const float nw = (1.0f - w) / kMwWater;
  return ng / (ng + nw);
}

float lngworg(Organic g, float t, float x2) {
  const OrganicModel& m = orgmodel(g);
  const float te = t < m.tmin ? m.tmin : t;
  // Horner's rule over the terms, highest power first.
  float s = 0.0f;
  for (int k = kOrgTerms - 1; k >= 0; --k) {
    s = s * x2 + (m.c[k] + m.d[k] / te);
  }
  return x2 * x2 * s;
}

float lnaworg(Organic g, float t, float w) {
  const float x2 = x2org(g, w);
  return std::log(1.0f - x2) + lngworg(g, t, x2);
}

OrganicIcePoint tforg(Organic g, float w) {
  if (!(w > 0.0f)) return {kTicePure, true};
  // f(T) = ln a_w - ln a_ice: negative at kTicePure for any agent, positive
  // below the ice point.
  float lo = kTforgLow;
  float hi = kTicePure;
  if (!(lnaworg(g, lo, w) - lnaice(lo) > 0.0f)) {
    return {std::numeric_limits<float>::quiet_NaN(), false};
  }
  for (int k = 0; k < kTforgMaxIter && hi - lo > kTforgTol; ++k) {
    const float mid = 0.5f * (lo + hi);
    if (lnaworg(g, mid, w) - lnaice(mid) > 0.0f) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return {0.5f * (lo + hi), true};
}

}  // namespace meldon
