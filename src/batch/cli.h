// The command line of meldon-batch: subcommands curve, temperature, margin
// and inhibitor over one feed, its units and its inhibitors.
#pragma once

#include <ostream>

namespace meldon::batch {

// Exit statuses.
constexpr int kExitOk = 0;        // every result computed
constexpr int kExitNoResult = 1;  // a result lies outside the data range or did not converge
constexpr int kExitUsage = 2;     // the command line was refused; nothing computed

// Runs one command line. Results go to out; notes, progress and errors to
// err. progress: show the progress of long curves on err (a terminal).
int runBatch(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);

}  // namespace meldon::batch
