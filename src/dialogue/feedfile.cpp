#include "dialogue/feedfile.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue/feed.h"
#include "problem/feedfile.h"

namespace meldon {
namespace {

// The name looked up, padded to 12 characters as the messages show it.
constexpr std::string_view kFeedfn = "FEED.DAT    ";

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

  FeedRecord fd[kFeedRecords];
  FeedFileFault fault;
  const bool readable = readFeedRecords(in, fd, fault);
  in.close();
  if (!readable) {
    result = FeedFile::unreadable;
    return tellAndWait(con, " Error reading " + std::string(kFeedfn) + ".  Please check the file.");
  }

  Feed taken;
  feedOfRecords(fd, taken);
  if (taken.ncomp == 0) {
    result = FeedFile::empty;
    return tellAndWait(
        con, " Every mole fraction in " + std::string(kFeedfn) + " is zero.  Please check the file.");
  }

  Feed& feed = st.feed;
  feed.ncomp = taken.ncomp;
  for (int i = 1; i <= taken.ncomp; ++i) {
    feed.icode(i) = taken.icode(i);
    feed.cname(i) = taken.cname(i);
    feed.zfeed(i) = taken.zfeed(i);
  }
  result = FeedFile::read;
  const float s = fractionSum(feed.zfeed, feed.ncomp);
  if (sumAccepted(s)) return Flow::go;

  blank(con, 2);
  line(con, " The sum of the Mole Fractions is : " + fixed(s, 7, 4));
  line(con);
  line(con, " Do you wish to re-input the Mole Fractions? (No=1 Yes=2)");
  line(con, " If NOT, the program will normalize the mole fractions.");
  line(con);
  int answer = 0;
  if (readInt(con, answer) != Got::ok) return fail(con, "the answer to the FEED.DAT sum question");
  if (answer == 1 && s != 0.0f) {
    normalise(feed.zfeed, feed.ncomp, s);
  } else if (answer == 1 || answer == 2) {
    // A sum of exactly 0 cannot be divided by: the fractions are typed anew.
    return fracin(st, con, feed.zfeed);
  }
  return Flow::go;
}

}  // namespace meldon
