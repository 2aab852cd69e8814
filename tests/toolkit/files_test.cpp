// The tools' files: inputs read with limits, outputs checked before
// anything is computed and written through a temporary file.
#include "toolkit/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "test_folder.h"
#include "toolkit/error.h"

namespace meldon {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each test.
class Files : public test::TestFolder {
 protected:
  void SetUp() override { makeFolder("toolkit"); }
  // Files of the folder other than those named.
  std::vector<std::string> others(const std::vector<std::string>& known) const {
    std::vector<std::string> v;
    for (const std::string& n : names()) {
      if (std::find(known.begin(), known.end(), n) == known.end()) v.push_back(n);
    }
    return v;
  }
};

// The message of the ToolError that f throws; "" when it throws none.
template <class F>
std::string refusal(F f) {
  try {
    f();
  } catch (const ToolError& e) {
    EXPECT_EQ(e.status, kExitUsage);
    return e.message;
  }
  return "";
}

// ---------------------------------------------------------------- inputs

TEST_F(Files, ReadsARegularFile) {
  write("p.csv", "T_C,P_bar\r\n5,70\n");
  EXPECT_EQ(readInputFile({"--points", at("p.csv")}), "T_C,P_bar\r\n5,70\n");
}

TEST_F(Files, RefusesWhatIsNoFeedOrPointsFile) {
  fs::create_directories(dir / "folder");
  write("long.csv", "5,70\n" + std::string(kMaxInputLine + 1, '1') + "\n");
  write("limit.csv", std::string(kMaxInputLine, '1') + "\r\n");  // the CR does not count
  write("large.csv", std::string(kMaxInputBytes + 1, '\n'));
  fs::create_symlink(at("missing"), dir / "dangling");
  struct Case {
    const char* name;
    std::string path;
    const char* fragment;
  };
  const Case cases[] = {
      {"empty path", "", "--points: the path is empty"},
      {"missing", at("missing.csv"), "cannot open"},
      {"dangling link", at("dangling"), "cannot open"},
      {"folder", at("folder"), "is a folder, not a file"},
      {"endless device", "/dev/zero", "is not a regular file"},
      {"character device", "/dev/null", "is not a regular file"},
      {"line too long", at("long.csv"), "line 2 is longer than 4096 characters"},
      {"file too large", at("large.csv"), "is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = refusal([&] { readInputFile({"--points", c.path}); });
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
    EXPECT_NE(why.find("--points"), std::string::npos);
    // Refused at once, not after reading without end.
  }
  EXPECT_EQ(refusal([&] { readInputFile({"--points", at("limit.csv")}); }), "");
}

TEST_F(Files, RefusesAPipe) {
  const std::string fifo = at("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody writes to it: a reader that opened it would wait for ever.
  const std::string why = refusal([&] { readInputFile({"--feed-file", fifo}); });
  EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
}

// ---------------------------------------------------------------- checks

TEST_F(Files, RefusesOutputsThatWouldDestroyAFile) {
  write("feed.dat", "feed\n");
  write("out.csv", "old\n");
  fs::create_symlink(at("feed.dat"), dir / "link.dat");
  fs::create_hard_link(at("feed.dat"), dir / "hard.dat");
  fs::create_directories(dir / "sub");
  const std::string feed = at("feed.dat");
  const std::vector<NamedPath> in = {{"--feed-file", feed}};
  struct Case {
    const char* name;
    std::vector<NamedPath> outputs;
    const char* fragment;
  };
  const Case cases[] = {
      {"the input itself", {{"--csv", feed}}, "is the input file of --feed-file"},
      {"through ./", {{"--csv", (dir / "." / "feed.dat").string()}}, "is the input file"},
      {"through ..", {{"--svg", (dir / "sub" / ".." / "feed.dat").string()}}, "is the input file"},
      {"through a symbolic link", {{"--csv", at("link.dat")}}, "is the input file"},
      {"through a hard link", {{"--csv", at("hard.dat")}}, "is the input file"},
      {"two outputs, one file", {{"--csv", at("new.csv")}, {"--svg", at("new.csv")}}, "--svg: "},
      {"two outputs, spelt apart",
       {{"--csv", at("out.csv")}, {"--svg", (dir / "sub" / ".." / "out.csv").string()}},
       "is also the output of --csv"},
      {"two on standard output", {{"--csv", "-"}, {"--svg", "-"}}, "already the output of --csv"},
      {"empty path", {{"--csv", ""}}, "--csv: the path is empty"},
      {"a folder", {{"--csv", at("sub")}}, "is a folder"},
      {"missing folder", {{"--csv", at("nowhere/x.csv")}}, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = refusal([&] { checkOutputs(in, c.outputs); });
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
  }
  // Distinct files pass, and so does standard output beside a file.
  EXPECT_EQ(refusal([&] { checkOutputs(in, {{"--csv", at("out.csv")}, {"--svg", "-"}}); }), "");
}

TEST_F(Files, RefusesAFolderThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  fs::create_directories(dir / "ro");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const std::string why = refusal([&] { checkOutputs({}, {{"--csv", at("ro/x.csv")}}); });
  fs::permissions(dir / "ro", fs::perms::owner_all);
  EXPECT_NE(why.find("is not writable"), std::string::npos) << why;
}

// ---------------------------------------------------------------- writing

TEST_F(Files, ReplacesAFileWholeKeepingItsPermissions) {
  write("out.csv", "old contents that are longer than the new\n");
  ASSERT_EQ(::chmod(at("out.csv").c_str(), 0640), 0);
  std::ostringstream out;
  writeOutput({"--csv", at("out.csv")}, "new\n", out);
  EXPECT_EQ(read("out.csv"), "new\n");
  EXPECT_EQ(fs::status(at("out.csv")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(others({"out.csv"}), std::vector<std::string>{});
}

TEST_F(Files, WritesThroughASymbolicLink) {
  write("target.csv", "old\n");
  fs::create_symlink("target.csv", dir / "link.csv");
  std::ostringstream out;
  writeOutput({"--csv", at("link.csv")}, "new\n", out);
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(read("target.csv"), "new\n");
}

TEST_F(Files, DashIsStandardOutput) {
  std::ostringstream out;
  writeOutput({"--csv", "-"}, "a,b\n", out);
  EXPECT_EQ(out.str(), "a,b\n");
  EXPECT_EQ(others({}), std::vector<std::string>{});
}

// A stream whose every write fails, as standard output on a full disk.
struct FullBuf : std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(Files, AFailedWriteToStandardOutputIsAnError) {
  FullBuf full;
  std::ostream out(&full);
  const std::string why = refusal([&] { writeOutput({"--csv", "-"}, "a,b\n", out); });
  EXPECT_NE(why.find("cannot write standard output"), std::string::npos) << why;
}

TEST_F(Files, AFullDeviceIsAnError) {
  std::ostringstream out;
  const std::string why = refusal([&] { writeOutput({"--csv", "/dev/full"}, "a,b\n", out); });
  EXPECT_NE(why.find("--csv: cannot write /dev/full"), std::string::npos) << why;
  EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
  // /dev/full itself is still the device.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(Files, AWriteThatFailsHalfWayLeavesTheOldFile) {
  const std::string old = "the old file, whole\n";
  write("out.csv", old);
  // The file-size limit makes the write stop at 100 bytes, as a full disk
  // would; the signal it raises is ignored so that write reports EFBIG.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::ostringstream out;
  const std::string why = refusal([&] {
    writeOutput({"--svg", at("out.csv")}, std::string(5000, 'x'), out);
  });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_NE(why.find("--svg: cannot write"), std::string::npos) << why;
  EXPECT_NE(why.find("the file was left as it was"), std::string::npos) << why;
  EXPECT_EQ(read("out.csv"), old);
  // No temporary file is left behind.
  EXPECT_EQ(others({"out.csv"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace meldon
