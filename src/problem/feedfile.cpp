#include "problem/feedfile.h"

#include <algorithm>

#include "problem/numbers.h"

namespace meldon {
namespace {

constexpr std::size_t kRecordWidth = 48;  // columns read from each line
constexpr int kImpliedDecimals = 7;       // of a fraction written without a point

// The field of columns first..last (1-based) of a line padded with blanks.
std::string_view columns(std::string_view text, std::size_t first, std::size_t last) {
  return text.substr(first - 1, last - first + 1);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The field with its blanks taken out.
std::string squeeze(std::string_view field) {
  std::string s;
  for (char c : field) {
    if (c != ' ') s += c;
  }
  return s;
}

// Reads one line of at most kRecordWidth significant characters; the rest of
// a longer line is skipped without being stored. A CR that ends the line
// (CR LF line ends) is dropped. False at the end of the file. budget: the
// bytes the file may still take; the line stops when it is spent.
bool nextRecordLine(std::istream& in, std::string& text, long& budget) {
  text.clear();
  std::size_t length = 0;
  bool any = false;
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    if (budget <= 0) break;
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    --budget;
    any = true;
    if (c == '\n') break;
    if (length <= kRecordWidth) text += static_cast<char>(c);
    ++length;
  }
  if (!any) return false;
  if (length == text.size() && !text.empty() && text.back() == '\r') text.pop_back();
  return true;
}

}  // namespace

bool feedCode(std::string_view field, int& code) {
  const std::string s = squeeze(field);
  if (s.empty()) {
    code = 0;
    return true;
  }
  return parseIntItem(s, code);
}

bool feedFraction(std::string_view field, float& frac) {
  const std::string s = squeeze(field);
  if (s.empty()) {
    frac = 0.0f;
    return true;
  }
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t ndigits = 0;
  int npoints = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (isDigit(s[k])) {
      ++ndigits;
    } else if (s[k] == '.') {
      ++npoints;
    } else {
      return false;
    }
  }
  if (ndigits == 0 || npoints > 1) return false;
  // The decimal text is rounded once to a float: without a point the digits
  // are scaled by 1e-7 in the text itself, not by a float product.
  const std::string text = npoints == 1 ? s : s + "e-" + std::to_string(kImpliedDecimals);
  return parseRealItem(text, frac);
}

bool feedRecord(std::string_view text, FeedRecord& rec) {
  std::string padded(text.substr(0, std::min(text.size(), kRecordWidth)));
  padded.resize(kRecordWidth, ' ');
  const std::string_view t(padded);
  if (!feedCode(columns(t, 1, 2), rec.code)) return false;
  rec.name.set(columns(t, 5, 32));
  return feedFraction(columns(t, 40, 48), rec.frac);
}

bool readFeedRecords(std::istream& in, FeedRecord (&rec)[kFeedRecords], FeedFileFault& fault) {
  std::string text;
  long budget = kFeedFileMaxBytes;
  for (int r = 0; r < kFeedRecords; ++r) {
    fault.line = r + 1;
    const bool got = nextRecordLine(in, text, budget);
    if (budget <= 0) {
      fault.why = "the first " + std::to_string(kFeedRecords) + " lines take more than " +
                  std::to_string(kFeedFileMaxBytes >> 20) + " MiB";
      return false;
    }
    if (!got) {
      fault.why =
          "the file has " + std::to_string(r) + " lines; " + std::to_string(kFeedRecords) + " are needed";
      return false;
    }
    if (!feedRecord(text, rec[r])) {
      int code = 0;
      const bool codeOk = feedCode(columns(text + std::string(kRecordWidth, ' '), 1, 2), code);
      fault.why = codeOk
                      ? "the mole fraction in columns 40-48 is not a number (it is written in fixed point, "
                        "as 0.9000000 or 9000000, without an exponent)"
                      : "the code in columns 1-2 is not a number";
      return false;
    }
  }
  fault = FeedFileFault{};
  return true;
}

void feedOfRecords(const FeedRecord (&rec)[kFeedRecords], Feed& feed) {
  feed = Feed{};
  for (const FeedRecord& r : rec) {
    if (r.frac == 0.0f) continue;
    const int i = ++feed.ncomp;
    feed.icode(i) = r.code;
    feed.cname(i) = r.name;
    feed.zfeed(i) = r.frac;
  }
}

}  // namespace meldon
