#include "dialogue/console.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace meldon {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// Reads the next line; consumes first any lines the calculation asked to wait for.
bool nextLine(Console& con, std::string& text) {
  while (con.scr->pendingWaits > 0) {
    --con.scr->pendingWaits;
    if (!std::getline(*con.in, text)) return false;
  }
  return static_cast<bool>(std::getline(*con.in, text));
}

std::vector<std::string_view> splitItems(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    if (i > start) items.push_back(text.substr(start, i - start));
  }
  return items;
}

// Reads items across lines until `count` of them have been handed to take();
// take() returns false for a malformed item, which ends the read at once.
template <class Take>
Got readItems(Console& con, int count, Take take) {
  std::string text;
  int taken = 0;
  while (taken < count) {
    if (!nextLine(con, text)) return Got::end;
    for (std::string_view item : splitItems(text)) {
      if (!take(item)) return Got::bad;
      if (++taken == count) break;
    }
  }
  return Got::ok;
}

bool parseInt(std::string_view item, int& value) {
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  if (item.empty() || item.front() == '+') return false;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  return ec == std::errc() && end == item.data() + item.size();
}

// A real is a finite decimal number: optional sign, digits with an optional
// point, an optional exponent with e, E, d or D. Values beyond the float range
// are malformed; values below it read as zero or subnormal.
bool parseReal(std::string_view item, float& value) {
  std::string s;
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') s += item[i++];
    return i - from;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) s += item[i++];
  std::size_t mantissa = digits();
  if (i < item.size() && item[i] == '.') {
    s += item[i++];
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < item.size() && (item[i] == 'e' || item[i] == 'E' || item[i] == 'd' || item[i] == 'D')) {
    s += 'e';
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) s += item[i++];
    if (digits() == 0) return false;
  }
  if (i != item.size()) return false;
  errno = 0;
  const float v = std::strtof(s.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

Got readInt(Console& con, int& value) {
  return readItems(con, 1, [&](std::string_view item) { return parseInt(item, value); });
}

Got readReal(Console& con, float& value) {
  return readItems(con, 1, [&](std::string_view item) { return parseReal(item, value); });
}

Got readChar(Console& con, char& answer) {
  return readItems(con, 1, [&](std::string_view item) {
    answer = item.front();
    return true;
  });
}

Got readIntArray(Console& con, int* out, int count) {
  int k = 0;
  return readItems(con, count, [&](std::string_view item) { return parseInt(item, out[k++]); });
}

bool pause(Console& con) {
  std::string text;
  return nextLine(con, text);
}

Flow fail(Console& con, std::string_view what) {
  con.scr->os->flush();
  *con.err << "meldon: cannot read " << what << '\n';
  con.status = 1;
  return Flow::stop;
}

Flow finish(Console& con) {
  con.status = 0;
  return Flow::stop;
}

}  // namespace meldon
