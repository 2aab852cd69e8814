#include "dialogue/feedfile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue/feed.h"

namespace meldon {
namespace {

// The name looked up, padded to 12 characters as the messages show it.
constexpr std::string_view kFeedfn = "FEED.DAT    ";
constexpr int kRecords = 16;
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
// (CR LF line ends) is dropped. False at the end of the file.
bool nextRecordLine(std::istream& in, std::string& text) {
  text.clear();
  std::size_t length = 0;
  bool any = false;
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    any = true;
    if (c == '\n') break;
    if (length <= kRecordWidth) text += static_cast<char>(c);
    ++length;
  }
  if (!any) return false;
  if (length == text.size() && !text.empty() && text.back() == '\r') text.pop_back();
  return true;
}

// The message block of a missing or unreadable file, and its pause.
Flow tellAndWait(Console& con, const std::string& message) {
  clrscr(con);
  blank(con, 2);
  line(con, blanks(10) + message);
  blank(con, 2);
  line(con, blanks(10) + " Press Return to Continue . . . ");
  blank(con, 2);
  return waitReturn(con, "the RETURN after the FEED.DAT message");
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
  const float v = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  frac = v;
  return true;
}

bool feedRecord(std::string_view text, FeedRecord& rec) {
  std::string padded(text.substr(0, std::min(text.size(), kRecordWidth)));
  padded.resize(kRecordWidth, ' ');
  const std::string_view t(padded);
  if (!feedCode(columns(t, 1, 2), rec.code)) return false;
  rec.name.set(columns(t, 5, 32));
  return feedFraction(columns(t, 40, 48), rec.frac);
}

// FEED.DAT reader: the 16 records, the feed of the records with a non-zero
// fraction, and the sum question when the fractions do not sum to 1 within
// 0.001 (1 divides them by the sum, 2 re-enters them, anything else keeps
// them). The codes are not examined here; the property loader refuses a code
// outside 1..16.
Flow feedrd(State& st, Console& con, FeedFile& result) {
  const std::filesystem::path path(std::string(kFeedfn.substr(0, 8)));
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    result = FeedFile::missing;
    return tellAndWait(con, " >> Cannot find file " + std::string(kFeedfn));
  }
  std::ifstream in;
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) return fail(con, "FEED.DAT: the file exists but cannot be opened");

  FeedRecord fd[kRecords];
  std::string text;
  bool readable = true;
  for (int r = 0; r < kRecords && readable; ++r) {
    readable = nextRecordLine(in, text) && feedRecord(text, fd[r]);
  }
  in.close();
  if (!readable) {
    result = FeedFile::unreadable;
    return tellAndWait(con, " Error reading " + std::string(kFeedfn) + ".  Please check the file.");
  }

  int n = 0;
  for (const FeedRecord& rec : fd) {
    if (rec.frac != 0.0f) ++n;
  }
  if (n == 0) {
    result = FeedFile::empty;
    return tellAndWait(
        con, " Every mole fraction in " + std::string(kFeedfn) + " is zero.  Please check the file.");
  }

  Feed& feed = st.feed;
  feed.ncomp = 0;
  float s = 0.0f;
  for (const FeedRecord& rec : fd) {
    if (rec.frac == 0.0f) continue;
    const int i = ++feed.ncomp;
    feed.icode(i) = rec.code;
    feed.cname(i) = rec.name;
    feed.zfeed(i) = rec.frac;
    s += rec.frac;
  }
  result = FeedFile::read;
  if (std::fabs(s - 1.0f) < 0.001f) return Flow::go;

  blank(con, 2);
  line(con, " The sum of the Mole Fractions is : " + fixed(s, 7, 4));
  line(con);
  line(con, " Do you wish to re-input the Mole Fractions? (No=1 Yes=2)");
  line(con, " If NOT, the program will normalize the mole fractions.");
  line(con);
  int answer = 0;
  if (readInt(con, answer) != Got::ok) return fail(con, "the answer to the FEED.DAT sum question");
  if (answer == 1 && s != 0.0f) {
    for (int i = 1; i <= feed.ncomp; ++i) feed.zfeed(i) = feed.zfeed(i) / s;
  } else if (answer == 1 || answer == 2) {
    // A sum of exactly 0 cannot be divided by: the fractions are typed anew.
    return fracin(st, con, feed.zfeed);
  }
  return Flow::go;
}

}  // namespace meldon
