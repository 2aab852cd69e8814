// Reading and writing numbers, one rule for every front end, the same under
// every locale of the C library or of C++ (a caller of the library or of the
// Python module may have set a locale whose decimal separator is a comma).
//
// An integer is an optional sign and decimal digits within the 32-bit range.
// A real is a finite decimal number: an optional sign, digits with an
// optional point (at least one digit), and an optional exponent introduced
// by e, E, d or D; it is rounded once, to the nearest float. "nan", "inf",
// hexadecimal forms and a comma for the point are no numbers; a value
// beyond the float range ("1e39") is out of range; a value below the
// smallest float reads as zero or a subnormal.
#pragma once

#include <string>
#include <string_view>

namespace meldon {

// What became of a number as typed.
enum class NumberRead { ok, notNumber, outOfRange };

// One item, without separators or blanks around it. False (value untouched)
// when the item is not a number of the kind.
bool parseIntItem(std::string_view item, int& value);
bool parseRealItem(std::string_view item, float& value);
// parseRealItem telling a number beyond the float range from no number.
NumberRead readRealItem(std::string_view item, float& value);
// The same rule, the decimal rounded once to a double: for values that are
// computed on in double before they become floats (the steps of a grid, a
// percentage divided by 100). The float range still bounds it.
NumberRead readDecimalItem(std::string_view item, double& value);

// Decimals written in a number's text (already read as a real), blanks
// around it ignored: none without a point, 6 with an exponent.
int decimalsWritten(std::string_view text);

// The message for a number that was not read: "'1e39' is out of range:
// numbers are taken up to 3.4028235e+38 in size", or "'abc' is not " + what.
std::string numberFault(std::string_view typed, NumberRead r, std::string_view what);

// A count of items that may be astronomically large, as a reader wants it:
// the whole number while it is exact in a double, else "about 1.9e+32" (or
// "more than 1e+308" beyond the double range).
std::string countText(double count);

}  // namespace meldon
