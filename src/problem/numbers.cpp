#include "problem/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace meldon {
namespace {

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

}  // namespace meldon
