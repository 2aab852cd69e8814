#include "problem/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "problem/text.h"

namespace meldon {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The letters that introduce an exponent: e as C writes it, d as Fortran
// does (the feed files of older tools carry 1.0D-02).
constexpr std::string_view kExponentMarks = "eEdD";

bool isExponentMark(char c) {
  return kExponentMarks.find(c) != std::string_view::npos;
}

// A real item checked against the rule and rewritten for std::from_chars:
// the sign, the digits and the point as typed, the exponent after an e.
// magnitude: the decimal exponent of the first significant digit plus one
// (0.05 has -1, 5 has 1, 5e3 has 4), enough to tell a number too large for
// the float range from one too small for it.
struct RealText {
  std::string text;
  long magnitude = 0;
  bool negative = false;
};

bool scanReal(std::string_view item, RealText& out) {
  std::string& s = out.text;
  std::size_t i = 0;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
    out.negative = item[i] == '-';
    if (out.negative) s += '-';  // from_chars takes no plus sign
    ++i;
  }
  long before = 0;  // significant digits before the point
  long zeros = 0;   // zeros after the point before the first significant digit
  bool significant = false;
  std::size_t mantissa = 0;
  for (; i < item.size() && isDigit(item[i]); ++i, ++mantissa) {
    s += item[i];
    significant = significant || item[i] != '0';
    if (significant) ++before;
  }
  if (i < item.size() && item[i] == '.') {
    s += item[i++];
    for (; i < item.size() && isDigit(item[i]); ++i, ++mantissa) {
      s += item[i];
      if (!significant && item[i] == '0') ++zeros;
      significant = significant || item[i] != '0';
    }
  }
  if (mantissa == 0) return false;
  long exponent = 0;
  if (i < item.size() && isExponentMark(item[i])) {
    s += 'e';
    ++i;
    bool minus = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
      minus = item[i] == '-';
      s += item[i++];
    }
    std::size_t digits = 0;
    for (; i < item.size() && isDigit(item[i]); ++i, ++digits) {
      s += item[i];
      // Beyond a million the exponent is out of every range alike.
      if (exponent < 1000000L) exponent = exponent * 10 + (item[i] - '0');
    }
    if (digits == 0) return false;
    if (minus) exponent = -exponent;
  }
  if (i != item.size()) return false;
  out.magnitude = (before > 0 ? before : -zeros) + exponent;
  return true;
}

// The decimal text rounded once to T. std::from_chars reads the classic
// form whatever the locale; it reports a value too large or too small for T
// alike, and the magnitude tells which: a value too small reads as a zero
// of its sign.
template <typename T>
NumberRead readAs(std::string_view item, T& value) {
  RealText r;
  if (!scanReal(item, r)) return NumberRead::notNumber;
  T v{};
  const char* first = r.text.data();
  const char* last = first + r.text.size();
  const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (end != last) return NumberRead::notNumber;
  if (ec == std::errc::result_out_of_range) {
    if (r.magnitude > 0) return NumberRead::outOfRange;
    v = r.negative ? -T{0} : T{0};
  } else if (ec != std::errc()) {
    return NumberRead::notNumber;
  }
  if (std::fabs(v) > static_cast<T>(std::numeric_limits<float>::max())) return NumberRead::outOfRange;
  value = v;
  return NumberRead::ok;
}

}  // namespace

int decimalsWritten(std::string_view text) {
  text = trim(text);
  if (text.find_first_of(kExponentMarks) != std::string_view::npos) return 6;
  const std::size_t dot = text.find('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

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

NumberRead readRealItem(std::string_view item, float& value) {
  return readAs(item, value);
}

bool parseRealItem(std::string_view item, float& value) {
  return readRealItem(item, value) == NumberRead::ok;
}

NumberRead readDecimalItem(std::string_view item, double& value) {
  return readAs(item, value);
}

std::string numberFault(std::string_view typed, NumberRead r, std::string_view what) {
  switch (r) {
    case NumberRead::ok:
      break;
    case NumberRead::outOfRange:
      return "'" + std::string(typed) + "' is out of range: numbers are taken up to " +
             shortest(std::numeric_limits<float>::max()) + " in size";
    case NumberRead::notNumber:
      return "'" + std::string(typed) + "' is not " + std::string(what);
  }
  return "";
}

std::string countText(double count) {
  // 2^53: every whole number up to it is a double.
  constexpr double kExact = 9007199254740992.0;
  char buf[64];
  if (!std::isfinite(count)) return "more than 1e+308";
  if (count >= 0.0 && count <= kExact) {
    const auto r = std::to_chars(buf, buf + sizeof buf, count, std::chars_format::fixed, 0);
    return std::string(buf, r.ptr);
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, count, std::chars_format::scientific, 1);
  return "about " + std::string(buf, r.ptr);
}

}  // namespace meldon
