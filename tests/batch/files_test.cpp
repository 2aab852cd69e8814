// meldon-batch never loses a file and never reports a false success: the
// destructive command lines, run through runBatch and through the built
// executable in a folder of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/cli.h"
#include "batch_run.h"
#include "test_folder.h"
#include "tool_process.h"

namespace meldon::batch {
namespace {

namespace fs = std::filesystem;
using batchtest::kGas;
using batchtest::Outcome;
using batchtest::run;

// The ten-component FEED.DAT of the interactive program, fixed columns.
std::string feedDat() {
  const char* rows[16][3] = {
      {" 1", "Methane", "0.8000000"},   {" 2", "Ethane", "0.1000000"},   {" 3", "Propane", "0.0500000"},
      {" 4", "i-Butane", "0.0200000"},  {" 5", "n-Butane", "0.0300000"}, {" 6", "H2S", "0.0000000"},
      {" 7", "Nitrogen", "0.0000000"},  {" 8", "CO2", "0.0000000"},      {" 9", "n-Pentane", "0.0000000"},
      {"10", "i-Pentane", "0.0000000"}, {"11", "Hexane", "0.0000000"},   {"12", "Heptane", "0.0000000"},
      {"13", "Octane", "0.0000000"},    {"14", "Nonane", "0.0000000"},   {"15", "Decane", "0.0000000"},
      {"16", "Toluene", "0.0000000"}};
  std::string s;
  for (const auto& r : rows) {
    std::string line = std::string(r[0]) + "  " + r[1];
    line.resize(39, ' ');
    s += line + r[2] + "\n";
  }
  return s;
}

class BatchFiles : public test::TestFolder {
 protected:
  void SetUp() override {
    makeFolder("batch");
    write("feed.dat", feedDat());
    write("points.csv", "T_C,P_bar\n5,70\n");
  }
};

// The built executable through the shell, in dir; returns its exit status.
int shell(const fs::path& dir, const std::string& command) {
  return test::shellIn(dir, command);
}

// Every way of writing onto a file the command reads is refused before
// anything is computed, and the file stays as it was.
TEST_F(BatchFiles, NeverWritesOntoAnInput) {
  fs::create_symlink("feed.dat", dir / "link.dat");
  const std::string feed = at("feed.dat");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string fragment;
  };
  const std::vector<std::string> base = {"curve", "--feed-file", feed,     "--from", "0",
                                         "--to",  "2",           "--step", "1"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> v = base;
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  const Case cases[] = {
      {"--csv onto the feed file", with({"--csv", feed}), "--csv: "},
      {"--svg onto the feed file", with({"--svg", feed}), "--svg: "},
      {"through ./", with({"--csv", (dir / "." / "feed.dat").string()}), "is the input file of --feed-file"},
      {"through a symbolic link", with({"--svg", at("link.dat")}), "is the input file of --feed-file"},
      {"margin onto its points",
       {"margin", "--feed", kGas, "--points", at("points.csv"), "--csv", at("points.csv")},
       "is the input file of --points"},
      {"--json onto the feed file", with({"--json", feed}), "--json: "},
      {"--json and --csv one file", with({"--csv", at("x.out"), "--json", at("x.out")}),
       "--json: " + at("x.out") + " is also the output of --csv"},
      {"profile onto its profile",
       {"profile", "--feed", kGas, "--profile", at("profile.csv"), "--svg", at("profile.csv")},
       "is the input file of --profile"},
      {"doses onto their profile",
       {"inhibitor", "--feed", kGas, "--profile", at("profile.csv"), "--json", at("profile.csv")},
       "is the input file of --profile"},
      {"formation temperatures onto their pressures",
       {"temperature", "--feed", kGas, "--pressures", at("pressures.csv"), "--csv", at("pressures.csv")},
       "is the input file of --pressures"},
      {"a composition file as the output",
       {"temperature", "--feed-file", at("gas.csv"), "--pressure", "70", "--json", at("gas.csv")},
       "is the input file of --feed-file"},
  };
  const std::string profile = "km,T_C,P_bar\n0,5,70\n", pressures = "70\n", gas = "C1,1\n";
  write("profile.csv", profile);
  write("pressures.csv", pressures);
  write("gas.csv", gas);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("feed.dat"), feedDat());
    EXPECT_EQ(read("points.csv"), "T_C,P_bar\n5,70\n");
    EXPECT_EQ(read("profile.csv"), profile);
    EXPECT_EQ(read("pressures.csv"), pressures);
    EXPECT_EQ(read("gas.csv"), gas);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"feed.dat", "gas.csv", "link.dat", "points.csv",
                                               "pressures.csv", "profile.csv"}));
}

