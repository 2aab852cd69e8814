#include "data/screen.h"

#include <charconv>
#include <cmath>

namespace meldon {

namespace {

// Writes text as it is; a screen without a stream discards it.
void write(Screen& scr, std::string_view text) {
  ++scr.nput;
  if (scr.os != nullptr) scr.os->write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Every output statement starts on a new line: an open line is ended first.
void startLine(Screen& scr) {
  if (scr.open) write(scr, "\n");
  scr.open = false;
}

}  // namespace

void put(Screen& scr, std::string_view text) {
  startLine(scr);
  write(scr, text);
  scr.open = !text.empty() && text.back() != '\n';
}

void line(Screen& scr, std::string_view text) {
  startLine(scr);
  write(scr, text);
  write(scr, "\n");
}

void blank(Screen& scr, int n) {
  startLine(scr);
  for (int i = 0; i < n; ++i) write(scr, "\n");
}

void clrscr(Screen& scr) {
  blank(scr, 26);
}

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
}

std::string rjust(std::string_view text, int w) {
  if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, static_cast<std::size_t>(w)));
  return blanks(w - static_cast<int>(text.size())) + std::string(text);
}

std::string fixed(float value, int w, int d) {
  std::string s;
  if (std::isnan(value)) {
    s = "NaN";
  } else if (std::isinf(value)) {
    const bool neg = value < 0.0f;
    s = w >= (neg ? 9 : 8) ? "Infinity" : "Inf";
    if (neg) s = "-" + s;
  } else {
    s = fixedDecimals(static_cast<double>(value), d);
    if (static_cast<int>(s.size()) > w) {
      // Drop the zero before the point when that alone makes it fit.
      const std::size_t zero = s[0] == '-' ? 1 : 0;
      if (static_cast<int>(s.size()) == w + 1 && s.size() > zero + 1 && s[zero] == '0' &&
          s[zero + 1] == '.') {
        s.erase(zero, 1);
      }
    }
  }
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return rjust(s, w);
}

std::string fixedOrExponent(float value, int w, int d) {
  const std::string f = fixed(value, w, d);
  if (f.find('*') == std::string::npos || !std::isfinite(value)) return f;
  char buf[64];
  const auto shortestText = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (shortestText.ptr - buf < w) return rjust(std::string(buf, shortestText.ptr), w);
  for (int digits = 8; digits >= 0; --digits) {
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits);
    if (r.ptr - buf < w) return rjust(std::string(buf, r.ptr), w);
  }
  return f;
}

std::string fixedDecimals(double value, int d) {
  // Room for the 309 digits of the largest double, its sign, point and d
  // decimals.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, d);
  if (r.ec != std::errc()) return "*";
  return std::string(buf, r.ptr);
}

std::string ifield(int value, int w) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return rjust(s, w);
}

}  // namespace meldon
