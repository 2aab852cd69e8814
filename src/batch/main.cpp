// meldon-batch: hydrate curves, formation temperatures, safety margins and
// methanol doses from the command line, on the calculation library.
#include <unistd.h>

#include <cstdio>

#include "batch/cli.h"
#include "toolkit/tool.h"

int main(int argc, char** argv) {
  const bool progress = isatty(fileno(stderr)) != 0;
  return meldon::toolMain("meldon-batch", [&](std::ostream& out, std::ostream& err) {
    return meldon::batch::runBatch(argc, argv, out, err, progress);
  });
}
