// Liquid water against ice: the chemical-potential difference that both the
// hydrate model and the ice point of inhibited water use.
#pragma once

namespace meldon {

// acc plus the heat-capacity terms of the integral of dh(T')/T'^2 from t0 to
// t (cal/(mol K)), where dh changes with T' as dCp = kCpA + kCpB (T' - t0);
// the terms are added to acc one by one, so every caller rounds alike. T in K.
float addcp(float acc, float t, float t0);

// ln a_w of liquid water in equilibrium with ice at t (K), 1 atm: minus the
// chemical-potential difference liquid - ice over RT, from the heat of fusion
// at kTicePure and the heat-capacity difference liquid - ice, -dCp. Zero at
// kTicePure, negative below it.
float lnaice(float t);

}  // namespace meldon
