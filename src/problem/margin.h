// The margin of an operating point against the hydrate region: the hydrate
// pressure at its temperature, the formation temperature at its pressure,
// whether it lies inside the region and by how much it is subcooled.
// Units: K and atm.
#pragma once

#include "problem/study.h"

namespace meldon {

struct Margin {
  Point here;           // hydrate point at the operating temperature
  Formation formation;  // formation temperature at the operating pressure
  bool risk = false;    // here converged and the pressure lies above its
                        // hydrate pressure: hydrates can form
};

// The margin of the operating point tempk (K), patm (atm) on the problem of
// m: the hydrate point at tempk, then the formation temperature at patm.
Margin operatingMargin(Model& m, float tempk, float patm);

// The subcooling d (formation temperature minus operating temperature, in
// any unit of degrees) as reported beside the verdict: 0 when its sign
// disagrees with the verdict, which happens only within the tolerance of
// the formation-temperature search.
float agreeingSubcooling(const Margin& mg, float d);

}  // namespace meldon
