// The FEED.DAT reader of the dialogue on awkward files.
#include "dialogue/feedfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace meldon {
namespace {

// The reader on a file in a fresh directory.
class FeedFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "meldon-feedfile-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    dir_ = pattern;
    home_ = fs::current_path();
    fs::current_path(dir_);
    st_ = std::make_unique<State>();
    st_->scr.os = &out_;
  }
  void TearDown() override {
    fs::current_path(home_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& bytes) {
    std::ofstream f("FEED.DAT", std::ios::binary);
    f << bytes;
  }
  Flow run(const std::string& keys, FeedFile& result) {
    in_.str(keys);
    Console con{&in_, &st_->scr, &err_, 0};
    const Flow flow = feedrd(*st_, con, result);
    status_ = con.status;
    return flow;
  }
  static std::string record(int code, const char* name, const char* frac) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%2d  %-28s       %-9s", code, name, frac);
    return buf;
  }
  // Sixteen records, fractions given for the first ones, the rest "0.0000000".
  static std::string file(std::initializer_list<const char*> fracs, const char* eol = "\n") {
    static const char* names[16] = {"Methane",   "Ethane",           "Propane",  "i-Butane",
                                    "n-Butane",  "Hydrogen Sulfide", "Nitrogen", "Carbon Dioxide",
                                    "n-Pentane", "Isopentane",       "Hexane",   "Heptane",
                                    "Octane",    "Nonane",           "Decane",   "Toluene"};
    std::string s;
    auto it = fracs.begin();
    for (int c = 1; c <= 16; ++c) {
      s += record(c, names[c - 1], it != fracs.end() ? *it++ : "0.0000000") + eol;
    }
    return s;
  }

  fs::path dir_, home_;
  std::unique_ptr<State> st_;
  std::istringstream in_;
  std::ostringstream out_, err_;
  int status_ = 0;
};

TEST_F(FeedFileTest, TakesTheNonZeroRecordsInFileOrder) {
  write(file({"0.0000000", "0.1000000", "0.9000000"}));
  FeedFile result = FeedFile::missing;
  ASSERT_EQ(Flow::go, run("", result));
  EXPECT_EQ(FeedFile::read, result);
  ASSERT_EQ(2, st_->feed.ncomp);
  EXPECT_EQ(2, st_->feed.icode(1));
  EXPECT_EQ(3, st_->feed.icode(2));
  EXPECT_EQ("Ethane                      ", st_->feed.cname(1).view());
  EXPECT_EQ(0.1f, st_->feed.zfeed(1));
  EXPECT_EQ(0.9f, st_->feed.zfeed(2));
  EXPECT_EQ("", out_.str()) << "a good file with sum 1 shows nothing";
}

TEST_F(FeedFileTest, CrLfLinesReadLikeLf) {
  // A record that ends inside the fraction field, then CR LF.
  std::string s = file({"0.5", "0.5"}, "\r\n");
  write(s);
  FeedFile result = FeedFile::missing;
  ASSERT_EQ(Flow::go, run("", result));
  ASSERT_EQ(FeedFile::read, result);
  ASSERT_EQ(2, st_->feed.ncomp);
  EXPECT_EQ(0.5f, st_->feed.zfeed(2));
}

TEST_F(FeedFileTest, ShortRecordEndingWithCrInsideTheField) {
  std::string s;
  s += " 1  Methane                            0.5\r\n";  // CR in column 43
  s += " 2  Ethane                             5000000\r\n";
  for (int c = 3; c <= 16; ++c) s += record(c, "x", "") + "\r\n";
  write(s);
  FeedFile result = FeedFile::missing;
  ASSERT_EQ(Flow::go, run("", result));
  ASSERT_EQ(FeedFile::read, result);
  ASSERT_EQ(2, st_->feed.ncomp);
  EXPECT_EQ(0.5f, st_->feed.zfeed(1));
  EXPECT_EQ(0.5f, st_->feed.zfeed(2));
}

