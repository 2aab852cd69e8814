// A whole problem: the feed and the inhibitors loaded into a fresh program
// state, ready for a prediction.
#pragma once

#include "problem/feed.h"
#include "problem/inhibitor.h"

namespace meldon {

// Loads the feed (equation of state, property loader) and the inhibitors
// (brine constants and amounts) into st, which should be fresh. Returns the
// property loader's flag (0 good, 1 a substance code outside 1..16).
int loadProblem(State& st, const Feed& feed, const InhibitorInput& inh);

}  // namespace meldon
