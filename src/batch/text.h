// Small text helpers of the batch tool: trimming, splitting and reading a
// decimal number the way the interactive reader does (strtof: the decimal
// text rounded once to the nearest float).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meldon::batch {

std::string_view trim(std::string_view s);
std::string lower(std::string_view s);
// Splits at every occurrence of sep; empty pieces are kept.
std::vector<std::string_view> split(std::string_view s, char sep);
// Reads the whole of s (blanks around it allowed) as a finite decimal
// number; false when s is empty, has trailing characters or is not finite.
bool parseReal(std::string_view s, float& value);
// Shortest decimal text that reads back as exactly the same float.
std::string shortest(float value);

}  // namespace meldon::batch