TEST_F(FeedFileTest, VeryLongLinesAreReadByTheirFirstColumns) {
  std::string s = file({"0.6000000", "0.4000000"});
  // Lengthen the first record to a megabyte of digits after column 48.
  const std::size_t eol = s.find('\n');
  s.insert(eol, std::string(1 << 20, '9'));
  write(s);
  FeedFile result = FeedFile::missing;
  ASSERT_EQ(Flow::go, run("", result));
  ASSERT_EQ(FeedFile::read, result);
  EXPECT_EQ(0.6f, st_->feed.zfeed(1));
}

TEST_F(FeedFileTest, BinaryFileIsUnreadable) {
  std::string s(4096, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 131 + 7) % 256);
  write(s);
  st_->feed.ncomp = 3;
  FeedFile result = FeedFile::read;
  ASSERT_EQ(Flow::go, run("\n", result));
  EXPECT_EQ(FeedFile::unreadable, result);
  EXPECT_EQ(3, st_->feed.ncomp) << "nothing of an unreadable file is used";
}

TEST_F(FeedFileTest, FileWithoutLineBreaksIsUnreadable) {
  write(std::string(1 << 20, '1'));
  FeedFile result = FeedFile::read;
  ASSERT_EQ(Flow::go, run("\n", result));
  EXPECT_EQ(FeedFile::unreadable, result);
}

TEST_F(FeedFileTest, EmptyFileIsUnreadable) {
  write("");
  FeedFile result = FeedFile::read;
  ASSERT_EQ(Flow::go, run("\n", result));
  EXPECT_EQ(FeedFile::unreadable, result);
}

TEST_F(FeedFileTest, SixteenthLineWithoutLineBreakCounts) {
  std::string s = file({"1.0000000"});
  s.pop_back();
  write(s);
  FeedFile result = FeedFile::missing;
  ASSERT_EQ(Flow::go, run("", result));
  EXPECT_EQ(FeedFile::read, result);
}

TEST_F(FeedFileTest, NormalisingDividesByTheSum) {
  write(file({"0.9000000", "0.2000000"}));
  FeedFile result = FeedFile::missing;
  ASSERT_EQ(Flow::go, run("1\n", result));
  ASSERT_EQ(FeedFile::read, result);
  // The sum in float is 0.9f + 0.2f; each fraction is divided by it in float.
  const float s = 0.9f + 0.2f;
  EXPECT_EQ(0.9f / s, st_->feed.zfeed(1));
  EXPECT_EQ(0.2f / s, st_->feed.zfeed(2));
  // Against the exact decimal values 0.9/1.1 and 0.2/1.1, in double.
  constexpr float kRel = 1e-6f;
  EXPECT_NEAR(0.9 / 1.1, st_->feed.zfeed(1), 0.9 / 1.1 * kRel);
  EXPECT_NEAR(0.2 / 1.1, st_->feed.zfeed(2), 0.2 / 1.1 * kRel);
}

TEST_F(FeedFileTest, SumOfZeroIsNotDividedBy) {
  write(file({"0.5000000", "-0.500000"}));
  FeedFile result = FeedFile::missing;
  // Answer 1 cannot divide by 0: the fractions are typed instead.
  ASSERT_EQ(Flow::go, run("1\n0.3\n0.7\n", result));
  ASSERT_EQ(FeedFile::read, result);
  EXPECT_EQ(0.3f, st_->feed.zfeed(1));
  EXPECT_EQ(0.7f, st_->feed.zfeed(2));
}

TEST_F(FeedFileTest, DirectoryNamedFeedDatEndsTheRun) {
  fs::create_directory("FEED.DAT");
  FeedFile result = FeedFile::read;
  EXPECT_EQ(Flow::stop, run("\n", result));
  EXPECT_EQ(1, status_);
  EXPECT_EQ("meldon: cannot read FEED.DAT: the file exists but cannot be opened\n", err_.str());
}

TEST_F(FeedFileTest, MalformedSumAnswerEndsTheRun) {
  write(file({"0.9000000", "0.2000000"}));
  FeedFile result = FeedFile::missing;
  EXPECT_EQ(Flow::stop, run("yes\n", result));
  EXPECT_EQ(1, status_);
  EXPECT_EQ("meldon: cannot read the answer to the FEED.DAT sum question\n", err_.str());
}

}  // namespace
}  // namespace meldon
