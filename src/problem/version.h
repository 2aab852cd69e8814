// The version of MELDON, "major.minor.patch": the one string that
// meldon-batch prints for --version and writes into its JSON documents, and
// that the library and the Python module report. It is the project's
// version in the top CMakeLists.txt.
#pragma once

#include <string_view>

namespace meldon {

std::string_view programVersion();

}  // namespace meldon
