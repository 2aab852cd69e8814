// The command line of meldon-validate.
#pragma once

#include <ostream>

namespace meldon::validate {

// Runs one command line: the tables go to out (unless the chart does), the
// chart to the file --svg names; errors to err as "meldon-validate: ...".
// Returns the exit status: 0 done, 2 a command line or file refused or a
// write that failed.
int runValidate(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace meldon::validate
