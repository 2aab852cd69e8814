// Screen output: line writing and the fixed-field number formats.
//
// Every routine that writes to the console, in the dialogue and in the
// calculation (the few fixed failure messages), writes through a Screen.
// Text goes out exactly as given; a prompt is written with `put` and leaves
// the cursor after it, so the line stays open. Every output statement (put,
// line, blank, clrscr) starts on a new line: it first ends an open line with
// one line break, then writes its own text. The answer typed at a prompt is
// not echoed, so this line break is what ends the prompt's line on a piped
// screen. A line still open when the run ends (the input ended at a prompt)
// stays open.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace meldon {

struct Screen {
  std::ostream* os = nullptr;  // none: output is discarded
  // Lines the calculation asked to wait for at the keyboard. The calculation
  // never reads input itself; the dialogue's reader consumes these lines
  // before its next read.
  int pendingWaits = 0;
  // True while the cursor stands after text that a put left without a line
  // break.
  bool open = false;
  // Writes made so far (put calls, with or without a stream), so that a
  // calculation can tell whether a step of it wrote anything.
  unsigned long nput = 0;
};

// Writes text without a line break; a nonempty text leaves the line open.
void put(Screen& scr, std::string_view text);
// Writes text followed by a line break (an empty line when text is empty).
void line(Screen& scr, std::string_view text = {});
// Writes n empty lines.
void blank(Screen& scr, int n);
// Clears the screen: 26 empty lines.
void clrscr(Screen& scr);

// n blanks.
std::string blanks(int n);
// Fixed field, w wide, d decimals, right-aligned. A value that does not fit
// prints as w asterisks, except that a leading zero before the point is
// dropped when only that zero does not fit (0.1234 in 5.4 is ".1234").
// Not-a-number and infinities print as "NaN", "Inf"/"Infinity" when the
// field is wide enough, else as asterisks.
std::string fixed(float value, int w, int d);
// The fixed field of a table that must show every number it holds: fixed()
// when the value fits; a finite value too large for the field in exponent
// form instead, after at least one blank, with as many significant digits
// as fit: "3.4e+38" (the shortest text that reads back as the float), else
// "3.4028e+38". Asterisks only when not even one digit fits.
std::string fixedOrExponent(float value, int w, int d);
// value with d decimals as printf's "%.*f" writes it in the classic locale,
// whatever locale the process has set: "12.50", "-0.00", never "12,50".
std::string fixedDecimals(double value, int d);
// Integer field, w wide, right-aligned; asterisks when it does not fit.
std::string ifield(int value, int w);
// Text right-aligned in a field of w characters; a longer text keeps its
// first w characters.
std::string rjust(std::string_view text, int w);

}  // namespace meldon