TEST_F(BatchFiles, RefusedCommandsLeaveExistingOutputsAlone) {
  write("gas.csv", "an earlier curve\n");
  const std::vector<std::string> base = {"curve", "--feed", kGas, "--from", "0", "--to", "2", "--step", "1"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> v = base;
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {"--svg into a missing folder", with({"--csv", at("gas.csv"), "--svg", at("nowhere/gas.svg")}),
       "does not exist"},
      {"--csv X --svg X", with({"--csv", at("gas.csv"), "--svg", at("gas.csv")}),
       "is also the output of --csv"},
      {"--csv \"\"", with({"--csv", ""}), "--csv: the path is empty"},
      {"--svg \"\"", with({"--csv", at("gas.csv"), "--svg", ""}), "--svg: the path is empty"},
      {"--csv a folder", with({"--csv", dir.string()}), "is a folder"},
      {"both on standard output", with({"--csv", "-", "--svg", "-"}), "already the output of --csv"},
      {"--csv= gas.csv", with({"--csv=", at("gas.csv")}), "--csv: nothing follows '='"},
      {"--svg= X", with({"--svg=", at("gas.svg")}), "--svg: nothing follows '='"},
      {"margin --csv \"\"",
       {"margin", "--feed", kGas, "--temperature", "5", "--pressure", "70", "--csv", ""},
       "--csv: the path is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("gas.csv"), "an earlier curve\n");
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"feed.dat", "gas.csv", "points.csv"}));
}

TEST_F(BatchFiles, CsvOnStandardOutputKeepsTheTableOff) {
  const Outcome r = run({"curve", "--feed", kGas, "--from", "0", "--to", "2", "--step", "1", "--csv", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The CSV alone: its four comment lines, a header and three rows,
  // nothing of the table.
  std::istringstream in(r.out);
  std::string l;
  std::vector<std::string> rows;
  while (std::getline(in, l)) rows.push_back(l);
  ASSERT_EQ(rows.size(), 8u) << r.out;
  EXPECT_EQ(rows[0].substr(0, 15), "# meldon-batch ");
  EXPECT_EQ(rows[4], "T_C,P_bar,structure,phase,converged,notes");
  EXPECT_EQ(rows[5].substr(0, 2), "0,");
  EXPECT_EQ(r.out.find("Feed:"), std::string::npos);

  const Outcome m = run({"margin", "--feed", kGas, "--temperature", "5", "--pressure", "70", "--csv", "-"});
  ASSERT_EQ(m.status, 0) << m.err;
  const std::size_t header = m.out.find("\nT_C,") + 1;
  EXPECT_EQ(m.out.substr(header, m.out.find('\n', header) - header),
            "T_C,P_bar,P_hyd_bar,T_hyd_C,subcooling_C,verdict,notes");
  EXPECT_EQ(m.out.find("Verdict"), std::string::npos);

  // An SVG on standard output, with the CSV in a file.
  const Outcome s = run({"curve", "--feed", kGas, "--from", "0", "--to", "2", "--step", "1", "--csv",
                         at("c.csv"), "--svg", "-"});
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out.substr(0, 5), "<?xml");
  EXPECT_EQ(s.out.substr(s.out.size() - 7), "</svg>\n");
  EXPECT_NE(read("c.csv").find("\nT_C,"), std::string::npos);
}

// A stream whose every write fails, as standard output on a full disk.
struct FullBuf : std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(BatchFiles, AFailedStandardOutputIsNoSuccess) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"temperature", "--feed", kGas, "--pressure", "70"},
        std::vector<std::string>{"curve", "--feed", kGas, "--from", "0", "--to", "1", "--step", "1", "--csv",
                                 "-"}}) {
    SCOPED_TRACE(args.front());
    std::vector<const char*> argv{"meldon-batch"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    FullBuf full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(runBatch(static_cast<int>(argv.size()), argv.data(), out, err, false), 2);
    EXPECT_NE(err.str().find("cannot write standard output"), std::string::npos) << err.str();
  }
}

