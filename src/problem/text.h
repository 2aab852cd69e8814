// Small text helpers shared by the problem layer and the tools.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "problem/numbers.h"

namespace meldon {

// s without blanks, tabs, carriage returns and line feeds at either end.
std::string_view trim(std::string_view s);
// s with the letters A-Z made lower case.
std::string lower(std::string_view s);
// Splits at every occurrence of sep; empty pieces are kept.
std::vector<std::string_view> split(std::string_view s, char sep);
// Reads the whole of s, blanks around it allowed, as a finite decimal number
// (the rule of parseRealItem); false when s is anything else.
bool parseReal(std::string_view s, float& value);
// parseReal telling a number beyond the float range from no number.
NumberRead readReal(std::string_view s, float& value);
// Shortest decimal text that reads back as exactly the same float.
std::string shortest(float value);
// Shortest decimal text that reads back as exactly the same double.
std::string shortestDouble(double value);

}  // namespace meldon
