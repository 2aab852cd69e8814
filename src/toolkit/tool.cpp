#include "toolkit/tool.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <new>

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

}  // namespace meldon
