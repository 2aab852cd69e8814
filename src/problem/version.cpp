#include "problem/version.h"

// Set from the project's version by the build.
#ifndef MELDON_VERSION
#error "MELDON_VERSION is not defined: build through CMake"
#endif

namespace meldon {

std::string_view programVersion() {
  return MELDON_VERSION;
}

}  // namespace meldon
