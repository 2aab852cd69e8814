// Whole-dialogue transcripts. Each tests/transcripts/NAME.in is the standard
// input of one run; NAME.out is the exact standard output, NAME.err the exact
// standard error (absent: empty) and NAME.status the exit status (absent: 0).
// NAME.DAT, when present, is the FEED.DAT of the run. Every run happens in a
// fresh empty directory that is the current directory meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainprog.h"
#include "transcript_diff.h"

namespace fs = std::filesystem;

namespace meldon {
namespace {

const fs::path kDir = MELDON_TRANSCRIPTS;

std::vector<std::string> transcriptNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(kDir, ec)) {
    if (e.path().extension() == ".in") names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool slurp(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

struct Outcome {
  std::string out, err;
  int status = 0;
};

// A fresh empty directory, current while the object lives.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "meldon-transcript-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    home_ = fs::current_path();
    fs::current_path(dir_);
  }
  ~Sandbox() {
    if (dir_.empty()) return;
    fs::current_path(home_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  bool ok() const { return !dir_.empty(); }

 private:
  fs::path dir_, home_;
};

Outcome runDialogue(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  auto st = std::make_unique<State>();
  st->scr.os = &out;
  Console con{&in, &st->scr, &err, 0};
  Outcome r;
  r.status = mainprog(*st, con);
  r.out = out.str();
  r.err = err.str();
  return r;
}

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, MatchesByteForByte) {
  const std::string name = GetParam();
  std::string input, expectedOut, expectedErr, statusText;
  ASSERT_TRUE(slurp(kDir / (name + ".in"), input)) << "cannot read " << name << ".in";
  ASSERT_TRUE(slurp(kDir / (name + ".out"), expectedOut)) << "cannot read " << name << ".out";
  if (!slurp(kDir / (name + ".err"), expectedErr)) expectedErr.clear();
  int expectedStatus = 0;
  if (slurp(kDir / (name + ".status"), statusText)) expectedStatus = std::atoi(statusText.c_str());

  Outcome got;
  {
    Sandbox box;
    ASSERT_TRUE(box.ok()) << "cannot make a temporary directory";
    const fs::path dat = kDir / (name + ".DAT");
    if (fs::exists(dat)) fs::copy_file(dat, "FEED.DAT");
    got = runDialogue(input);
  }

  EXPECT_EQ(expectedStatus, got.status) << "exit status of " << name;
  const std::string outDiff = lineDiff(expectedOut, got.out);
  EXPECT_TRUE(outDiff.empty()) << "standard output of " << name << " differs:\n" << outDiff;
  const std::string errDiff = lineDiff(expectedErr, got.err);
  EXPECT_TRUE(errDiff.empty()) << "standard error of " << name << " differs:\n" << errDiff;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
  std::string s = info.param;
  for (char& c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(Files, Transcript, testing::ValuesIn(transcriptNames()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Transcript);

// The diff that a failing transcript prints.
TEST(LineDiff, EqualTextsGiveNothing) {
  EXPECT_EQ("", lineDiff("a\n b \n", "a\n b \n"));
}

TEST(LineDiff, NamesTheChangedLineWithTrailingBlanksShown) {
  const std::string d = lineDiff("one\ntwo \nthree\n", "one\ntwo\nthree\n");
  EXPECT_NE(std::string::npos, d.find("-     2      : \"two \"  (1 trailing blank)")) << d;
  EXPECT_NE(std::string::npos, d.find("+           2: \"two\"")) << d;
  EXPECT_NE(std::string::npos, d.find("      1     1: \"one\"")) << d;
}

TEST(LineDiff, ShowsAnInsertedLineAndAMissingFinalBreak) {
  const std::string d = lineDiff("a\nb\nc\n", "a\nx\nb\nc");
  EXPECT_NE(std::string::npos, d.find("+           2: \"x\"")) << d;
  EXPECT_NE(std::string::npos, d.find("(no line break at the end)")) << d;
  EXPECT_EQ(std::string::npos, d.find("-     2")) << d;  // b is common to both sides
}

}  // namespace
}  // namespace meldon
