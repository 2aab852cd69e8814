// meldon-validate: predicted against measured hydrate conditions.
#include <iostream>

#include "cli.h"
#include "toolkit/error.h"

int main(int argc, char** argv) {
  const int status = meldon::validate::runValidate(argc, argv, std::cout, std::cerr);
  // What is still buffered may yet fail to reach standard output.
  std::cout.flush();
  if (!std::cout) {
    // A run that already failed on standard output has said so.
    if (status != meldon::kExitUsage) std::cerr << "meldon-validate: cannot write standard output\n";
    return meldon::kExitUsage;
  }
  return status;
}
