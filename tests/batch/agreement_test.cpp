// The batch curve reports exactly the pressure, structure and phase
// condition of the interactive result screen, for the same feed, inhibitor
// and temperature. The interactive program is run as a separate process on
// a scripted keyboard, one new run per temperature.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/cli.h"
#include "problem/text.h"

namespace meldon::batch {
namespace {

struct Screen {
  std::string pressure;   // the 11-character field of the pressure line
  std::string structure;  // "I" or "II"
  std::string phase;      // the letters in the title's parentheses
};

// Runs the interactive program on `input` and picks the result lines.
Screen interactive(const std::string& input, const std::string& tag) {
  const std::string in = ::testing::TempDir() + "agree_" + tag + ".in";
  const std::string out = ::testing::TempDir() + "agree_" + tag + ".out";
  std::ofstream(in) << input;
  const std::string cmd = std::string(MELDON_EXE) + " < " + in + " > " + out + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(out);
  std::string l;
  Screen s;
  const std::string pkey = "  Equilibrium PRESSURE : ";
  const std::string skey = "Equilibrium Hydrate : STRUCTURE ";
  while (std::getline(f, l)) {
    if (l.rfind(pkey, 0) == 0) s.pressure = l.substr(pkey.size(), 11);
    if (const std::size_t at = l.find(skey); at != std::string::npos) {
      s.structure = std::string(trim(l.substr(at + skey.size())));
    }
    if (l.find("EQUILIBRIUM CONDITION") != std::string::npos) {
      const std::size_t a = l.find('(');
      const std::size_t b = l.find(')');
      s.phase = l.substr(a + 1, b - a - 1);
    }
  }
  return s;
}

struct Row {
  std::string pressure;  // trimmed table field
  std::string structure;
  std::string phase;
};

// The batch curve at one temperature, read from its table.
Row batch(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"meldon-batch"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  EXPECT_EQ(runBatch(static_cast<int>(argv.size()), argv.data(), out, err, false), 0) << err.str();
  std::istringstream in(out.str());
  // The last row of the table (rows begin with the blanks of their
  // right-aligned temperature; the notes under the table do not).
  std::string l, last;
  while (std::getline(in, l)) {
    if (!l.empty() && l.front() == ' ') last = l;
  }
  std::istringstream row(last);
  Row r;
  std::string t;
  row >> t >> r.pressure >> r.structure >> r.phase;
  return r;
}

struct Case {
  const char* name;
  int units;               // 1 Fahrenheit/psia, 2 kelvin/kPa
  std::vector<int> codes;  // typed formers first
  std::vector<std::string> fractions;
  std::string inhibitor;             // typed at the inhibitor menu, empty for none
  std::string temperature;           // typed
  std::vector<std::string> options;  // the same feed and inhibitor for the batch tool
  std::string from = "";             // batch curve start; the row compared is its last
};

TEST(Agreement, CurveMatchesTheInteractiveResultScreen) {
  const std::vector<std::string> lean{"--feed", "methane=0.9,ethane=0.07,propane=0.03"};
  const std::vector<std::string> rich{"--feed",
                                      "methane=0.7,ethane=0.1,propane=0.08,n-butane=0.05,n-pentane=0.07"};
  const std::vector<Case> cases = {
      {"methane at the ice point", 2, {1}, {}, "", "273.15", {"--feed", "methane=1"}},
      {"methane below the ice point", 2, {1}, {}, "", "260", {"--feed", "methane=1"}},
      {"methane warm", 2, {1}, {}, "", "290.5", {"--feed", "methane=1"}},
      {"lean gas", 2, {1, 2, 3}, {"0.9", "0.07", "0.03"}, "", "280", lean},
      {"lean gas in Fahrenheit", 1, {1, 2, 3}, {"0.9", "0.07", "0.03"}, "", "45.5", lean},
      {"rich gas", 2, {1, 2, 3, 5, 9}, {"0.7", "0.1", "0.08", "0.05", "0.07"}, "", "285", rich},
      {"lean gas with methanol",
       2,
       {1, 2, 3},
       {"0.9", "0.07", "0.03"},
       "1\n20\n",
       "270",
       {"--feed", "methane=0.9,ethane=0.07,propane=0.03", "--methanol", "20"}},
      {"lean gas with salt",
       2,
       {1, 2, 3},
       {"0.9", "0.07", "0.03"},
       "2\n10\n",
       "278",
       {"--feed", "methane=0.9,ethane=0.07,propane=0.03", "--salt", "10"}},
      {"lean gas with methanol and salt",
       2,
       {1, 2, 3},
       {"0.9", "0.07", "0.03"},
       "3\n10\n5\n",
       "275",
       {"--feed", "methane=0.9,ethane=0.07,propane=0.03", "--methanol", "10", "--salt", "5"}},
      {"lean gas with a salt mixture by weight",
       2,
       {1, 2, 3},
       {"0.9", "0.07", "0.03"},
       "4\n2\n1 6\nw\n0.7\n0.3\n2\n8\n",
       "276",
       {"--feed", "methane=0.9,ethane=0.07,propane=0.03", "--salt", "8", "--salts", "NaCl=0.7,CaCl2=0.3",
        "--basis", "weight"}},
      // A gas whose flash remembers its previous call (its hydrate pressure
      // at 275 K computed right after 274 K differs in the fourth digit):
      // the batch curve computes 274 K first and must still report 275 K as
      // a new interactive run does.
      {"natural gas after another temperature",
       2,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 11},
       {"0.80", "0.06", "0.03", "0.01", "0.01", "0.01", "0.03", "0.03", "0.01", "0.01"},
       "",
       "275",
       {"--feed",
        "methane=0.80,ethane=0.06,propane=0.03,i-butane=0.01,n-butane=0.01,h2s=0.01,nitrogen=0.03,co2=0.03,"
        "n-pentane=0.01,n-hexane=0.01"},
       "274"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Banner pause, units, keyboard feed, main menu 1, then the prediction.
    std::string in = "\n" + std::to_string(c.units) + "\nn\n" + std::to_string(c.codes.size()) + "\n";
    for (const int code : c.codes) in += std::to_string(code) + " ";
    in += "\n";
    for (const std::string& z : c.fractions) in += z + "\n";
    in += "1\n";
    in += c.inhibitor.empty() ? "1\n" : "2\n" + c.inhibitor;
    in += c.temperature + "\n\n\nn\n6\ny\n";
    const Screen s = interactive(in, std::to_string(&c - cases.data()));

    std::vector<std::string> args{"curve"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::vector<std::string> units =
        c.units == 1 ? std::vector<std::string>{"--temperature-unit", "F", "--pressure-unit", "psia"}
                     : std::vector<std::string>{"--temperature-unit", "K", "--pressure-unit", "kPa"};
    args.insert(args.end(), units.begin(), units.end());
    const std::string from = c.from.empty() ? c.temperature : c.from;
    args.insert(args.end(), {"--from", from, "--to", c.temperature, "--step", "1"});
    const Row r = batch(args);

    ASSERT_FALSE(s.pressure.empty()) << "no result screen";
    EXPECT_EQ(r.pressure, std::string(trim(s.pressure)));
    EXPECT_EQ(r.structure, s.structure);
    EXPECT_EQ(r.phase, s.phase);
  }
}

}  // namespace
}  // namespace meldon::batch
