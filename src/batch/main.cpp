// meldon-batch: hydrate curves, formation temperatures, safety margins and
// methanol doses from the command line, on the calculation library.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "batch/cli.h"

int main(int argc, char** argv) {
  const bool progress = isatty(fileno(stderr)) != 0;
  const int status = meldon::batch::runBatch(argc, argv, std::cout, std::cerr, progress);
  std::cout.flush();
  return status;
}
