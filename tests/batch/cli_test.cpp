// The command line of meldon-batch: refusals, the curve table, CSV and SVG,
// the formation temperature, the margin verdicts and the methanol dose.
#include "batch/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "batch/chart.h"
#include "batch/report.h"
#include "batch_run.h"
#include "data/screen.h"
#include "problem/phase.h"
#include "problem/study.h"
#include "problem/text.h"

namespace meldon::batch {
namespace {

// Every temporary file of these tests lives in the gtest temporary directory under the prefix
// batch_cli_, so its names stay apart from the chart tests' batch_chart_ files in the same
// directory.
std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "batch_cli_" + name;
}

using namespace batchtest;

// ---------------------------------------------------------------------------
// Refusals: status 2, a message naming the argument, nothing computed.

struct RefusalCase {
  // The label given to SCOPED_TRACE, so a failing assertion says which refused command line it
  // came from.
  const char* name;
  // The arguments after the program name, handed as they stand to run(); an empty list means no
  // subcommand at all.
  std::vector<std::string> args;
  // Only a substring of standard error is required, so the text around it (the usage hint, the
  // rest of the range) may change without breaking the case.
  const char* fragment;
};

// Each case must end with kExitUsage, name its argument on standard error and print nothing on
// standard output, which is how the test tells that nothing was computed before the refusal.
TEST(Refusals, NameTheArgumentAndComputeNothing) {
  // A file in a directory that does not exist, so opening it for writing fails; both the --csv and
  // the --svg cases use it.
  const std::string csvInMissingDir = "/nonexistent-dir/x.csv";
  // The cases also fix the order of the checks: "--bogus" is reported although --feed and the grid
  // options are missing too, and "--to 60" is refused with the whole data range in C and K.
  const RefusalCase cases[] = {
      {"no subcommand", {}, "subcommand is required"},
      {"unknown subcommand", {"curv"}, "unknown subcommand 'curv'"},
      {"unknown option before a missing one", {"curve", "--bogus", "1"}, "not expected: --bogus"},
      {"required --from", {"curve", "--feed", kGas, "--to", "10", "--step", "1"}, "--from is required"},
      {"no feed",
       {"curve", "--from", "0", "--to", "10", "--step", "1"},
       "one of --feed or --feed-file is required"},
      {"both feeds",
       {"curve", "--feed", kGas, "--feed-file", "F.DAT", "--from", "0", "--to", "1", "--step", "1"},
       "--feed"},
      {"unknown component",
       {"curve", "--feed", "metane=1", "--from", "0", "--to", "1", "--step", "1"},
       "--feed: unknown component 'metane'"},
      {"no former",
       {"curve", "--feed", "n-pentane=0.5,isopentane=0.5", "--from", "0", "--to", "1", "--step", "1"},
       "--feed: the feed holds no hydrate former"},
      {"feed file missing",
       {"temperature", "--feed-file", "/nonexistent/FEED.DAT", "--pressure", "50"},
       "--feed-file: cannot open"},
      {"from not a number",
       {"curve", "--feed", kGas, "--from", "x", "--to", "10", "--step", "1"},
       "--from: 'x' is not a number"},
      {"from below range",
       {"curve", "--feed", kGas, "--from", "-140", "--to", "10", "--step", "1"},
       "--from: -140 C lies outside the data range -133.15 to 56.85 C"},
      {"to above range in K",
       {"curve", "--feed", kGas, "--temperature-unit", "K", "--from", "300", "--to", "330.01", "--step", "1"},
       "--to: 330.01 K lies outside the data range"},
      {"step zero",
       {"curve", "--feed", kGas, "--from", "0", "--to", "10", "--step", "0"},
       "--step: must be greater than 0"},
      {"step negative",
       {"curve", "--feed", kGas, "--from", "0", "--to", "10", "--step=-1"},
       "--step: must be greater than 0"},
      {"too many temperatures",
       {"curve", "--feed", kGas, "--from", "-130", "--to", "50", "--step", "0.001"},
       "--step: the range holds 180001 temperatures; at most 10000 are allowed"},
      // (10 - 0) / 1e-30 + 1: counted in floating point, no integer overflow.
      {"a step of 1e-30",
       {"curve", "--feed", kGas, "--from", "0", "--to", "10", "--step", "1e-30"},
       "--step: the range holds about 1.0e+31 temperatures; at most 10000 are allowed"},
      {"a step below the float range",
       {"curve", "--feed", kGas, "--from", "0", "--to", "10", "--step", "1e-300"},
       "--step: the range holds about 1.0e+301 temperatures; at most 10000 are allowed"},
      {"pressure beyond the float range",
       {"temperature", "--feed", kGas, "--pressure", "1e308"},
       "--pressure: '1e308' is out of range: numbers are taken up to 3.4028235e+38 in size"},
      {"a code with a minus sign",
       {"temperature", "--feed", "-2=0.5,1=0.5", "--pressure", "50"},
       "--feed: '-2' is not a substance code: codes are 1 to 16, written as digits alone"},
      {"a code with a hyphen inside",
       {"temperature", "--feed", "1-6=0.5,1=0.5", "--pressure", "50"},
       "--feed: '1-6' is not a substance code"},
      {"another",
       {"temperature", "--feed", "1-0=0.5,1=0.5", "--pressure", "50"},
       "--feed: '1-0' is not a substance code"},
      {"a salt fraction beyond the float range",
       {"temperature", "--feed", kGas, "--salt", "5", "--salts", "NaCl=1e39", "--pressure", "50"},
       "--salts: '1e39' is out of range: numbers are taken up to 3.4028235e+38 in size (salt NaCl)"},
      {"salt fractions summing beyond it",
       {"temperature", "--feed", kGas, "--salt", "5", "--salts", "NaCl=3e38,KCl=3e38", "--pressure", "50"},
       "--salts: the salt fractions sum to more than 3.4028235e+38, out of range"},
      {"temperature unit",
       {"curve", "--feed", kGas, "--temperature-unit", "R", "--from", "0", "--to", "1", "--step", "1"},
       "--temperature-unit: 'R' is not one of K, C, F"},
      {"pressure unit",
       {"temperature", "--feed", kGas, "--pressure-unit", "Pa", "--pressure", "5"},
       "--pressure-unit: 'Pa' is not one of kPa, MPa, bar, psia, atm"},
      {"pressure unit psi, absolute or gauge",
       {"temperature", "--feed", kGas, "--pressure-unit", "psi", "--pressure", "500"},
       "--pressure-unit: 'psi' is ambiguous: name psia (absolute) or psig (gauge, above 14.696 psia)"},
      {"methanol above 50",
       {"temperature", "--feed", kGas, "--methanol", "60", "--pressure", "50"},
       "--methanol: must lie between 0 and 50 wt% (got 60)"},
      {"MEG above 70",
       {"temperature", "--feed", kGas, "--meg", "75", "--pressure", "50"},
       "--meg: must lie between 0 and 70 wt% (got 75)"},
      {"ethanol above 60",
       {"temperature", "--feed", kGas, "--ethanol", "60.5", "--pressure", "50"},
       "--ethanol: must lie between 0 and 60 wt% (got 60.5)"},
      {"two organic agents",
       {"temperature", "--feed", kGas, "--methanol", "10", "--meg", "10", "--pressure", "50"},
       "--meg: one organic inhibitor at a time: give only one of --methanol, --meg and --ethanol"},
      {"a list of MEG outside curve",
       {"temperature", "--feed", kGas, "--meg", "0,20", "--pressure", "50"},
       "--meg: a list of amounts is taken by curve only"},
      {"lists of ethanol and salt",
       {"curve", "--feed", kGas, "--ethanol", "0,20", "--salt", "0,5", "--from", "0", "--to", "1", "--step",
        "1"},
       "--salt: only one of --ethanol and --salt may be a list"},
      {"unknown agent",
       {"inhibitor", "--feed", kGas, "--agent", "deg", "--temperature", "5", "--pressure", "50"},
       "--agent: unknown inhibitor 'deg' (methanol, meg or ethanol)"},
      {"inhibitor takes no MEG",
       {"inhibitor", "--feed", kGas, "--meg", "10", "--temperature", "5", "--pressure", "50"},
       "--meg"},
      {"only inhibitor takes an agent",
       {"temperature", "--feed", kGas, "--agent", "meg", "--pressure", "50"},
       "--agent"},
      {"methanol not a number",
       {"temperature", "--feed", kGas, "--methanol", "ten", "--pressure", "50"},
       "--methanol: 'ten' is not a number"},
      {"salt at 100",
       {"temperature", "--feed", kGas, "--salt", "100", "--pressure", "50"},
       "--salt: must lie"},
      {"salts without salt",
       {"temperature", "--feed", kGas, "--salts", "NaCl=1", "--pressure", "50"},
       "--salts"},
      {"basis without salts",
       {"temperature", "--feed", kGas, "--salt", "5", "--basis", "mole", "--pressure", "50"},
       "--basis"},
      {"unknown salt",
       {"temperature", "--feed", kGas, "--salt", "5", "--salts", "NaBr=1", "--pressure", "50"},
       "--salts: unknown salt 'NaBr'"},
      {"salt twice",
       {"temperature", "--feed", kGas, "--salt", "5", "--salts", "NaCl=0.5,nacl=0.5", "--pressure", "50"},
       "--salts: nacl is listed twice"},
      {"bad basis",
       {"temperature", "--feed", kGas, "--salt", "5", "--salts", "NaCl=0.5,KCl=0.5", "--basis", "volume",
        "--pressure", "50"},
       "--basis: 'volume' is not mole or weight"},
      {"pressure required", {"temperature", "--feed", kGas}, "--pressure is required"},
      {"pressure zero",
       {"temperature", "--feed", kGas, "--pressure", "0"},
       "--pressure: must be greater than 0"},
      {"pressure negative",
       {"temperature", "--feed", kGas, "--pressure=-5"},
       "--pressure: must be greater than 0"},
      {"margin without point", {"margin", "--feed", kGas, "--pressure", "50"}, "--temperature is required"},
      {"margin points and temperature",
       {"margin", "--feed", kGas, "--points", "p.csv", "--temperature", "5", "--pressure", "50"},
       "--points"},
      {"margin points missing",
       {"margin", "--feed", kGas, "--points", "/nonexistent/p.csv"},
       "--points: cannot open"},
      {"inhibitor takes no methanol",
       {"inhibitor", "--feed", kGas, "--methanol", "10", "--temperature", "5", "--pressure", "50"},
       "--methanol"},
      {"inhibitor temperature below absolute zero",
       {"inhibitor", "--feed", kGas, "--temperature-unit", "F", "--temperature", "-460", "--pressure", "50"},
       "--temperature: -460 F is at or below absolute zero (-459.67 F)"},
      {"curve end outside the data range",
       {"curve", "--feed", kGas, "--from", "0", "--to", "60", "--step", "10"},
       "--to: 60 C lies outside the data range -133.15 to 56.85 C (140 K to 330 K)"},
      {"csv not writable",
       {"curve", "--feed", kGas, "--from", "0", "--to", "1", "--step", "1", "--csv", csvInMissingDir},
       "--csv: cannot write /nonexistent-dir/x.csv"},
      {"svg not writable",
       {"curve", "--feed", kGas, "--from", "0", "--to", "1", "--step", "1", "--svg", csvInMissingDir},
       "--svg: cannot write"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // run() supplies the outcome: the exit status and the two captured streams.
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    // An empty standard output means the refusal came before any table, heading or note was
    // written.
    EXPECT_EQ(r.out, "");
  }
}

// Operating-point files for margin are refused line by line, with the line number counted from the
// top of the file.
TEST(Refusals, PointsFileRows) {
  struct Case {
    const char* name;
    const char* body;
    const char* fragment;
  };
  const Case cases[] = {
      {"one column", "5\n", "line 1: expected two columns"},
      {"bad pressure", "T_C,P_bar\n5,abc\n", "line 2: 'abc' is not a pressure"},
      {"bad temperature after data", "5,50\nx,50\n", "line 2: 'x' is not a temperature"},
      {"below absolute zero", "# comment\n-280,50\n",
       "line 2: the temperature -280 C is at or below absolute zero (-273.15 C)"},
      {"zero pressure", "5,0\n", "line 1: the pressure must be greater than 0"},
      {"pressure beyond the float range", "5,1e39\n",
       "line 1: '1e39' is out of range: numbers are taken up to 3.4028235e+38 in size"},
      {"no point", "T_C,P_bar\n# nothing\n", "holds no operating point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One path serves every case; each case overwrites it.
    const std::string path = tempPath("points_bad.csv");
    // The temporary ofstream truncates, writes and closes at the end of this statement, so the
    // file is complete before run() reads it.
    std::ofstream(path) << c.body;
    // margin with --points needs no --temperature or --pressure, so the file is the only input
    // checked here.
    const Outcome r = run({"margin", "--feed", kGas, "--points", path});
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// A feed file the interactive program could not read, or a feed the tools
// cannot take, is refused with its line or its reason.
TEST(Refusals, FeedFiles) {
  // Builds a FEED.DAT-like text: each record is a right-aligned two-digit code, a name padded to
  // 39 characters, then the fraction from column 40, the columns the refusals name as 40-48.
  const auto feedFile = [](const std::vector<std::string>& fractions, int lines) {
    std::string s;
    for (int i = 0; i < lines; ++i) {
      // Two digits and the terminating NUL; %2d right-aligns one digit, so code 1 is written " 1".
      char code[3];
      // Codes cycle 1 to 16 through i % 16 + 1, so a file of sixteen lines holds each code once,
      // in order.
      std::snprintf(code, sizeof code, "%2d", i % 16 + 1);
      std::string rec = std::string(code) + "  Component";
      // resize pads with spaces (or cuts) to 39 characters, so the fraction always starts at
      // column 40.
      rec.resize(39, ' ');
      // Records without a given fraction get "0.0000000"; feedFile({}, 16) thus holds only zeros.
      rec += i < static_cast<int>(fractions.size()) ? fractions[static_cast<std::size_t>(i)] : "0.0000000";
      s += rec + "\n";
    }
    return s;
  };
  // A valid file of 0.9 methane and 0.1 ethane whose first code is then overwritten with 17, one
  // beyond the 16 allowed.
  std::string badCode = feedFile({"0.9000000", "0.1000000"}, 16);
  badCode.replace(0, 2, "17");
  struct Case {
    const char* name;
    std::string body;
    const char* fragment;
  };
  const Case cases[] = {
      {"fifteen lines", feedFile({"1.0000000"}, 15), "line 16: the file has 15 lines; 16 are needed"},
      {"code outside 1-16", badCode, "substance code 17 is not 1 to 16"},
      {"malformed fraction", feedFile({"0.9000000", "0.1x00000"}, 16),
       "line 2: the mole fraction in columns 40-48 is not a number"},
      // The interactive program reads fixed-point fractions only.
      {"exponent", feedFile({"0.9000000", "  9.0E-1"}, 16), "line 2: the mole fraction"},
      {"every fraction zero", feedFile({}, 16), "every mole fraction is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same .DAT path is rewritten for each case.
    const std::string path = tempPath("refused.DAT");
    std::ofstream(path) << c.body;
    // The temperature subcommand at 50 bar is used only to make the feed file be read.
    const Outcome r = run({"temperature", "--feed-file", path, "--pressure", "50"});
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// The interactive program reads a FEED.DAT whose lines run on past column 48
// however long they are; so does meldon-batch.
TEST(FeedFile, LongLinesAreTakenAsTheInteractiveProgramTakesThem) {
  // Sixteen valid records: codes 1 and 2 carry 0.9 and 0.1, the rest zero.
  std::string body;
  for (int c = 1; c <= 16; ++c) {
    char code[3];
    std::snprintf(code, sizeof code, "%2d", c);
    std::string rec = std::string(code) + "  Component";
    rec.resize(39, ' ');
    rec += c == 1 ? "0.9000000" : c == 2 ? "0.1000000" : "0.0000000";
    // Only the first record is lengthened; 5000 characters exceeds the 4096 at which a composition
    // list is refused below, so the FEED.DAT reader must ignore what follows column 48.
    if (c == 1) rec += std::string(5000, '#');  // beyond the tools' own line limit
    body += rec + "\n";
  }
  const std::string path = tempPath("long_lines.DAT");
  std::ofstream(path) << body;
  const Outcome r = run({"temperature", "--feed-file", path, "--pressure", "50"});
  // The run must succeed and read the fractions unchanged, with no refusal on standard error.
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("Feed: Methane 0.9000, Ethane 0.1000"), std::string::npos) << r.out;
}

// A file the interactive program takes as FEED.DAT stays FEED.DAT for
// meldon-batch, even with a comma in a name; a composition list keeps the
// line limit of every other input file.
TEST(FeedFile, FeedDatBeforeACompositionList) {
  // The same sixteen-record layout, except that the first name holds a comma, which could make the
  // file look like a comma-separated composition list.
  std::string body;
  for (int c = 1; c <= 16; ++c) {
    char code[3];
    std::snprintf(code, sizeof code, "%2d", c);
    // The comma lies inside the name field, before column 40, so the fixed columns still give
    // 0.9000000 for code 1.
    std::string rec = std::string(code) + (c == 1 ? "  Methane, from the separator" : "  Component");
    rec.resize(39, ' ');
    rec += c == 1 ? "0.9000000" : c == 2 ? "0.1000000" : "0.0000000";
    body += rec + "\n";
  }
  const std::string dat = tempPath("comma.DAT");
  std::ofstream(dat) << body;
  const Outcome r = run({"temperature", "--feed-file", dat, "--pressure", "50"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  // Codes 1 and 2 are reported as Methane and Ethane with four decimals, so the file was read by
  // its columns and not split at the comma.
  EXPECT_NE(r.out.find("Feed: Methane 0.9000, Ethane 0.1000"), std::string::npos) << r.out;

  // A composition list, not a FEED.DAT, with the same kind of overlong line.
  const std::string list = tempPath("long.csv");
  std::ofstream(list) << "C1,0.9\nC2,0.1" << std::string(5000, ' ') << "\n";
  const Outcome l = run({"temperature", "--feed-file", list, "--pressure", "50"});
  EXPECT_EQ(l.status, kExitUsage);
  // The message names the option, the file and the line, and the limit of 4096.
  EXPECT_NE(l.err.find("--feed-file: " + list + " line 2 is longer than 4096 characters"), std::string::npos)
      << l.err;
  EXPECT_EQ(l.out, "");
}

// Each subcommand prints its help on standard output, exits with kExitOk and writes nothing on
// standard error; every help names --feed and --temperature-unit.
TEST(Help, EverySubcommandHasHelp) {
  for (const char* sub : {"curve", "temperature", "margin", "profile", "inhibitor"}) {
    SCOPED_TRACE(sub);
    const Outcome r = run({sub, "--help"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_NE(r.out.find("--feed"), std::string::npos);
    EXPECT_NE(r.out.find("--temperature-unit"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  const Outcome inh = run({"inhibitor", "--help"});
  // The inhibitor help states the same upper limits that the --methanol, --meg and --ethanol
  // refusals enforce.
  EXPECT_NE(inh.out.find("50 wt% methanol, 70 wt% MEG, 60 wt% ethanol"), std::string::npos);
  EXPECT_NE(inh.out.find("--agent"), std::string::npos);
  // A --help with no subcommand is accepted too.
  EXPECT_EQ(run({"--help"}).status, kExitOk);
}

// The options an option excludes are listed, and a refusal names them, in
// the order of the options, whatever the addresses the parser's options
// get: runs with the heap laid out differently (blocks of other sizes held
// between them) print the same lines.
TEST(Help, ExclusionsInTheOrderOfTheOptions) {
  // Blocks kept alive for the whole test; each pass adds one more, of 24 + 40k bytes (24, 64, ...
  // up to 304), so every later run of the parser allocates after a different set of held blocks.
  std::vector<std::vector<char>> held;
  for (int k = 0; k < 8; ++k) {
    held.emplace_back(static_cast<std::size_t>(24 + 40 * k));
    // The same help lines are expected after each new block, so their order cannot depend on where
    // the options land in memory.
    const Outcome h = run({"inhibitor", "--help"});
    EXPECT_NE(h.out.find("\n  --points FILE Excludes: --temperature --pressure --profile\n"),
              std::string::npos)
        << h.out;
    EXPECT_NE(h.out.find("\n  --profile FILE Excludes: --temperature --pressure --points\n"),
              std::string::npos);
    EXPECT_NE(h.out.find("\n  --temperature T Excludes: --points --profile\n"), std::string::npos);
    EXPECT_NE(h.out.find("\n  --salts LIST Needs: --salt  Salt mixture"), std::string::npos);
    // The command violates several exclusions at once (profile with points, temperature with
    // points, and so on); only one refusal is printed.
    const Outcome r = run({"inhibitor", "--feed", "methane=1", "--profile", "q", "--points", "p",
                           "--temperature", "4", "--pressure", "3"});
    EXPECT_EQ(r.status, kExitUsage);
    // The whole standard error is compared exactly, so the exclusion reported first must be the
    // same one on every pass.
    EXPECT_EQ(r.err,
              "meldon-batch inhibitor: --temperature excludes --points\n"
              "Run 'meldon-batch inhibitor --help' for the options.\n");
  }
}

TEST(Notes, NormalisedFeedIsReportedOnStandardError) {
  // A normalised feed is only a warning: the status stays kExitOk and the note goes to standard
  // error, not into the report.
  const Outcome r = run({"temperature", "--feed", "methane=0.9,ethane=0.2", "--pressure", "50"});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_NE(r.err.find("note: the mole fractions sum to 1.1000; they have been normalised"),
            std::string::npos);
  // Normalised: 0.9/1.1 and 0.2/1.1 to four places.
  EXPECT_NE(r.out.find("Feed: Methane 0.8182, Ethane 0.1818"), std::string::npos) << r.out;
}

// ---------------------------------------------------------------------------
// The curve.

TEST(Curve, TableCsvAndGrid) {
  // The feed mixes upper and lower case, puts spaces around commas and "=", and names propane by
  // its formula C3H8; all of them are accepted.
  const std::string csv = tempPath("curve.csv");
  // From -10 to 10 in steps of 2.5 gives nine temperatures.
  const Outcome r = run({"curve", "--feed", "METHANE=0.9, ethane = 0.07,C3H8=0.03", "--from", "-10", "--to",
                         "10", "--step", "2.5", "--csv", csv});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> out = lines(r.out);
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out[0], "Feed: Methane 0.9000, Ethane 0.0700, Propane 0.0300");
  EXPECT_EQ(out[1], "Inhibitor: none");
  EXPECT_EQ(out[2], "Ice point: 0.00 C");
  EXPECT_EQ(out[4], "       T_C         P_bar  Structure  Phase         Converged  Notes");
  // Nine temperatures, each the float nearest to its decimal text.
  const char* temps[] = {"-10", "-7.5", "-5", "-2.5", "0", "2.5", "5", "7.5", "10"};
  // A header record plus one record per temperature.
  const std::vector<std::string> rows = records(slurp(csv));
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], "T_C,P_bar,structure,phase,converged,notes");
  // The expected pressures are computed in process: a model is loaded from kGas with no inhibitor,
  // and loadModel's messages go into a sink that is never read.
  Feed f;
  ASSERT_EQ(parseComponentList(kGas, ',', f).why, "");
  auto m = std::make_unique<Model>();
  std::ostringstream sink;
  loadModel(*m, f, InhibitorInput{}, sink);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(temps[i]);
    const std::vector<std::string_view> cols = split(rows[static_cast<std::size_t>(i) + 1], ',');
    ASSERT_EQ(cols.size(), 6u);
    float t = 0.0f, p = 0.0f;
    // parseReal reads the CSV temperature back as a float for an exact comparison.
    ASSERT_TRUE(parseReal(cols[0], t));
    EXPECT_EQ(t, std::strtof(temps[i], nullptr));
    ASSERT_TRUE(parseReal(cols[1], p));
    // The CSV pressure reads back as exactly the bar value of the prediction.
    const Point pt = hydratePoint(*m, t + 273.15f);
    // Exact equality: the CSV must write enough digits for the float 1.01325 * pressureAtm to be
    // read back unchanged.
    EXPECT_EQ(p, 1.01325f * pt.pressureAtm);
    EXPECT_EQ(cols[2], pt.structure == Structure::I ? "I" : "II");
    // The phase code is that of phaseCondition for the point's fluids at the temperature, with
    // 273.15 K as the ice point.
    EXPECT_EQ(cols[3], code(phaseCondition(pt.fluids, t + 273.15f, 273.15f)));
    EXPECT_EQ(cols[4], "yes");
    // This feed has no weak spot of the model to report, so the notes column is empty.
    EXPECT_EQ(cols[5], "");
    // The table row shows the same pressure, 4 decimals in bar.
    EXPECT_EQ(out[5 + static_cast<std::size_t>(i)].substr(10, 14), fixed(p, 14, 4));
  }
  // At 0 C the point is the ice point itself.
  EXPECT_NE(rows[5].find(",I-Lw-H-V,"), std::string::npos);
}

TEST(Curve, ProgressOnlyWhenAskedFor) {
  // runBatch receives the argv directly, including the program name; 0 to 11 in steps of 1 gives
  // twelve temperatures.
  const std::vector<const char*> argv{"meldon-batch", "curve", "--feed", "methane=1", "--from", "0",
                                      "--to",         "11",    "--step", "1"};
  std::ostringstream out, err;
  // The last argument of runBatch asks for the progress counter.
  ASSERT_EQ(runBatch(static_cast<int>(argv.size()), argv.data(), out, err, true), kExitOk);
  // Twelve temperatures counted on one line, which is blanked at the end.
  EXPECT_NE(err.str().find("\rmeldon-batch: 1/12 temperatures"), std::string::npos);
  EXPECT_NE(err.str().find("\rmeldon-batch: 12/12 temperatures"), std::string::npos);
  // The counter line ends with a carriage return so the terminal returns to its start.
  EXPECT_EQ(err.str().back(), '\r');
  // The same curve through run() has an empty standard error, so no progress is written there.
  const Outcome quiet = run({"curve", "--feed", "methane=1", "--from", "0", "--to", "11", "--step", "1"});
  EXPECT_EQ(quiet.err, "");
  // Progress goes only to standard error: standard output is byte for byte the same with or
  // without it.
  EXPECT_EQ(quiet.out, out.str());
}

TEST(Curve, DescendingGridAndOtherUnits) {
  const std::string csv = tempPath("curve_f.csv");
  // The grid runs downward, 50 to 40 F in steps of 5: three rows, in the order given.
  const Outcome r = run({"curve", "--feed", "methane=1", "--temperature-unit", "F", "--pressure-unit", "psia",
                         "--from", "50", "--to", "40", "--step", "5", "--csv", csv});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> rows = records(slurp(csv));
  ASSERT_EQ(rows.size(), 4u);
  // The CSV header names the units asked for.
  EXPECT_EQ(rows[0], "T_F,P_psia,structure,phase,converged,notes");
  EXPECT_EQ(rows[1].substr(0, 3), "50,");
  EXPECT_EQ(rows[2].substr(0, 3), "45,");
  EXPECT_EQ(rows[3].substr(0, 3), "40,");
  // The ice point 0 C is reported in the unit asked for, 32.00 F.
  EXPECT_NE(r.out.find("Ice point: 32.00 F"), std::string::npos);
}

// The end a user asks for is always computed, after a shorter last step;
// the formation temperatures take their pressures in the same way.
TEST(Grid, TheEndAskedForIsComputed) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // The expected text of the first CSV column, compared as written.
    std::vector<std::string> first;  // the first column of the CSV rows
  };
  // For example, 0 to 10 in steps of 3 gives 0, 3, 6, 9 and then a last step of 1 to 10; 10 to 0
  // by 4 gives 10, 6, 2, 0.
  const Case cases[] = {
      {"end off the steps",
       {"curve", "--from", "0", "--to", "10", "--step", "3"},
       {"0", "3", "6", "9", "10"}},
      {"down, end off the steps",
       {"curve", "--from", "10", "--to", "0", "--step", "4"},
       {"10", "6", "2", "0"}},
      {"end on the steps", {"curve", "--from", "0", "--to", "9", "--step", "3"}, {"0", "3", "6", "9"}},
      // The end's own decimals are kept.
      {"end with more decimals", {"curve", "--from", "0", "--to", "5.25", "--step", "5"}, {"0", "5", "5.25"}},
      {"pressures", {"temperature", "--from", "50", "--to", "120", "--step", "50"}, {"50", "100", "120"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string csv = tempPath("grid.csv");
    std::vector<std::string> args = c.args;
    // Every case shares the feed and the CSV output, appended after its own arguments.
    for (const char* a : {"--feed", "methane=1", "--csv"}) args.push_back(a);
    args.push_back(csv);
    const Outcome r = run(args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<std::string> rows = records(slurp(csv));
    ASSERT_EQ(rows.size(), c.first.size() + 1);
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      // The first field is compared as text, so the end must be written as asked, "5.25" and not a
      // rounded or padded form.
      EXPECT_EQ(rows[i + 1].substr(0, rows[i + 1].find(',')), c.first[i]) << "row " << i + 1;
    }
  }
}

TEST(Curve, NonConvergedRowSaysSo) {
  // Pure propane has no converged hydrate pressure above its upper
  // quadruple point (about 278.6 K) at this range's end; the row says why.
  const std::string csv = tempPath("curve_c3.csv");
  // In K from 275 to 285 by 5: three rows, 275, 280 and 285.
  const Outcome r = run({"curve", "--feed", "propane=1", "--temperature-unit", "K", "--from", "275", "--to",
                         "285", "--step", "5", "--csv", csv});
  // A run with any row that has no pressure ends with kExitNoResult, yet still writes the files.
  EXPECT_EQ(r.status, kExitNoResult);
  const std::vector<std::string> rows = records(slurp(csv));
  ASSERT_EQ(rows.size(), 4u);
  // The unconverged row keeps its temperature, leaves pressure, structure and phase empty, says
  // "no" and names its reason as a code.
  EXPECT_EQ(rows[3], "285,,,,no,above_quadruple_point");
  const std::vector<std::string> out = lines(r.out);
  EXPECT_EQ(out[7], "    285.00             -  -          -             no         7");
}

// From 6 C on, above the upper quadruple point of propane (278.61 K in the
// component table, 278.8 K measured), every row says why it has no
// pressure; 5 C, on the vapour branch, converges without a note.
TEST(Curve, PropaneRowsPastTheQuadruplePointCarryTheNote) {
  const Outcome r =
      run({"curve", "--feed", "propane=1", "--from", "5", "--to", "10", "--step", "1", "--csv", "-"});
  EXPECT_EQ(r.status, kExitNoResult);
  const std::vector<std::string> rows = records(r.out);
  // From 5 to 10 C by 1: six rows and the header.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1].substr(0, 2), "5,");
  // The 5 C row ends with "yes" and an empty notes field.
  EXPECT_EQ(rows[1].substr(rows[1].size() - 5), ",yes,");
  for (std::size_t i = 2; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_NE(rows[i].find(",no,"), std::string::npos);
    EXPECT_NE(rows[i].find("above_quadruple_point"), std::string::npos);
  }
}

// A small well-formedness check: every tag closes in order, attributes are
// quoted, entities are the five of XML.
bool wellFormed(const std::string& s, std::string& why) {
  // The names of the elements opened and not yet closed; a closing tag must match the last one.
  std::vector<std::string> open;
  std::size_t i = 0;
  // The number of elements opened while no other was open; the document must have exactly one.
  int roots = 0;
  while (i < s.size()) {
    if (s[i] == '&') {
      // An entity runs from "&" to the next ";"; with no ";" at all it is taken as empty and so
      // refused.
      const std::size_t semi = s.find(';', i);
      const std::string ent = semi == std::string::npos ? "" : s.substr(i, semi - i + 1);
      if (ent != "&amp;" && ent != "&lt;" && ent != "&gt;" && ent != "&quot;" && ent != "&apos;") {
        why = "bad entity at " + std::to_string(i);
        return false;
      }
      i = semi + 1;
      continue;
    }
    if (s[i] != '<') {
      // Outside every element only newlines and spaces are allowed, before the root and after it.
      if (open.empty() && s[i] != '\n' && s[i] != ' ') {
        why = "text outside the root";
        return false;
      }
      ++i;
      continue;
    }
    // A processing instruction such as the XML declaration is skipped up to its "?>".
    if (s.compare(i, 2, "<?") == 0) {
      i = s.find("?>", i) + 2;
      continue;
    }
    std::size_t j = i + 1;
    char quote = 0;
    // Scans for the ">" that ends the tag, skipping any ">" inside a quoted value, so d="M 1 2"
    // and the like do not end it early.
    for (; j < s.size(); ++j) {
      if (quote != 0) {
        if (s[j] == quote)
          quote = 0;
        else if (s[j] == '<') {
          why = "< inside an attribute";
          return false;
        }
      } else if (s[j] == '"' || s[j] == '\'') {
        quote = s[j];
      } else if (s[j] == '>') {
        break;
      }
    }
    if (j >= s.size()) {
      why = "unclosed tag";
      return false;
    }
    // The text between "<" and ">", for example "/text", "path d=\"M 1 2\"/" or "svg a=\"1\"".
    const std::string tag = s.substr(i + 1, j - i - 1);
    if (tag.empty()) {
      why = "empty tag";
      return false;
    }
    // A closing tag must name the element on top of the stack; "<svg><text>a</svg></text>" fails
    // here.
    if (tag[0] == '/') {
      const std::string name = tag.substr(1);
      if (open.empty() || open.back() != name) {
        why = "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
        return false;
      }
      open.pop_back();
    } else if (tag.back() != '/') {
      const std::string name = tag.substr(0, tag.find_first_of(" \n\t"));
      if (open.empty()) ++roots;
      open.push_back(name);
    } else if (open.empty()) {
      ++roots;
    }
    i = j + 1;
  }
  if (!open.empty()) {
    why = "<" + open.back() + "> never closed";
    return false;
  }
  // "<svg></svg><svg></svg>" closes cleanly but gives two roots, so it is refused here.
  if (roots != 1) {
    why = "not one root element";
    return false;
  }
  return true;
}

TEST(Curve, SvgWellFormedWithOnePathPerCurve) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    int paths;
  };
  // The inhibited cases draw two paths, the inhibited curve and the curve without inhibitor,
  // against one without.
  const Case cases[] = {
      {"no inhibitor", {}, 1},
      {"methanol", {"--methanol", "20"}, 2},
      {"salt mixture", {"--salt", "8", "--salts", "NaCl=0.7,CaCl2=0.3", "--basis", "weight"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = tempPath("curve.svg");
    std::vector<std::string> args{"curve", "--feed", kGas, "--from", "-20", "--to",
                                  "25",    "--step", "1",  "--svg",  svg};
    // The inhibitor options go after --svg; where they stand in the command line does not matter.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome r = run(args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::string doc = slurp(svg);
    std::string why;
    EXPECT_TRUE(wellFormed(doc, why)) << why;
    // count() counts occurrences of "<path ", one per curve.
    EXPECT_EQ(count(doc, "<path "), c.paths);
    EXPECT_NE(doc.find("HYDRATE REGION"), std::string::npos);
    EXPECT_NE(doc.find("ice point"), std::string::npos);
    // At least one shaded polygon for the hydrate region.
    EXPECT_GE(count(doc, "<polygon "), 1);
#ifdef MELDON_XMLLINT
    // Only when the build defines MELDON_XMLLINT: the file is also given to xmllint, whose exit
    // status 0 means it parsed the document.
    const std::string cmd = std::string(MELDON_XMLLINT) + " --noout " + svg + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
#endif
  }
}

TEST(Curve, SvgGapsSplitTheCurveAndLonePointsGetADot) {
  // Synthetic rows: converged, failed, two converged, failed, converged.
  Chart chart;
  // The title holds "&", "<" and ">", which must come out escaped.
  chart.title = "Test & <curve>";
  chart.subtitle = "Feed: Methane 1.0000";
  Series sr;
  sr.label = "without inhibitor";
  // The converged rows form three runs: row 0 alone, rows 2-3 together, row 5 alone.
  const bool ok[] = {true, false, true, true, false, true};
  for (int i = 0; i < 6; ++i) {
    CurveRow r;
    // Temperatures 0 to 5 in the user's unit, the same in kelvin plus 273.15, pressures 10 to 15
    // atm, so each point is distinct.
    r.tuser = static_cast<float>(i);
    r.p.temperatureK = 273.15f + r.tuser;
    r.p.pressureAtm = 10.0f + static_cast<float>(i);
    r.p.structure = Structure::I;
    r.p.converged = ok[i];
    sr.rows.push_back(r);
  }
  chart.curves.push_back(sr);
  const std::string doc = chartSvg(chart);
  std::string why;
  EXPECT_TRUE(wellFormed(doc, why)) << why;
  EXPECT_EQ(count(doc, "<path "), 1);
  // Three runs: a line for the run of two points, one shaded polygon each,
  // and a dot for each of the two lone points.
  const std::size_t d = doc.find("<path d=\"");
  // From the start of `<path d="` (9 characters) to the quote that ends the value; the prefix
  // holds no "M" or "L", so the counts below see only the path data.
  const std::string data = doc.substr(d, doc.find('"', d + 9) - d);
  // One move and one line: only the run of two points is drawn as a line, and lone points are left
  // out of the path.
  EXPECT_EQ(count(data, "M"), 1);
  EXPECT_EQ(count(data, "L"), 1);
  EXPECT_EQ(count(doc, "<polygon "), 3);
  EXPECT_EQ(count(doc, "<circle "), 2);
  // The two failed temperatures crossed on the temperature axis in the
  // curve's colour (two strokes each), the cross explained in the legend.
  EXPECT_EQ(count(doc, "stroke=\"#08519c\" stroke-width=\"2\"/>"), 4);
  EXPECT_NE(doc.find("no converged hydrate pressure at the temperature crossed on the axis"),
            std::string::npos);
  // The title must appear with its three characters written as entities.
  EXPECT_NE(doc.find("Test &amp; &lt;curve&gt;"), std::string::npos);
}

TEST(Curve, XmlCheckerCatchesFaults) {
  std::string why;
  // A declaration, a quoted attribute and &amp; inside text are all accepted.
  EXPECT_TRUE(wellFormed(
      "<?xml version=\"1.0\"?>\n<svg a=\"1\"><path d=\"M 1 2\"/><text>a &amp; b</text></svg>\n", why));
  // The next four are refused in turn for misnested tags, a bare "&", "<" inside an attribute and
  // two roots.
  EXPECT_FALSE(wellFormed("<svg><text>a</svg></text>", why));
  EXPECT_FALSE(wellFormed("<svg><text>a & b</text></svg>", why));
  EXPECT_FALSE(wellFormed("<svg><path d=\"<\"/></svg>", why));
  EXPECT_FALSE(wellFormed("<svg></svg><svg></svg>", why));
}

// ---------------------------------------------------------------------------
// Formation temperature, margin and dose through the command line.

TEST(Temperature, ReportsTheTemperatureAndStructure) {
  // At 70 bar the report must match the formation temperature of the problem layer to two
  // decimals.
  const Outcome r = run({"temperature", "--feed", kGas, "--pressure", "70"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  Feed f;
  ASSERT_EQ(parseComponentList(kGas, ',', f).why, "");
  auto m = std::make_unique<Model>();
  std::ostringstream sink;
  loadModel(*m, f, InhibitorInput{}, sink);
  // formationTemperature takes atmospheres: 70 bar / 1.01325 is about 69.08 atm.
  const Formation ft = formationTemperature(*m, 70.0f / 1.01325f);
  ASSERT_EQ(ft.status, FormationStatus::found);
  // The expected sentence is built from the model's answer in C, written 12 wide with 2 decimals
  // and then trimmed, with its structure and the phases Lw-H-V.
  const std::string expected = "Hydrate formation temperature at 70.0000 bar: " +
                               std::string(trim(fixed(ft.point.temperatureK - 273.15f, 12, 2))) +
                               " C (structure " + (ft.point.structure == Structure::I ? "I" : "II") +
                               ", Lw-H-V)";
  EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
}

TEST(Temperature, OutsideTheRangeIsSaidClearly) {
  // At 0.0001 bar no temperature in the data range forms hydrate, and the run ends with
  // kExitNoResult.
  const Outcome low = run({"temperature", "--feed", "methane=1", "--pressure", "0.0001"});
  EXPECT_EQ(low.status, kExitNoResult);
  EXPECT_NE(low.out.find("No hydrate formation temperature in the data range at 0.0001 bar"),
            std::string::npos)
      << low.out;
  EXPECT_NE(low.out.find("hydrates form only below that temperature"), std::string::npos);
  const Outcome high = run({"temperature", "--feed", "methane=1", "--pressure", "90000"});
  EXPECT_EQ(high.status, kExitNoResult);
  // At 90000 bar every temperature up to the top of the data range, 56.85 C (330 K), lies in the
  // hydrate region.
  EXPECT_NE(high.out.find("hydrates form at every temperature up to 56.85 C"), std::string::npos) << high.out;
}

TEST(Tables, APressureTooLargeForItsColumnKeepsItsValue) {
  // 3.4e38 bar, a float, but 44 characters in the 14-wide column of four
  // decimals: written with its exponent, never as asterisks.
  const Outcome m =
      run({"margin", "--feed", "methane=1", "--temperature", "10", "--pressure", "3.4e38", "-q"});
  EXPECT_EQ(m.out.find('*'), std::string::npos) << m.out;
  // The temperature column is "     10.00" (10 wide), then 7 spaces and "3.4e+38", filling the
  // 14-wide pressure column.
  EXPECT_NE(m.out.find("\n     10.00       3.4e+38       "), std::string::npos) << m.out;
  const Outcome t = run({"temperature", "--feed", "methane=1", "--pressure", "3.4e38", "-q"});
  EXPECT_EQ(t.out.find('*'), std::string::npos) << t.out;
  // At such a pressure the formation temperature is the top of the data range, 56.85 C, with the
  // pressure again written with its exponent.
  EXPECT_NE(t.out.find("e+38 bar: at 56.85 C"), std::string::npos) << t.out;
}

TEST(Margin, SignAndVerdictOnBothSides) {
  // The formation temperature at 80 bar, then points 3 C colder and warmer.
  Feed f;
  ASSERT_EQ(parseComponentList(kGas, ',', f).why, "");
  auto m = std::make_unique<Model>();
  std::ostringstream sink;
  loadModel(*m, f, InhibitorInput{}, sink);
  // The formation temperature at 80 bar, given in atmospheres to the problem layer.
  const Formation ft = formationTemperature(*m, 80.0f / 1.01325f);
  ASSERT_EQ(ft.status, FormationStatus::found);
  const float th = ft.point.temperatureK - 273.15f;
  // Both points are written with two decimals, as in a user's file, which is why the tolerance
  // below includes 0.005.
  char cold[32], warm[32];
  std::snprintf(cold, sizeof cold, "%.2f", static_cast<double>(th - 3.0f));
  std::snprintf(warm, sizeof warm, "%.2f", static_cast<double>(th + 3.0f));

  const std::string points = tempPath("points.csv");
  // The file holds a comment line, a header, a blank line and " 80" with a leading space; only the
  // two data rows must be read.
  std::ofstream(points) << "# operating points\nT_C,P_bar\n" << cold << ",80\n\n" << warm << ", 80\n";
  const std::string csv = tempPath("margin.csv");
  const Outcome r = run({"margin", "--feed", kGas, "--points", points, "--csv", csv});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> rows = records(slurp(csv));
  // A header and one record per operating point; the blank and comment lines make no record.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "T_C,P_bar,P_hyd_bar,T_hyd_C,subcooling_C,verdict,notes");
  struct Expect {
    const char* verdict;
    float subcoolingK;
  };
  // Subcooling T_hyd - T: +3 on the cold side, -3 on the warm side, within
  // the 0.01 K of the search and the 0.005 of the two-decimal points.
  const Expect expect[] = {{"hydrate_risk", 3.0f}, {"outside_hydrate_region", -3.0f}};
  // 0.016 covers the 0.01 K of the search and the 0.005 of the rounding, with 0.001 to spare.
  constexpr float kSubcoolingTol = 0.016f;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string_view> cols = split(rows[static_cast<std::size_t>(i) + 1], ',');
    ASSERT_EQ(cols.size(), 7u);
    float dt = 0.0f, phyd = 0.0f;
    ASSERT_TRUE(parseReal(cols[4], dt));
    EXPECT_NEAR(dt, expect[i].subcoolingK, kSubcoolingTol);
    EXPECT_EQ(cols[5], expect[i].verdict);
    ASSERT_TRUE(parseReal(cols[2], phyd));
    // The verdict agrees with the hydrate pressure at the point itself.
    EXPECT_EQ(phyd < 80.0f, i == 0);
  }
  EXPECT_NE(r.out.find("HYDRATE RISK"), std::string::npos);
  EXPECT_NE(r.out.find("OUTSIDE HYDRATE REGION"), std::string::npos);

  // The single-point form gives the same verdict.
  const Outcome one = run({"margin", "--feed", kGas, "--temperature", cold, "--pressure", "80"});
  EXPECT_EQ(one.status, kExitOk);
  EXPECT_NE(one.out.find("HYDRATE RISK"), std::string::npos);
}

// With 20 wt% methanol the curve steps down at the depressed ice point
// (258.02 K): for 4.4 bar it crosses on the liquid branch above it and on
// the ice branch below it. The formation temperature is the higher
// crossing, and margin's verdict and subcooling both follow from it.
TEST(Margin, VerdictAndSubcoolingFollowTheHighestCrossing) {
  Feed f;
  ASSERT_EQ(parseComponentList(kGas, ',', f).why, "");
  InhibitorInput inh;
  // 20 wt% of an organic inhibitor; the agent is left at its default, the same model that
  // --methanol 20 should give.
  inh.organic = true;
  inh.organicWtPercent = 20.0f;
  auto m = std::make_unique<Model>();
  std::ostringstream sink;
  loadModel(*m, f, inh, sink);
  // 4.4 bar in atmospheres, about 4.342 atm, the unit hydratePoint reports.
  const float patm = 4.4f / 1.01325f;
  // The highest crossing, from a scan of the curve every 0.01 K.
  float t1 = 0.0f;
  // From 261 K down in 0.01 K steps to at most 258.00 K; the first converged point whose pressure
  // is at or below 4.4 bar is the highest crossing, and the loop stops there.
  for (int k = 0; k <= 300 && t1 == 0.0f; ++k) {
    const float t = 261.0f - 0.01f * static_cast<float>(k);
    const Point p = hydratePoint(*m, t);
    if (p.converged && p.pressureAtm <= patm) t1 = t;
  }
  // t1 stays 0 if no crossing was found, which also fails here; above the ice point, the crossing
  // lies on the liquid branch.
  ASSERT_GT(t1, m->icePointK);

  const std::string points = tempPath("dip_points.csv");
  // Two points below the depressed ice point of 258.02 K and two above it, all at 4.4 bar, given
  // in K.
  std::ofstream(points) << "T_K,P_bar\n257.5,4.4\n258,4.4\n258.5,4.4\n259.5,4.4\n";
  const std::string csv = tempPath("dip_margin.csv");
  const Outcome r = run({"margin", "--feed", kGas, "--methanol", "20", "--temperature-unit", "K", "--points",
                         points, "--csv", csv});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> rows = records(slurp(csv));
  // A header and four rows.
  ASSERT_EQ(rows.size(), 5u);
  const float temps[] = {257.5f, 258.0f, 258.5f, 259.5f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(temps[i]);
    const std::vector<std::string_view> cols = split(rows[static_cast<std::size_t>(i) + 1], ',');
    ASSERT_EQ(cols.size(), 7u);
    float th = 0.0f, dt = 0.0f, phyd = 0.0f;
    ASSERT_TRUE(parseReal(cols[3], th));
    ASSERT_TRUE(parseReal(cols[4], dt));
    ASSERT_TRUE(parseReal(cols[2], phyd));
    // One formation temperature for every point: the liquid-branch crossing.
    EXPECT_NEAR(th, t1, 0.01f + kTtolK);
    // Subcooling is T_hyd minus the point's own temperature, to within rounding of the CSV.
    EXPECT_NEAR(dt, th - temps[i], 1e-4f);
    // The verdict agrees with the sign of the subcooling, never forced.
    EXPECT_EQ(cols[5], dt >= 0.0f ? "hydrate_risk" : "outside_hydrate_region");
    // A point whose own hydrate pressure lies at or below P is at risk.
    if (phyd <= 4.4f) {
      EXPECT_EQ(cols[5], "hydrate_risk");
    }
  }
  // 258.5 K: inside the liquid branch's hydrate region, about 0.46 K of
  // subcooling (the old descent answered 257.51 K on the ice branch and
  // forced 0.00).
  const std::vector<std::string_view> c3 = split(rows[3], ',');
  float dt3 = 0.0f;
  ASSERT_TRUE(parseReal(c3[4], dt3));
  EXPECT_GT(dt3, 0.3f);
  EXPECT_NE(r.out.find("HYDRATE RISK"), std::string::npos);
}

// Each weak spot of the model is named next to the number: a mark in the
// table with its note below, the codes in the CSV.
TEST(Notes, MarksInTheTableCodesInTheCsv) {
  const std::string csv = tempPath("notes_curve.csv");
  // A feed of methane and propane with 30 wt% salt, at 150 K and 250 K, one row each.
  const Outcome r = run({"curve", "--feed", "methane=0.5,propane=0.5", "--salt", "30", "--temperature-unit",
                         "K", "--from", "150", "--to", "250", "--step", "100", "--csv", csv});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> rows = records(slurp(csv));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "T_K,P_bar,structure,phase,converged,notes");
  // 150 K: the capped constant of propane; 30 wt% NaCl, above its
  // solubility, on every row.
  EXPECT_EQ(rows[1].substr(rows[1].rfind(',') + 1), "salt_above_solubility langmuir_capped");
  EXPECT_EQ(rows[2].substr(rows[2].rfind(',') + 1), "salt_above_solubility");
  const std::vector<std::string> out = lines(r.out);
  ASSERT_GE(out.size(), 7u);
  // The table's Notes column holds note numbers, "3,4" on the 150 K row and "3" on the 250 K row,
  // explained after the table.
  EXPECT_EQ(out[5].substr(out[5].size() - 3), "3,4");
  EXPECT_EQ(out[6].substr(out[6].size() - 1), "3");
  EXPECT_NE(r.out.find("\nNote 3: more salt than water dissolves at 25 C"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nNote 4: a Langmuir constant was capped"), std::string::npos);

  // A pressure above the measured range, and salt above its solubility.
  const Outcome t = run({"temperature", "--feed", kGas, "--salt", "30", "--pressure", "800"});
  EXPECT_NE(t.out.find("Note 3: more salt than water dissolves at 25 C"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("Note 5: pressure above the measured range"), std::string::npos) << t.out;
  const Outcome none = run({"temperature", "--feed", kGas, "--pressure", "70"});
  // The same feed at 70 bar and without salt prints no note at all.
  EXPECT_EQ(none.out.find("Note"), std::string::npos) << none.out;

  // 20 wt% methanol freezes at -15.13 C, with 5 wt% NaCl beside it at
  // -18.34 C: at -17 C the salt keeps the water liquid and lowers the
  // hydrate pressure below that on ice. With the water liquid either way
  // the salt lowers the dose: at 5 C and 400 bar no note.
  const Outcome p = run({"curve", "--feed", kGas, "--methanol", "20", "--salt", "5", "--from", "-17", "--to",
                         "-17", "--step", "1"});
  EXPECT_NE(p.out.find("Note 2: methanol with salt"), std::string::npos) << p.out;
  const Outcome d =
      run({"inhibitor", "--feed", kGas, "--salt", "5", "--temperature", "5", "--pressure", "400"});
  // No Note 2 for a dose at 5 C and 400 bar with the same salt.
  EXPECT_EQ(d.out.find("Note 2"), std::string::npos) << d.out;
}

TEST(Inhibitor, DoseLineAndRange) {
  const Outcome r = run({"inhibitor", "--feed", kGas, "--temperature", "5", "--pressure", "70"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  Feed f;
  ASSERT_EQ(parseComponentList(kGas, ',', f).why, "");
  auto m = std::make_unique<Model>();
  std::ostringstream sink;
  loadModel(*m, f, InhibitorInput{}, sink);
  // The dose from the problem layer at 5 C and 70 bar, given in kelvin and atmospheres.
  const Dose d = inhibitorDose(*m, 5.0f + 273.15f, 70.0f / 1.01325f);
  ASSERT_EQ(d.status, DoseStatus::found);
  // d.tenths counts tenths of a wt%; the sentence writes it 8 wide with one decimal, trimmed.
  const std::string pct = std::string(trim(fixed(static_cast<float>(d.tenths) / 10.0f, 8, 1)));
  EXPECT_NE(r.out.find("Methanol needed at 5.00 C and 70.0000 bar: " + pct + " wt% in the free water"),
            std::string::npos)
      << r.out;

  // At 25 C and 10 bar no methanol is needed: still kExitOk, with a sentence saying the pressure
  // is already high enough.
  const Outcome none = run({"inhibitor", "--feed", kGas, "--temperature", "25", "--pressure", "10"});
  EXPECT_EQ(none.status, kExitOk);
  EXPECT_NE(none.out.find(": none; without methanol the hydrate pressure is already"), std::string::npos);
  // At 20 C and 30000 bar even the 50 wt% limit is not enough, so the run ends with kExitNoResult.
  const Outcome much = run({"inhibitor", "--feed", kGas, "--temperature", "20", "--pressure", "30000"});
  EXPECT_EQ(much.status, kExitNoResult);
  EXPECT_NE(much.out.find("more than 50 wt%"), std::string::npos) << much.out;
}

TEST(Inhibitor, DoseOfMegAndEthanol) {
  // The agent named in the sentence, the table, the CSV column and the
  // JSON document; the dose that of the problem layer.
  Feed f;
  ASSERT_EQ(parseComponentList(kGas, ',', f).why, "");
  // Each tuple holds the --agent value, the Agent the model is loaded with, and the title the
  // report uses.
  for (const auto& [name, agent, title] :
       {std::tuple{"meg", Agent::meg, "MEG"}, std::tuple{"ethanol", Agent::ethanol, "Ethanol"}}) {
    SCOPED_TRACE(name);
    const Outcome r =
        run({"inhibitor", "--feed", kGas, "--agent", name, "--temperature", "5", "--pressure", "70"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    InhibitorInput inh;
    // Only the agent is set; the dose search supplies the amounts.
    inh.agent = agent;
    auto m = std::make_unique<Model>();
    std::ostringstream sink;
    loadModel(*m, f, inh, sink);
    const Dose d = inhibitorDose(*m, 5.0f + 273.15f, 70.0f / 1.01325f);
    ASSERT_EQ(d.status, DoseStatus::found);
    const std::string pct = std::string(trim(fixed(static_cast<float>(d.tenths) / 10.0f, 8, 1)));
    EXPECT_NE(r.out.find(std::string(title) + " needed at 5.00 C and 70.0000 bar: " + pct +
                         " wt% in the free water"),
              std::string::npos)
        << r.out;
    // Both agents carry Note 11 in the text report.
    EXPECT_NE(r.out.find("Note 11: MEG or ethanol in the free water"), std::string::npos) << r.out;

    // The same dose as CSV on standard output: a header and one record.
    const Outcome csv = run({"inhibitor", "--feed", kGas, "--agent", name, "--temperature", "5", "--pressure",
                             "70", "--csv", "-"});
    const std::vector<std::string> rec = records(csv.out);
    ASSERT_EQ(rec.size(), 2u) << csv.out;
    // The dose column is named after the agent as given, for example meg_wt_percent.
    EXPECT_EQ(rec[0],
              "T_C,P_bar," + std::string(name) + "_wt_percent,status,P_hyd_bar,P_hyd_below_bar,notes");
    // The dose appears with the same one-decimal text as in the sentence, followed by the status
    // found.
    EXPECT_NE(rec[1].find("," + pct + ",found,"), std::string::npos) << rec[1];
    EXPECT_NE(rec[1].find("water_activity_only"), std::string::npos) << rec[1];
  }
  // Beyond what the model takes: more than its limit.
  const Outcome much =
      run({"inhibitor", "--feed", kGas, "--agent", "MEG", "--temperature", "20", "--pressure", "30000"});
  EXPECT_EQ(much.status, kExitNoResult);
  EXPECT_NE(
      much.out.find("MEG needed at 20.00 C and 30000.0000 bar: more than 70 wt%; even 70 wt% in the free "
                    "water brings the hydrate pressure only to"),
      std::string::npos)
      << much.out;
}

TEST(Curve, FamilyOfMegDosesNamesTheAgent) {
  // Three MEG doses with 3 wt% salt at 0 and 10 C, as CSV on standard output.
  const Outcome r = run({"curve", "--feed", kGas, "--meg", "0,20,40", "--salt", "3", "--from", "0", "--to",
                         "10", "--step", "10", "--csv", "-"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> rec = records(r.out);
  // Four curves of two temperatures each: the three MEG doses and the curve without inhibitor,
  // plus the header.
  ASSERT_EQ(rec.size(), 1u + 2u * 4u) << r.out;  // with the curve without inhibitor
  EXPECT_EQ(rec[0].rfind("meg_wt_percent,salt_wt_percent,T_C,P_bar,", 0), 0u) << rec[0];
  // A comment record names the agent, the doses and the salt.
  EXPECT_NE(r.out.find("# inhibitor: MEG 0, 20, 40 wt% (one curve each, with 3 wt% salt (NaCl))"),
            std::string::npos)
      << r.out;
  // The last record is the 40 wt% curve at 10 C, with 3 wt% salt.
  EXPECT_EQ(rec[8].rfind("40,3,10,", 0), 0u) << rec[8];

  // One MEG amount written as JSON on standard output.
  const Outcome j = run(
      {"curve", "--feed", kGas, "--meg", "30", "--from", "0", "--to", "10", "--step", "10", "--json", "-"});
  ASSERT_EQ(j.status, kExitOk) << j.err;
  // The JSON names the kind of agent, its amount, the water-activity note and a description of the
  // dose.
  for (const char* key : {"\"kind\": \"meg\"", "\"meg_wt_percent\": 30", "water_activity_only",
                          "\"description\": \"30 wt% MEG\""}) {
    EXPECT_NE(j.out.find(key), std::string::npos) << key << "\n" << j.out;
  }
}

}  // namespace
}  // namespace meldon::batch
