#include "transcript_diff.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace meldon {
namespace {

// Lines of a text; a text that does not end with a line break has a last
// line marked as such, so that a missing final line break shows as a change.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(std::string(text.substr(start)) + "\x01");  // no final line break
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A line quoted, with control bytes escaped and trailing blanks counted.
std::string show(const std::string& raw) {
  std::string text = raw;
  bool unterminated = false;
  if (!text.empty() && text.back() == '\x01') {
    text.pop_back();
    unterminated = true;
  }
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "\"";
  std::size_t trailing = 0;
  while (trailing < text.size() && text[text.size() - 1 - trailing] == ' ') ++trailing;
  if (trailing > 0) out += "  (" + std::to_string(trailing) + " trailing blank" + (trailing > 1 ? "s)" : ")");
  if (unterminated) out += "  (no line break at the end)";
  return out;
}

struct Op {
  char kind;         // ' ' same, '-' expected only, '+' actual only
  std::size_t e, a;  // 0-based line numbers in expected and actual
};

// Edit script by the longest common subsequence of the middle part (after
// the common head and tail are taken off); a middle too large for the table
// is compared line by line instead.
std::vector<Op> editScript(const std::vector<std::string>& x, const std::vector<std::string>& y) {
  std::size_t head = 0;
  while (head < x.size() && head < y.size() && x[head] == y[head]) ++head;
  std::size_t tail = 0;
  while (tail < x.size() - head && tail < y.size() - head && x[x.size() - 1 - tail] == y[y.size() - 1 - tail])
    ++tail;
  const std::size_t n = x.size() - head - tail;
  const std::size_t m = y.size() - head - tail;

  std::vector<Op> ops;
  for (std::size_t k = 0; k < head; ++k) ops.push_back({' ', k, k});
  constexpr std::size_t kMaxCells = 16'000'000;
  if (n * m <= kMaxCells) {
    // len[i][j]: common subsequence length of x[head+i..] and y[head+j..].
    std::vector<unsigned> len((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> unsigned& { return len[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        at(i, j) = x[head + i] == y[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && x[head + i] == y[head + j]) {
        ops.push_back({' ', head + i++, head + j++});
      } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
        ops.push_back({'-', head + i++, head + j});
      } else {
        ops.push_back({'+', head + i, head + j++});
      }
    }
  } else {
    for (std::size_t k = 0; k < std::max(n, m); ++k) {
      if (k < n && k < m && x[head + k] == y[head + k]) {
        ops.push_back({' ', head + k, head + k});
        continue;
      }
      if (k < n) ops.push_back({'-', head + k, head + std::min(k, m)});
      if (k < m) ops.push_back({'+', head + std::min(k, n), head + k});
    }
  }
  for (std::size_t k = 0; k < tail; ++k) ops.push_back({' ', x.size() - tail + k, y.size() - tail + k});
  return ops;
}

}  // namespace

std::string lineDiff(std::string_view expected, std::string_view actual) {
  if (expected == actual) return {};
  const std::vector<std::string> x = splitLines(expected);
  const std::vector<std::string> y = splitLines(actual);
  const std::vector<Op> ops = editScript(x, y);

  constexpr std::size_t kContext = 2;
  constexpr int kMaxShown = 120;
  std::vector<bool> keep(ops.size(), false);
  for (std::size_t k = 0; k < ops.size(); ++k) {
    if (ops[k].kind == ' ') continue;
    const std::size_t from = k >= kContext ? k - kContext : 0;
    for (std::size_t c = from; c < std::min(ops.size(), k + kContext + 1); ++c) keep[c] = true;
  }

  std::string out = "expected " + std::to_string(x.size()) + " lines, got " + std::to_string(y.size()) +
                    " (\"-\" expected, \"+\" actual, line numbers of each side)\n";
  int shown = 0;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    if (!keep[k]) continue;
    if (k > 0 && !keep[k - 1]) out += "  ...\n";
    if (++shown > kMaxShown) {
      out += "  ... (more differences)\n";
      break;
    }
    const Op& op = ops[k];
    char num[48];
    if (op.kind == '-') {
      std::snprintf(num, sizeof num, "- %5zu      : ", op.e + 1);
      out += num + show(x[op.e]) + "\n";
    } else if (op.kind == '+') {
      std::snprintf(num, sizeof num, "+       %5zu: ", op.a + 1);
      out += num + show(y[op.a]) + "\n";
    } else {
      std::snprintf(num, sizeof num, "  %5zu %5zu: ", op.e + 1, op.a + 1);
      out += num + show(x[op.e]) + "\n";
    }
  }
  return out;
}

}  // namespace meldon
