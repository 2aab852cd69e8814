#include "dialogue/console.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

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

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool parseIntItem(std::string_view item, int& value) {
  bool negative = false;
  if (!item.empty() && (item.front() == '+' || item.front() == '-')) {
    negative = item.front() == '-';
    item.remove_prefix(1);
  }
  if (item.empty()) return false;
  for (char c : item) {
    if (!isDigit(c)) return false;
  }
  // Digits only from here; read them with the sign so that -2147483648 fits.
  std::string s(negative ? "-" : "");
  s.append(item);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool parseRealItem(std::string_view item, float& value) {
  std::string s;
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < item.size() && isDigit(item[i])) s += item[i++];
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
  // strtof rounds the decimal text once, straight to the nearest float; it
  // gives an infinity beyond the float range and zero or a subnormal below.
  const float v = std::strtof(s.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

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
