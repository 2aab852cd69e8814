// Reading numbers typed by a user or written in a file, one rule for every
// front end.
//
// An integer is an optional sign and decimal digits within the 32-bit range.
// A real is a finite decimal number: an optional sign, digits with an
// optional point (at least one digit), and an optional exponent introduced
// by e, E, d or D; it is rounded once, to the nearest float. "nan", "inf",
// hexadecimal forms and values beyond the float range ("1e39") are refused;
// a value below the smallest float reads as zero or a subnormal.
#pragma once

#include <string_view>

namespace meldon {

// One item, without separators or blanks around it. False (value untouched)
// when the item is not a number of the kind.
bool parseIntItem(std::string_view item, int& value);
bool parseRealItem(std::string_view item, float& value);

}  // namespace meldon
