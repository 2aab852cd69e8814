// The entry point shared by the command-line tools: what happens around
// one command line whatever the tool.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>

namespace meldon {

// Runs one command line of the tool program (run writes to out and err and
// returns the exit status). A ToolError is the tool's own business; an
// allocation failure (std::bad_alloc) or another exception of the standard
// library ends the run with a message on err and kExitUsage, the temporary
// files of the outputs removed on the way out.
int guardedRun(std::string_view program, std::ostream& err, const std::function<int()>& run);

// main() of a tool: a closed pipe makes a write fail (EPIPE) and the run
// end with a message and kExitUsage, rather than the process die of
// SIGPIPE; what is still buffered for standard output is flushed and
// checked before the status is returned. run as for guardedRun, on
// std::cout and std::cerr.
int toolMain(std::string_view program, const std::function<int(std::ostream& out, std::ostream& err)>& run);

// The option parser reads "--name=" as "--name" and takes the next argument
// as its value, so "--csv= out.csv" would write out.csv and a file given
// after "--svg=" would be drawn over. An option written with '=' and
// nothing after it is refused (status 2), as an empty value is. The
// arguments after "--" are names, not options, and are left alone.
void refuseEmptyAssignments(int argc, const char* const* argv);

}  // namespace meldon