TEST_F(BatchFiles, InputsThatAreNoFilesAreRefusedAtOnce) {
  fs::create_directories(dir / "folder");
  write("huge.csv", std::string(2u << 20, '5'));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {"feed file /dev/zero",
       {"temperature", "--feed-file", "/dev/zero", "--pressure", "70"},
       "--feed-file: /dev/zero is not a regular file"},
      {"feed file a folder", {"temperature", "--feed-file", at("folder"), "--pressure", "70"}, "is a folder"},
      {"feed file empty path",
       {"temperature", "--feed-file", "", "--pressure", "70"},
       "--feed-file: the path is empty"},
      {"points /dev/zero", {"margin", "--feed", kGas, "--points", "/dev/zero"}, "--points: /dev/zero is not"},
      {"points too large",
       {"margin", "--feed", kGas, "--points", at("huge.csv")},
       "is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// The executable, as a user runs it.
TEST_F(BatchFiles, TheExecutableOnAFullDiskAndOnItsOwnFiles) {
  const std::string exe = MELDON_BATCH_EXE;
  const std::string gas = " --feed " + kGas;
  write("gas.csv", "an earlier curve\n");
  // Standard output on a full device: an error, not a success.
  EXPECT_EQ(shell(dir, exe + " temperature" + gas + " --pressure 70 >/dev/full 2>err.txt"), 2);
  EXPECT_NE(read("err.txt").find("cannot write standard output"), std::string::npos) << read("err.txt");
  EXPECT_EQ(shell(dir, exe + " curve" + gas + " --from 0 --to 2 --step 1 --csv - >/dev/full 2>err.txt"), 2);
  // A CSV onto a full device.
  EXPECT_EQ(shell(dir, exe + " curve" + gas + " --from 0 --to 2 --step 1 --csv /dev/full >out.txt 2>err.txt"),
            2);
  EXPECT_NE(read("err.txt").find("--csv: cannot write /dev/full"), std::string::npos) << read("err.txt");
  // A disk that fills up half way through the SVG (a 1 KiB file-size limit):
  // the old file stays whole, no temporary file is left, the status says so.
  write("gas.svg", "an earlier plot\n");
  EXPECT_NE(shell(dir, "ulimit -f 1; trap '' XFSZ; exec " + exe + " curve" + gas +
                           " --from 0 --to 2 --step 1 --svg gas.svg >out.txt 2>err.txt"),
            0);
  EXPECT_EQ(read("gas.svg"), "an earlier plot\n");
  EXPECT_NE(read("err.txt").find("--svg: cannot write gas.svg"), std::string::npos) << read("err.txt");
  // The feed file through ./, from the folder it is in.
  EXPECT_EQ(
      shell(dir,
            exe + " curve --feed-file feed.dat --from 0 --to 2 --step 1 --csv ./feed.dat >out.txt 2>err.txt"),
      2);
  EXPECT_EQ(read("feed.dat"), feedDat());
  EXPECT_EQ(read("gas.csv"), "an earlier curve\n");
  for (const std::string& n : names()) EXPECT_NE(n[0], '.') << n;
}

// The margin of one operating point as the examples run it.
const std::string kPoint = " --feed methane=1 --temperature 10 --pressure 70 -q";

// An output that names standard output, however spelt, goes into standard
// output after what is there (a log appended to with >>), never renamed
// over the file behind it; the same for standard error.
TEST_F(BatchFiles, TheExecutableWritesStreamPathsIntoItsStreams) {
  const std::string exe = MELDON_BATCH_EXE;
  const Outcome alone =
      run({"margin", "--feed", "methane=1", "--temperature", "10", "--pressure", "70", "-q", "--csv", "-"});
  ASSERT_EQ(alone.status, 0) << alone.err;
  for (const std::string path : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "run.log"}) {
    SCOPED_TRACE(path);
    write("run.log", "a\nb\n");
    EXPECT_EQ(shell(dir, exe + " margin" + kPoint + " --csv " + path + " >>run.log 2>err.txt"), 0)
        << read("err.txt");
    EXPECT_EQ(read("run.log"), "a\nb\n" + alone.out);
  }
  write("err.log", "e\n");
  EXPECT_EQ(shell(dir, exe + " margin" + kPoint + " --csv /dev/stderr >out.txt 2>>err.log"), 0);
  EXPECT_EQ(read("err.log"), "e\n" + alone.out);
  EXPECT_NE(read("out.txt").find("HYDRATE RISK"), std::string::npos);  // the report, on standard output
  for (const std::string& n : names()) EXPECT_NE(n[0], '.') << n;
}

// Two outputs that are one file through a symbolic link, dangling or
// live, are refused; a dangling link alone is written through.
TEST_F(BatchFiles, TheExecutableFollowsLinksBetweenItsOutputs) {
  const std::string exe = MELDON_BATCH_EXE;
  fs::create_symlink("o.csv", dir / "link");
  EXPECT_EQ(shell(dir, exe + " margin" + kPoint + " --csv o.csv --svg link >out.txt 2>err.txt"), 2);
  EXPECT_EQ(read("err.txt"), "meldon-batch margin: --svg: link is also the output of --csv\n");
  EXPECT_FALSE(fs::exists(dir / "o.csv"));
  EXPECT_EQ(shell(dir, exe + " margin" + kPoint + " --svg link >out.txt 2>err.txt"), 0) << read("err.txt");
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(read("o.csv").substr(0, 5), "<?xml");
  // Live now: the same refusal.
  EXPECT_EQ(shell(dir, exe + " margin" + kPoint + " --svg link --json o.csv >out.txt 2>err.txt"), 2);
  EXPECT_EQ(read("err.txt"), "meldon-batch margin: --svg: link is also the output of --json\n");
}

// A disk that fills up at the SVG after the CSV was written whole: neither
// is replaced (a new CSV beside an old SVG would be a mixed set).
TEST_F(BatchFiles, TheExecutableReplacesAllItsOutputsOrNone) {
  const std::string exe = MELDON_BATCH_EXE;
  write("gas.csv", "an earlier curve\n");
  write("gas.svg", "an earlier plot\n");
  EXPECT_EQ(shell(dir, "ulimit -f 1; trap '' XFSZ; exec " + exe + " curve --feed " + kGas +
                           " --from 0 --to 2 --step 1 --csv gas.csv --svg gas.svg >out.txt 2>err.txt"),
            2);
  EXPECT_NE(read("err.txt").find("--svg: cannot write gas.svg: write: "), std::string::npos)
      << read("err.txt");
  EXPECT_NE(read("err.txt").find("; no file was replaced (--csv gas.csv, --svg gas.svg)"), std::string::npos)
      << read("err.txt");
  EXPECT_EQ(read("gas.csv"), "an earlier curve\n");
  EXPECT_EQ(read("gas.svg"), "an earlier plot\n");
  for (const std::string& n : names()) EXPECT_NE(n[0], '.') << n;
}

// Outputs the system cannot take are refused before anything is computed
// (nothing on standard output), the reason named; a name whose temporary
// name would be too long is written.
TEST_F(BatchFiles, TheExecutableAtTheSystemsLimits) {
  const std::string exe = MELDON_BATCH_EXE;
  const auto nameLimit = static_cast<std::size_t>(::pathconf(dir.c_str(), _PC_NAME_MAX));
  const std::string longest(nameLimit - 5, 'n');
  EXPECT_EQ(shell(dir, exe + " margin" + kPoint + " --csv " + longest + " >out.txt 2>err.txt"), 0)
      << read("err.txt");
  EXPECT_NE(read(longest).find("\nT_C,P_bar,"), std::string::npos);
  const std::string tooLong(nameLimit + 1, 'm');
  EXPECT_EQ(shell(dir, exe + " margin" + kPoint + " --csv " + tooLong + " >out.txt 2>err.txt"), 2);
  EXPECT_EQ(read("err.txt"), "meldon-batch margin: --csv: cannot write " + tooLong + ": the file name is " +
                                 std::to_string(nameLimit + 1) + " bytes long, more than the " +
                                 std::to_string(nameLimit) + " its file system takes\n");
  EXPECT_EQ(read("out.txt"), "");
  // A named pipe nobody reads: refused at once, not a wait without end.
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  EXPECT_EQ(shell(dir, "timeout 60 " + exe + " margin" + kPoint + " --csv pipe >out.txt 2>err.txt"), 2);
  EXPECT_EQ(read("err.txt"),
            "meldon-batch margin: --csv: cannot write pipe: no process reads from the named pipe (start its "
            "reader first)\n");
  EXPECT_EQ(read("out.txt"), "");
}

// A closed pipe (`| head -1`) and an allocation failure end the run with
// status 2 and a message, never a signal's 141 or an abort's 134, and the
// outputs stay as they were.
TEST_F(BatchFiles, TheExecutableOnAClosedPipeAndOutOfMemory) {
  const std::string exe = MELDON_BATCH_EXE;
  write("gas.csv", "an earlier curve\n");
  EXPECT_EQ(
      test::runIntoClosedPipe(
          exe, {"curve", "--feed", kGas, "--from", "0", "--to", "2", "--step", "1", "--csv", "gas.csv"}, dir),
      2);
  EXPECT_EQ(read("err.txt"),
            "meldon-batch curve: cannot write standard output; no file was replaced (--csv gas.csv)\n");
  EXPECT_EQ(read("gas.csv"), "an earlier curve\n");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any small limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any small limit";
#endif
#endif
  // A FEED.DAT padded to 15 MB (only its first 16 lines count) read under
  // a 16 MiB address-space limit: the program starts, the reading runs out
  // of memory.
  std::string big = feedDat();
  for (int k = 0; k < 15000; ++k) big += std::string(999, 'x') + "\n";
  write("big.dat", big);
  EXPECT_EQ(shell(dir, "ulimit -v 16384; exec " + exe +
                           " temperature --feed-file big.dat --pressure 70 --csv gas.csv >out.txt 2>err.txt"),
            2);
  EXPECT_EQ(read("err.txt"), "meldon-batch: out of memory; the run was stopped\n");
  EXPECT_EQ(read("gas.csv"), "an earlier curve\n");
  for (const std::string& n : names()) EXPECT_NE(n[0], '.') << n;
}

}  // namespace
}  // namespace meldon::batch
