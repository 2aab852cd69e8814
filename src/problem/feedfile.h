// The fixed-column feed file (FEED.DAT): one rule for reading it, used by the
// interactive program and the tools alike.
//
// Sixteen records, one a line, in fixed columns: the substance code in
// columns 1-2, the name in columns 5-32 and the mole fraction in columns
// 40-48; a shorter line reads as if filled with blanks, columns past 48 and
// lines past the sixteenth are ignored. The substances with a non-zero
// fraction form the feed, in the order of the file.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "data/arrays.h"
#include "problem/feed.h"

namespace meldon {

inline constexpr int kFeedRecords = 16;
// The sixteen records may take at most this many bytes (16 MiB), line ends
// included: far more than any feed file, and a bound for a file that never
// ends a line (a device such as /dev/zero).
inline constexpr long kFeedFileMaxBytes = 16L << 20;

// One record of the file.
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
// included: the field is a fixed-point number).
bool feedFraction(std::string_view field, float& frac);
// Splits one line (without its line end) into its fields; false when the code
// or the fraction cannot be read.
bool feedRecord(std::string_view text, FeedRecord& rec);

// Why the records of a file could not be read: the line (1-based) and what
// was wrong with it.
struct FeedFileFault {
  int line = 0;
  std::string why;
};
// Reads the 16 records from in. False, with the fault, when a line cannot be
// read as a record, the file ends before the sixteenth line or the sixteen
// lines take more than kFeedFileMaxBytes.
bool readFeedRecords(std::istream& in, FeedRecord (&rec)[kFeedRecords], FeedFileFault& fault);
// The feed of the records with a non-zero fraction, in file order, with the
// names of the file. ncomp is 0 when every fraction is 0.
void feedOfRecords(const FeedRecord (&rec)[kFeedRecords], Feed& feed);

}  // namespace meldon
