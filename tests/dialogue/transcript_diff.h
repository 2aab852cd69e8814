// A readable line diff of two screen transcripts, for test failure messages.
#pragma once

#include <string>
#include <string_view>

namespace meldon {

// Empty when the texts are equal byte for byte; otherwise the differing lines
// with their line numbers, "-" for the expected text and "+" for the actual
// one, each line quoted so that trailing blanks show, with two lines of
// context around each change.
std::string lineDiff(std::string_view expected, std::string_view actual);

}  // namespace meldon
