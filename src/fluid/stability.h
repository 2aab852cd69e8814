// Phase stability of a fluid by the tangent-plane distance (Michelsen), and
// the split of an unstable fluid into vapour and hydrocarbon liquid.
#pragma once

#include "data/state.h"

namespace meldon {

// Whether feed z(1..n) at T (K) and P (atm) splits, by Michelsen's
// tangent-plane test: from a vapour-like and a liquid-like trial phase
// (Wilson's K-values times and over the feed) successive substitution
// ln W_i = ln z_i + ln phi_i(z) - ln phi_i(w) finds the stationary points of
// the tangent-plane distance; one with sum W > 1 + kTpdTol lowers the Gibbs
// energy, and the feed splits. Each phase takes the root of the equation of
// state with the lower Gibbs energy. Stops at max |d ln W| < 1e-5 or after
// kTpdMaxIter passes; a trial that runs into the feed is the trivial
// solution. When the feed splits, x and y receive the liquid and the vapour
// of a Rachford-Rice flash by successive substitution started from the
// stationary point (K_i = z_i/W_i or W_i/z_i), and beta its
// vapour fraction; returns false (stable, or no split found) otherwise. st
// is a work copy: the equation of state keeps terms in it and writes its
// failure messages to its screen.
bool tpdsplit(State& st, float t, float p, const CompVec& z, int n, CompVec& x, CompVec& y, float& beta);

}  // namespace meldon
