// One hydrate prediction at the temperature st.pred.tempk (K): the choice of
// the structures to compute for the feed, a solver call for each, and the
// choice of the structure to report. Used by the prediction menu and by the
// command-line tools, so that they report the same structure and pressure.
#pragma once

#include "data/state.h"

namespace meldon {

// Computes peq and noconv of the structures the feed calls for and sets
// istruc. A failed structure is passed over; a tie goes to structure I.
// The caller shows the no-convergence notice when noconv(istruc) is 1.
// The phase results (iphase, xph1, xph2, xaq, tfrz) are those the
// last search left, except when the structure II search failed and the
// reported structure I converged: they are then evaluated afresh at peq(1).
void hydpred(State& st);
// Structure to report when both I and II were computed: a failed structure
// is passed over (II when both failed), otherwise the lower pressure, a tie
// going to structure I.
int strpick(const Prediction& pred);

}  // namespace meldon
