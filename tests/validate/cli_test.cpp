// The command line of meldon-validate: the chart only where --svg asks for
// it, never onto the measurements, refusals with status 2.
#include "cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_folder.h"
#include "tool_process.h"

namespace meldon::validate {
namespace {

namespace fs = std::filesystem;

// Three measured points of methane, as the data file writes them.
const std::string kData =
    "system,composition,inhibitor,inhibitor_wt_percent,T_K,P_MPa,source\n"
    "methane I-H-V,CH4=1,none,0,190.15,0.089,test\n"
    "methane Lw-H-V,CH4=1,none,0,278.10,4.249,test\n"
    "methane Lw-H-V,CH4=1,none,0,283.80,7.579,test\n";

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"meldon-validate"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = runValidate(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

class ValidateCli : public meldon::test::TestFolder {
 protected:
  void SetUp() override {
    makeFolder("validate");
    write("meas.csv", kData);
    previous = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override { fs::current_path(previous); }
  fs::path previous;
};

TEST_F(ValidateCli, WritesNoChartUnlessAsked) {
  const Outcome r = run({"meas.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("| methane"), std::string::npos);
  EXPECT_EQ(r.out.find("Chart written"), std::string::npos);
  // No docs/ folder, nothing at all beside the measurements.
  EXPECT_EQ(names(), std::vector<std::string>{"meas.csv"});
}

TEST_F(ValidateCli, ChartWhereAsked) {
  const Outcome r = run({"--summary", "--svg", "chart.svg", "meas.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = read("chart.svg");
  EXPECT_EQ(svg.substr(0, 5), "<?xml");
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_NE(r.out.find("Chart written to chart.svg."), std::string::npos);
  // On standard output the chart comes alone.
  const Outcome s = run({"--svg", "-", "meas.csv"});
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out.substr(0, 5), "<?xml");
  EXPECT_EQ(s.out.find("| methane"), std::string::npos);
}

TEST_F(ValidateCli, RefusalsExitTwoAndDestroyNothing) {
  fs::create_symlink("meas.csv", dir / "link.csv");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {"chart onto the measurements", {"meas.csv", "--svg", "meas.csv"}, "--svg: meas.csv is the input file"},
      {"through ./", {"meas.csv", "--svg", "./meas.csv"}, "is the input file"},
      {"through a link", {"meas.csv", "--svg", "link.csv"}, "is the input file"},
      {"empty chart path", {"meas.csv", "--svg", ""}, "--svg: the path is empty"},
      {"'=' and nothing after it", {"meas.csv", "--svg=", "chart.svg"}, "--svg: nothing follows '='"},
      {"missing folder", {"meas.csv", "--svg", "docs/accuracy.svg"}, "the folder docs does not exist"},
      {"unknown option", {"meas.csv", "--bogus"}, "--bogus"},
      {"no measurements", {}, "measurements is required"},
      {"option without its value", {"meas.csv", "--svg"}, "--svg"},
      {"measurements missing", {"nothing.csv"}, "cannot open nothing.csv"},
      {"endless device", {"/dev/zero"}, "/dev/zero is not a regular file"},
      {"a folder", {"."}, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("meas.csv"), kData);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"link.csv", "meas.csv"}));
  EXPECT_EQ(run({"--help"}).status, 0);
}

// A file name and a system label in another encoding (Latin-1 0xE9) reach
// the chart as UTF-8, the byte replaced by U+FFFD: the chart declares
// UTF-8, and renderers refuse a document that is not.
TEST_F(ValidateCli, TheChartIsUtf8WhateverItsInputs) {
  const std::string latin1 = "m\xE9thane Lw-H-V,CH4=1,none,0,278.10,4.249,test\n";
  write("mes\xE9.csv", kData.substr(0, kData.find('\n') + 1) + latin1);
  const Outcome r = run({"--summary", "--svg", "chart.svg", "mes\xE9.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = read("chart.svg");
  EXPECT_NE(svg.find(">m\xEF\xBF\xBDthane</text>"), std::string::npos);
  EXPECT_NE(svg.find("measured points of mes\xEF\xBF\xBD.csv."), std::string::npos);
  EXPECT_EQ(svg.find('\xE9'), std::string::npos);
}

// The executable: a closed pipe (`| head -1`) ends the run with status 2
// and a message, not a signal's 141, and the chart stays as it was; a
// chart onto standard output by another name goes into it, after what is
// there.
TEST_F(ValidateCli, TheExecutableOnAClosedPipeAndOnStandardOutput) {
  const std::string exe = MELDON_VALIDATE_EXE;
  write("chart.svg", "an earlier chart\n");
  EXPECT_EQ(meldon::test::runIntoClosedPipe(exe, {"--svg", "chart.svg", "meas.csv"}, dir), 2);
  EXPECT_EQ(read("err.txt"),
            "meldon-validate: cannot write standard output; no file was replaced (--svg chart.svg)\n");
  EXPECT_EQ(read("chart.svg"), "an earlier chart\n");

  const Outcome alone = run({"--svg", "-", "meas.csv"});
  ASSERT_EQ(alone.status, 0) << alone.err;
  write("run.log", "a\n");
  EXPECT_EQ(meldon::test::shellIn(dir, exe + " --svg /dev/stdout meas.csv >>run.log 2>err.txt"), 0)
      << read("err.txt");
  EXPECT_EQ(read("run.log"), "a\n" + alone.out);
}

// Rows no measurement can be, anywhere in the file: refused with the file
// and the line before anything is predicted or counted.
TEST_F(ValidateCli, ImpossibleRowsAreRefusedWithTheirLine) {
  const struct {
    const char* row;
    const char* message;
  } cases[] = {
      {"CO2 Lw-H-V in brine,CO2=1,NaCl:1e30,1e30,273.05,1.597,test\n",
       "meldon-validate: bad.csv: line 5: the salt must lie between 0 and 100 wt%"},
      {"methane Lw-H-V,CH4=1,none,0,5,4.249,test\n",
       "meldon-validate: bad.csv: line 5: T_K = 5 lies outside the data range 140 K to 330 K"},
      {"methane Lw-H-V,CH4=1,none,0,1e30,4.249,test\n",
       "meldon-validate: bad.csv: line 5: T_K = 1e30 lies outside the data range 140 K to 330 K"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    write("bad.csv", kData + c.row);
    const Outcome r = run({"bad.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(c.message) + "\n");
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace meldon::validate
