#include "toolkit/tool.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "toolkit/error.h"

namespace meldon {

int guardedRun(std::string_view program, std::ostream& err, const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    // Nothing here may allocate: the message is written piece by piece.
    err << program << ": out of memory; the run was stopped\n";
  } catch (const std::exception& e) {
    err << program << ": " << e.what() << "\n";
  }
  err.flush();
  return kExitUsage;
}

int toolMain(std::string_view program, const std::function<int(std::ostream& out, std::ostream& err)>& run) {
  std::signal(SIGPIPE, SIG_IGN);
  const int status = guardedRun(program, std::cerr, [&] { return run(std::cout, std::cerr); });
  // What is still buffered may yet fail to reach standard output.
  std::cout.flush();
  if (!std::cout) {
    // A run that already failed on standard output has said so.
    if (status != kExitUsage) std::cerr << program << ": cannot write standard output\n";
    return kExitUsage;
  }
  return status;
}

void refuseEmptyAssignments(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--") return;
    if (a.size() < 4 || a.substr(0, 2) != "--") continue;
    const std::size_t eq = a.find('=');
    if (eq + 1 == a.size()) {
      const std::string name(a.substr(0, eq));
      throw usageError(name, "nothing follows '='; write " + name + "=VALUE or " + name + " VALUE");
    }
  }
}

}  // namespace meldon
