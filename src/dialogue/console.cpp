#include "dialogue/console.h"

#include <string>

#include "problem/numbers.h"

namespace meldon {
namespace {

bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

// Reads the next line; consumes first any lines the calculation asked to wait for.
bool nextLine(Console& con, std::string& text) {
  while (con.scr->pendingWaits > 0) {
    --con.scr->pendingWaits;
    if (!std::getline(*con.in, text)) return false;
  }
  return static_cast<bool>(std::getline(*con.in, text));
}

// Reads items across lines until `count` of them have been handed to take();
// take() returns false for a malformed item, which ends the read at once.
// The rest of the last line read is discarded.
template <class Take>
Got readItems(Console& con, int count, Take take) {
  std::string text;
  int taken = 0;
  while (taken < count) {
    if (!nextLine(con, text)) return Got::end;
    const std::string_view rest(text);
    std::size_t i = 0;
    while (taken < count) {
      while (i < rest.size() && isSeparator(rest[i])) ++i;
      if (i == rest.size()) break;
      const std::size_t start = i;
      while (i < rest.size() && !isSeparator(rest[i])) ++i;
      if (!take(rest.substr(start, i - start))) return Got::bad;
      ++taken;
    }
  }
  return Got::ok;
}

}  // namespace

Got readInt(Console& con, int& value) {
  return readItems(con, 1, [&](std::string_view item) { return parseIntItem(item, value); });
}

Got readReal(Console& con, float& value) {
  return readItems(con, 1, [&](std::string_view item) { return parseRealItem(item, value); });
}

Got readChar(Console& con, char& answer) {
  return readItems(con, 1, [&](std::string_view item) {
    answer = item.front();
    return true;
  });
}

Got readIntArray(Console& con, int* out, int count) {
  int k = 0;
  return readItems(con, count, [&](std::string_view item) { return parseIntItem(item, out[k++]); });
}

bool pause(Console& con) {
  std::string text;
  return nextLine(con, text);
}

Flow waitReturn(Console& con, std::string_view what) {
  if (pause(con)) return Flow::go;
  return fail(con, what);
}

Flow fail(Console& con, std::string_view what) {
  con.scr->os->flush();
  *con.err << "meldon: cannot read " << what << '\n';
  con.err->flush();
  con.status = 1;
  return Flow::stop;
}

Flow finish(Console& con) {
  con.status = 0;
  return Flow::stop;
}

}  // namespace meldon
