// meldon-batch: hydrate curves, formation temperatures, safety margins and
// methanol doses from the command line, on the calculation library.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "batch/cli.h"

int main(int argc, char** argv) {
  const bool progress = isatty(fileno(stderr)) != 0;
  const int status = meldon::batch::runBatch(argc, argv, std::cout, std::cerr, progress);
  // What is still buffered may yet fail to reach standard output.
  std::cout.flush();
  if (!std::cout) {
    // A run that already failed on standard output has said so.
    if (status != meldon::kExitUsage) std::cerr << "meldon-batch: cannot write standard output\n";
    return meldon::kExitUsage;
  }
  return status;
}
