// Fields and records of FEED.DAT, and the file reader on awkward files.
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

TEST(FeedField, Code) {
  struct Case {
    const char* field;
    bool ok;
    int code;
  } cases[] = {
      {" 1", true, 1},  {"1 ", true, 1},   {"16", true, 16},       {"  ", true, 0},
      {"17", true, 17}, {"-1", true, -1},  {"+3", true, 3},        {"1a", false, 0},
      {"..", false, 0}, {"\t1", false, 0}, {"\x01\x02", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    int code = 99;
    ASSERT_EQ(c.ok, feedCode(c.field, code));
    if (c.ok) {
      EXPECT_EQ(c.code, code);
    }
  }
}

TEST(FeedField, Fraction) {
  // Expected values: the decimal value of the field, rounded to float by the
  // compiler from the literal (an implied point moves it 7 places left).
  struct Case {
    const char* field;
    bool ok;
    float frac;
  } cases[] = {
      {"0.9000000", true, 0.9f},
      {"  0.90   ", true, 0.9f},
      {"5000000  ", true, 0.5f},  // no point: last 7 digits are decimals
      {"  5000000", true, 0.5f},
      {"0500000  ", true, 0.05f},  // the example of the file's description
      {"1        ", true, 1e-7f},
      {"12345678 ", true, 1.2345678f},
      {"999999999", true, 99.9999999f},
      {"99999999.", true, 99999999.0f},
      {"0. 5", true, 0.5f},  // blanks inside are ignored
      {"5 000 000", true, 0.5f},
      {".1       ", true, 0.1f},
      {"-0.1     ", true, -0.1f},
      {"+.25     ", true, 0.25f},
      {"         ", true, 0.0f},
      {"0.0000000", true, 0.0f},
      {"0000000  ", true, 0.0f},
      {"1.2.3    ", false, 0.0f},
      {"1.0E-1   ", false, 0.0f},  // fixed point only, no exponent
      {"abc      ", false, 0.0f},
      {".        ", false, 0.0f},
      {"-        ", false, 0.0f},
      {"0.5-     ", false, 0.0f},
      {"nan      ", false, 0.0f},
      {"\xff\xfe\x00\x01", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    float frac = 42.0f;
    ASSERT_EQ(c.ok, feedFraction(c.field, frac));
    if (c.ok) {
      EXPECT_EQ(c.frac, frac);
    } else {
      EXPECT_EQ(42.0f, frac);
    }
  }
}

TEST(FeedRecord, FixedColumns) {
  FeedRecord rec;
  //                 1234567890123456789012345678901234567890123456789
  ASSERT_TRUE(feedRecord(" 1  Methane                            0.9000000 ignored", rec));
  EXPECT_EQ(1, rec.code);
  EXPECT_EQ("Methane                     ", rec.name.view());
  EXPECT_EQ(0.9f, rec.frac);
}

TEST(FeedRecord, ColumnsBetweenFieldsAreIgnored) {
  FeedRecord rec;
  ASSERT_TRUE(feedRecord("2 xxEthane                      zzzzzzz5000000  xyz", rec));
  EXPECT_EQ(2, rec.code);
  EXPECT_EQ("Ethane                      ", rec.name.view());
  EXPECT_EQ(0.5f, rec.frac);
}

TEST(FeedRecord, ShortLinesReadAsPaddedWithBlanks) {
  struct Case {
    const char* name;
    const char* text;
    int code;
    const char* cname;
  } cases[] = {
      {"empty", "", 0, "                            "},
      {"code only", "7", 7, "                            "},
      {"name cut", " 3  Prop", 3, "Prop                        "},
      {"fraction missing", "16  Toluene", 16, "Toluene                     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeedRecord rec;
    ASSERT_TRUE(feedRecord(c.text, rec));
    EXPECT_EQ(c.code, rec.code);
    EXPECT_EQ(c.cname, rec.name.view());
    EXPECT_EQ(0.0f, rec.frac);
  }
}

TEST(FeedRecord, LineEndingInsideTheFractionField) {
  FeedRecord rec;
  // The field holds "0.25" and blanks: the line ends at column 43.
  ASSERT_TRUE(feedRecord(" 1  Methane                            0.25", rec));
  EXPECT_EQ(0.25f, rec.frac);
}

TEST(FeedRecord, MalformedFieldsAndBinaryBytes) {
  FeedRecord rec;
  EXPECT_FALSE(feedRecord("x1  Methane                            0.9000000", rec));
  EXPECT_FALSE(feedRecord(" 1  Methane                            0.9x00000", rec));
  std::string binary(200, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
  EXPECT_FALSE(feedRecord(binary, rec));
  // A name of any bytes is taken as it is.
  std::string odd = " 1  ";
  odd += std::string(28, '\xff');
  odd += std::string(7, ' ') + "0.5";
  ASSERT_TRUE(feedRecord(odd, rec));
  EXPECT_EQ(std::string(28, '\xff'), rec.name.view());
}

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
