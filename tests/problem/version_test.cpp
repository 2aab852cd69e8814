// The one version string: the project's, as the top CMakeLists.txt states it.
#include "problem/version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace meldon {
namespace {

TEST(Version, IsTheProjectsVersion) {
  std::ifstream in(MELDON_TOP_CMAKELISTS);
  std::string line, stated;
  const std::regex project(R"(^project\(meldon VERSION ([0-9]+\.[0-9]+\.[0-9]+))");
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, project)) stated = m[1];
  }
  ASSERT_FALSE(stated.empty());
  EXPECT_EQ(programVersion(), stated);
}

}  // namespace
}  // namespace meldon
