// Keyboard side of the console: the free-format reader.
//
// Items are separated by blanks, tabs, commas or line ends; a carriage return
// counts as a blank, so input with CR LF line ends reads like LF. A read takes
// as many items as it needs, continuing on further lines and skipping empty
// ones, and discards the rest of the last line it read; a read of no items
// reads no line. Two commas in a row are one separator (there are no null
// items). A one-character answer is the first character of the next item. A
// pause reads one line and ignores it.
//
// Integer and real items follow the number rule of problem/numbers.h; a
// malformed item is handed back as Got::bad.
//
// Every dialogue routine returns a Flow: `go` to carry on, `stop` when the
// run has ended (normally after the end-of-run line, or because the input
// ended or could not be read). A stop travels back up to mainprog, which
// returns the exit status kept in the Console.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "data/arrays.h"
#include "data/screen.h"

namespace meldon {

enum class Got { ok, bad, end };  // item read; malformed entry; end of input
enum class [[nodiscard]] Flow{go, stop};

struct Console {
  std::istream* in = nullptr;
  Screen* scr = nullptr;
  std::ostream* err = nullptr;
  int status = 0;  // exit status once the run has stopped
};

Got readInt(Console& con, int& value);
Got readReal(Console& con, float& value);
Got readChar(Console& con, char& answer);
// Reads count integers into v(1..count).
template <int N>
Got readInts(Console& con, Vec<int, N>& v, int count);
// Reads one line and ignores it; false at end of input.
bool pause(Console& con);
// A pause that ends the run (fail) when the input has ended; `what` names
// the RETURN that was awaited, e.g. "the RETURN after the banner".
Flow waitReturn(Console& con, std::string_view what);

// Ends the run on an entry that could not be read at an unguarded prompt
// (or at the end of input anywhere): one line "meldon: cannot read <what>"
// on the error stream, exit status 1.
Flow fail(Console& con, std::string_view what);
// Ends the run normally, exit status 0.
Flow finish(Console& con);

// Shorthands for the screen of the console.
inline void put(Console& con, std::string_view text) {
  put(*con.scr, text);
}
inline void line(Console& con, std::string_view text = {}) {
  line(*con.scr, text);
}
inline void blank(Console& con, int n) {
  blank(*con.scr, n);
}
inline void clrscr(Console& con) {
  clrscr(*con.scr);
}

// Implementation detail of readInts: reads count integers into out[0..count).
Got readIntArray(Console& con, int* out, int count);

template <int N>
Got readInts(Console& con, Vec<int, N>& v, int count) {
  if (count > N) count = N;
  return readIntArray(con, v.v, count);
}

}  // namespace meldon
