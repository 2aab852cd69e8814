// A composition file: one "name,amount" line per component, as engineers
// keep gas analyses in spreadsheets, besides the fixed-column FEED.DAT.
//
//   component,mol%        (an optional header)
//   C1,89.5
//   C2,6.2
//   # a comment
//   CO2,1.3
//
// Names are those of the --feed lists (short names such as C1 and iC4
// included); amounts are mole fractions or mol %, by the rule of
// feedOfAmounts. Blank lines and lines that begin with # are skipped; a
// field may stand in double quotes, as spreadsheets write it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "problem/feed.h"
#include "problem/refusal.h"

namespace meldon {

// Whether a feed file's text is a composition list rather than FEED.DAT:
// its first line that is neither blank nor a # comment holds a comma
// (FEED.DAT's records are fixed columns without one).
bool isCompositionList(std::string_view text);

// Reads the lines of a composition file. The first line that is neither
// blank nor a comment is a header when its amount field is no number and
// its first field names no component; a
// header whose amount column names % or percent declares mol %. Refused,
// naming the line ("line 3: ..."): a line without exactly two fields, an
// unknown or ambiguous name, an amount that is no number, a file without a
// component.
Refusal parseCompositionText(std::string_view text, std::vector<TypedAmount>& items, bool& percentDeclared);

}  // namespace meldon
