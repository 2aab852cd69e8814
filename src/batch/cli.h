// The command line of meldon-batch: subcommands curve, temperature, margin
// and inhibitor over one feed, its units and its inhibitors.
#pragma once

#include <ostream>

#include "toolkit/error.h"

namespace meldon::batch {

// Runs one command line. Results go to out; notes, progress and errors to
// err. progress: show the progress of long curves on err (a terminal).
// Returns the exit status: kExitOk, kExitNoResult or kExitUsage.
int runBatch(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);

}  // namespace meldon::batch
