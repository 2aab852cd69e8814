// The feed file FEED.DAT in the current directory.
//
// Sixteen records, one a line, in fixed columns: the substance code in
// columns 1-2, the name in columns 5-32 and the mole fraction in columns
// 40-48; lines 17 on are ignored. The substances with a non-zero fraction
// form the feed, in the order of the file.
#pragma once

#include <string_view>

#include "data/arrays.h"
#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// read: the feed is set. missing, unreadable: no such file, or a record that
// cannot be read (fewer than 16 lines included). empty: every fraction is 0.
// The last three leave the feed untouched, after their message and pause.
enum class FeedFile { read, missing, unreadable, empty };

// Reads FEED.DAT into the feed; result tells whether it was read, missing,
// unreadable or empty (the last three after their message and pause).
Flow feedrd(State& st, Console& con, FeedFile& result);

// One record of the file, columns 1-48 (a shorter line is taken as padded
// with blanks; columns past 48 are ignored).
struct FeedRecord {
  int code = 0;
  Text<28> name;
  float frac = 0.0f;
};

// Substance code field (columns 1-2): blanks ignored, all blank = 0, else an
// optional sign and digits. False for anything else.
bool feedCode(std::string_view field, int& code);
// Mole-fraction field (columns 40-48): blanks ignored, all blank = 0, else an
// optional sign and digits with at most one decimal point; without a point
// the last 7 digits are the decimals. False for anything else (exponents
// included).
bool feedFraction(std::string_view field, float& frac);
// Splits one line (without its line end) into its fields; false when the code
// or the fraction cannot be read.
bool feedRecord(std::string_view text, FeedRecord& rec);

}  // namespace meldon
