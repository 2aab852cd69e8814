// The prediction menu driven in the test process: menu choices, the
// temperature entry with its range warning, the result screen and the
// ice point that names the phase condition.
#include "dialogue/predmenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "aqueous/brine.h"
#include "aqueous/water.h"
#include "data/loaders.h"
#include "problem/feed.h"
#include "problem/units.h"
#include "rig.h"

namespace meldon {
namespace {

using test::cleared;
using test::Rig;

// --- Set-up ------------------------------------------------------------------

// Kelvin with kPa, or Fahrenheit with psia, as the units dialogue stores them.
void kelvin(State& st) {
  unitset(st.units, 2);
}
void fahrenheit(State& st) {
  unitset(st.units, 1);
}

// A feed of the given codes and fractions, with its constants loaded.
void feed(State& st, std::initializer_list<int> codes, std::initializer_list<float> z) {
  Feed f;
  for (int c : codes) f.icode(++f.ncomp) = c;
  int i = 0;
  for (float x : z) f.zfeed(++i) = x;
  ASSERT_EQ(loadFeed(st, f), 0);
}

// A rig with pure methane in kelvin and kPa.
struct MethaneRig : Rig {
  explicit MethaneRig(std::string input) : Rig(std::move(input)) {
    kelvin(*st);
    feed(*st, {1}, {1.0f});
  }
};

// --- Expected screens, written from the text of the dialogue -------------------

std::string menuScreen() {
  return cleared() +
         "  PLEASE CHOOSE ONE OF THE FOLLOWING OPTIONS\n\n"
         "     (1) Pressure prediction at a given Temperature\n"
         "     (2) Pressure prediction at a given Temperature with an inhibitor\n\n"
         "     (3) Change Feed Composition\n"
         "     (4) Change Program Units\n"
         "     (5) Return to Main Menu\n"
         "     (6) Quit MELDON\n\n\n";
}
std::string quitScreen() {
  return cleared() + "\n\n  Are you sure you want to exit TARVIK?  (Y or N)\n";
}
std::string temperatureScreen(char unit) {
  return cleared() + "\n Enter the required Temperature (in   " + std::string(1, unit) + ")\n\n";
}
std::string rangeWarning(const std::string& value9, char unit, const std::string& low7,
                         const std::string& high6) {
  const std::string u(1, unit);
  return cleared() + "\n\n          " + value9 + " " + u + " is out of the available data range.\n" +
         "            The available data range is between " + low7 + " " + u + " and " + high6 + " " + u +
         ".\n\n\n"
         "     A prediction at this Temperature could be very erroneous\n"
         "      and may even make TARVIK crash.  Would you like to proceed? (Y or N)\n\n";
}
std::string notice() {
  return "\n\n NO convergence within the limit of iterations\n\n  Please IGNORE the following results\n\n\n"
         " Press RETURN to Continue . . .\n";
}

// The text between two markers of the output (both excluded).
std::string between(const std::string& out, const std::string& from, const std::string& to) {
  const std::size_t a = out.find(from);
  if (a == std::string::npos) return "<no " + from + ">";
  const std::size_t b = out.find(to, a + from.size());
  if (b == std::string::npos) return "<no " + to + ">";
  return out.substr(a + from.size(), b - a - from.size());
}

// The title line of the phase condition on the last result screen.
std::string lastTitle(const std::string& out) {
  const std::size_t end = out.rfind(" EQUILIBRIUM CONDITION");
  if (end == std::string::npos) return "<no title>";
  const std::size_t start = out.rfind('\n', end) + 1;
  const std::size_t stop = out.find('\n', end);
  return out.substr(start, stop - start);
}

// --- Menu --------------------------------------------------------------------

TEST(Predmenu, ReturnToTheMainMenu) {
  MethaneRig rig("5\n");
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(), menuScreen());
  EXPECT_EQ(rig.err.str(), "");
}

TEST(Predmenu, ChoicesOutsideOneToSixRedrawTheMenuWithoutSignFolding) {
  MethaneRig rig("0\n7\n-1\n-5\nabc\n5\n");
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += menuScreen();
  EXPECT_EQ(rig.out.str(), expected);
}

TEST(Predmenu, QuitAsksForConfirmation) {
  MethaneRig rig("6\nQ\nn\n6\nyes\n");
  EXPECT_EQ(predmenu(*rig.st, rig.con), Flow::stop);
  EXPECT_EQ(rig.out.str(), menuScreen() + quitScreen() + quitScreen() + menuScreen() + quitScreen() +
                               " End of run : TARVIK\n");
  EXPECT_EQ(rig.con.status, 0);
  EXPECT_EQ(rig.err.str(), "");
}

TEST(Predmenu, EntryResetsTheSaltToSodiumChloride) {
  MethaneRig rig("5\n");
  State& st = *rig.st;
  st.inh.nsalt = 3;
  st.inh.isalt(1) = 6;
  st.inh.isalt(2) = 7;
  st.inh.isalt(3) = 8;
  st.inh.smolp(1) = 0.2f;
  st.inh.wmeoh = 0.3f;
  st.inh.wsalt = 12.0f;
  ASSERT_EQ(predmenu(st, rig.con), Flow::go);
  EXPECT_EQ(st.inh.nsalt, 1);
  EXPECT_EQ(st.inh.isalt(1), 1);
  EXPECT_EQ(st.inh.smolp(1), 1.0f);
  EXPECT_EQ(st.salt.sname(1).view(), "NaCl  ");
  // Molar mass of NaCl in the salt table, g/mol.
  EXPECT_EQ(st.salt.smw(1), 58.4428f);
  EXPECT_EQ(st.salt.smw(2), 0.0f) << "the other positions are cleared";
  EXPECT_EQ(st.inh.wmeoh, 0.0f);
  EXPECT_EQ(st.inh.wsalt, 0.0f);
}

TEST(Predmenu, UnitsCanBeChangedFromTheMenu) {
  MethaneRig rig("4\n1\n5\n");
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.st->units.tunit.view(), "F");
  EXPECT_EQ(rig.st->units.pfact, 14.696f);
  const std::string out = rig.out.str();
  EXPECT_EQ(out.substr(out.size() - menuScreen().size()), menuScreen());
}

TEST(Predmenu, FeedCompositionCanBeChangedFromTheMenu) {
  Rig rig("3\n0.25\n0.75\n5\n");
  kelvin(*rig.st);
  feed(*rig.st, {1, 2}, {0.5f, 0.5f});
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.st->feed.zfeed(1), 0.25f);
  EXPECT_EQ(rig.st->feed.zfeed(2), 0.75f);
  const std::string out = rig.out.str();
  EXPECT_EQ(out.substr(out.size() - menuScreen().size()), menuScreen());
}

TEST(Predmenu, InhibitorChoiceFiveGoesBackToTheMenu) {
  MethaneRig rig("2\n5\n5\n");
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  const std::string out = rig.out.str();
  EXPECT_EQ(out.substr(0, menuScreen().size()), menuScreen());
  EXPECT_EQ(out.substr(out.size() - menuScreen().size()), menuScreen());
  EXPECT_EQ(out.find("Enter the required Temperature"), std::string::npos);
}

// --- Temperature entry -------------------------------------------------------

struct RangeCase {
  const char* name;
  bool fahrenheit;
  const char* typed;
  bool warned;
  const char* value9;  // the typed value as the warning prints it
};

TEST(Predmenu, RangeWarningOutsideOneHundredFortyToThreeHundredThirtyKelvin) {
  // Bounds in user units: 140*1 - 0 and 330*1 - 0 in K; 140*1.8 - 459.67 =
  // -207.67 and 330*1.8 - 459.67 = 134.33 in F. After the warning, n goes
  // back to the temperature prompt, where the input ends.
  const std::vector<RangeCase> cases = {
      {"K low bound", false, "140", false, ""},
      {"K high bound", false, "330", false, ""},
      {"K below", false, "139.99", true, "   139.99"},
      {"K above", false, "330.01", true, "   330.01"},
      {"K negative", false, "-5", true, "    -5.00"},
      {"K too wide", false, "1e9", true, "*********"},
      {"F below", true, "-210", true, "  -210.00"},
      {"F above", true, "134.5", true, "   134.50"},
      {"F inside", true, "32", false, ""},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A value inside the range goes straight to the solver; the menu choice 7
    // that follows is a malformed answer to nothing: stop the run there by
    // ending the input after the temperature with the warning cases only.
    Rig rig(std::string("1\n") + c.typed + "\n" + (c.warned ? "n\n" : ""));
    if (c.fahrenheit) {
      fahrenheit(*rig.st);
    } else {
      kelvin(*rig.st);
    }
    feed(*rig.st, {1}, {1.0f});
    EXPECT_EQ(predmenu(*rig.st, rig.con), Flow::stop);
    const char unit = c.fahrenheit ? 'F' : 'K';
    const std::string head = menuScreen() + temperatureScreen(unit);
    const std::string out = rig.out.str();
    if (c.warned) {
      const std::string warning = c.fahrenheit ? rangeWarning(c.value9, unit, "-207.67", "134.33")
                                               : rangeWarning(c.value9, unit, " 140.00", "330.00");
      EXPECT_EQ(out, head + warning + temperatureScreen(unit));
      EXPECT_EQ(rig.err.str(), "meldon: cannot read the temperature\n");
    } else {
      // The prediction ran: the result screen follows the prompt at once.
      ASSERT_GT(out.size(), head.size());
      EXPECT_EQ(out.substr(0, head.size()), head);
      EXPECT_EQ(out.find("is out of the available data range"), std::string::npos);
      EXPECT_NE(out.find("Equilibrium PRESSURE"), std::string::npos);
    }
    EXPECT_EQ(rig.con.status, 1);
  }
}

TEST(Predmenu, RangeWarningRepeatsOnOtherAnswersAndYesComputes) {
  MethaneRig rig("1\n139.99\nx\nq\nY\n\n\nN\n5\n");
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  const std::string warning = rangeWarning("   139.99", 'K', " 140.00", "330.00");
  const std::string head = menuScreen() + temperatureScreen('K') + warning + warning + warning;
  const std::string out = rig.out.str();
  ASSERT_GT(out.size(), head.size());
  EXPECT_EQ(out.substr(0, head.size()), head);
  // The typed value is used as it is: 139.99 K on the result screen.
  EXPECT_NE(out.find("  Temperature :   139.990 K\n"), std::string::npos);
  EXPECT_EQ(rig.st->pred.tempk, 139.99f);
}

TEST(Predmenu, MalformedTemperatureAsksAgain) {
  Rig rig("1\nwarm\n");
  kelvin(*rig.st);
  feed(*rig.st, {1}, {1.0f});
  EXPECT_EQ(predmenu(*rig.st, rig.con), Flow::stop);
  EXPECT_EQ(rig.out.str(), menuScreen() + temperatureScreen('K') + temperatureScreen('K'));
}

TEST(Predmenu, FahrenheitIsConvertedToKelvin) {
  Rig rig("1\n32\n\n\nN\n5\n");
  fahrenheit(*rig.st);
  feed(*rig.st, {1}, {1.0f});
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  // (32 + 459.67)/1.8 in float, as the conversion of the units prescribes.
  EXPECT_EQ(rig.st->pred.tempk, (32.0f + 459.67f) / 1.8f);
  // Shown back as 1.8*T - 459.67 in float.
  const std::string back = fixed(1.8f * rig.st->pred.tempk - 459.67f, 9, 3);
  EXPECT_NE(rig.out.str().find("  Temperature : " + back + " F\n"), std::string::npos);
}

// --- Result screen -----------------------------------------------------------

TEST(Predmenu, ResultScreenOfPureMethane) {
  MethaneRig rig("1\n273.15\n\n\nN\n5\n");
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  const State& st = *rig.st;
  EXPECT_EQ(st.pred.istruc, 1);
  EXPECT_EQ(st.pred.noconv(1), 0);
  // Methane hydrate at 273.15 K forms near 2.6 MPa (measured values lie
  // between 2.5 and 2.8 MPa).
  const float pkpa = 101.325f * st.pred.peq(1);
  EXPECT_GT(pkpa, 2500.0f);
  EXPECT_LT(pkpa, 2800.0f);
  const std::string expected = cleared() +
                               "\n\n          FOUR-PHASE (I-Lw-H-V) EQUILIBRIUM CONDITION\n"
                               "\n"
                               "  Temperature :   273.150 K\n"
                               "  Equilibrium PRESSURE : " +
                               fixed(pkpa, 11, 3) +
                               "  kPa  \n"
                               "\n\n\n"
                               " Press RETURN to Continue . . .\n"
                               "\n\n           Equilibrium Hydrate : STRUCTURE I \n\n";
  const std::string out = rig.out.str();
  EXPECT_EQ(between(out, temperatureScreen('K'), "        Composition of Phases"), expected);
  // After the occupancy table: the same-composition question, then the menu.
  const std::string tail =
      "\n\n Do you wish to do another calculation at the SAME composition? (Y or N)\n\n" + menuScreen();
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST(Predmenu, PressureInPsiaIsPfactTimesPeq) {
  // Methane, ethane and propane: both structures are computed and the lower
  // pressure is reported.
  Rig rig("1\n40\n\n\nN\n5\n");
  fahrenheit(*rig.st);
  feed(*rig.st, {1, 2, 3}, {0.9f, 0.06f, 0.04f});
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  const State& st = *rig.st;
  ASSERT_EQ(st.pred.noconv(1), 0);
  ASSERT_EQ(st.pred.noconv(2), 0);
  const int k = st.pred.istruc;
  EXPECT_EQ(st.pred.peq(k), std::fmin(st.pred.peq(1), st.pred.peq(2)));
  const std::string line = "  Equilibrium PRESSURE : " + fixed(14.696f * st.pred.peq(k), 11, 3) + "  psia \n";
  EXPECT_NE(rig.out.str().find(line), std::string::npos);
  EXPECT_NE(rig.out.str().find(k == 1 ? "STRUCTURE I \n" : "STRUCTURE II\n"), std::string::npos);
}

TEST(Predmenu, NoConvergenceNoticeComesBeforeTheResults) {
  // n-Pentane alone enters no cage: its structure search fails.
  Rig rig("1\n280\n\n\n\nN\n5\n");
  kelvin(*rig.st);
  feed(*rig.st, {9}, {1.0f});
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.st->pred.noconv(rig.st->pred.istruc), 1);
  const std::string out = rig.out.str();
  const std::string head = menuScreen() + temperatureScreen('K') + notice() + cleared();
  ASSERT_GT(out.size(), head.size());
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_NE(out.find("Equilibrium PRESSURE"), std::string::npos);
}

TEST(Predmenu, SameCompositionKeepsTheInhibitor) {
  MethaneRig rig("2\n1\n60\n280\n\n\ny\n275\n\n\nN\n5\n");
  ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
  const std::string out = rig.out.str();
  const std::string methanol = "\n  Inhibitor :50.000 wt% Methanol\n\n  Temperature :";
  const std::size_t first = out.find(methanol);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find(methanol, first + 1), std::string::npos) << "the second result keeps the methanol";
  EXPECT_NE(out.find("  Temperature :   275.000 K\n"), std::string::npos);
  // y goes straight to the temperature prompt, without the menu.
  EXPECT_NE(out.find("(Y or N)\n\n" + temperatureScreen('K')), std::string::npos);
}

TEST(Predmenu, InhibitorLines) {
  struct Case {
    const char* name;
    const char* input;
    const char* lines;  // from the empty line before the inhibitor to the temperature
  };
  const std::vector<Case> cases = {
      {"methanol", "2\n1\n10\n", "\n  Inhibitor :10.000 wt% Methanol\n"},
      {"salt", "2\n2\n3.5\n", "\n  Inhibitor : 3.500 wt% NaCl      \n"},
      {"both", "2\n3\n5\n2\n", "\n  Inhibitors : 5.000 wt% MeOH &  2.000 wt% NaCl      \n"},
      {"salt of 100 wt%", "2\n2\n100\n", "\n  Inhibitor :****** wt% NaCl      \n"},
      {"new pure salt", "2\n4\n1\n5\n2\n4\n", "\n  Inhibitor : 4.000 wt% KCl       \n"},
      {"two-salt mixture", "2\n4\n2\n1 5\nM\n0.5\n0.5\n2\n3\n",
       // Weight fractions of an equimolar NaCl-KCl mixture:
       // 58.4428/132.9978 = 0.439427, 74.555/132.9978 = 0.560573.
       "\n  Inhibitor : 3.000 wt% Mixed Salt\n"
       "\n"
       "          Mixed Salt consists of :  0.5000 mol% NaCl   | 0.4394 wt% NaCl  \n"
       "                                    0.5000 mol% KCl    | 0.5606 wt% KCl   \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A brine of 100 wt% defeats the solver: its notice takes one RETURN
    // more, and an empty line is skipped where an answer is read.
    MethaneRig rig(std::string(c.input) + "285\n\n\n\nN\n5\n");
    ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
    EXPECT_EQ(between(rig.out.str(), " WITH INHIBITOR(S)\n", "\n  Temperature :"), c.lines);
  }
}

// --- Ice point of the phase condition --------------------------------------

struct IceCase {
  const char* name;
  const char* inhibitor;  // the answers from the menu choice to the amounts
  const char* typed;      // temperature, K
  const char* title;
};

TEST(Predmenu, IcePointOfThePhaseCondition) {
  // Methane is always shown as vapour. Without inhibitor the ice point is
  // 273.15 K. Methanol at 10 wt% freezes at 273.14 - 0.1*(54.25 + 0.1*
  // (119.96 + 0.1*(150.67*0.1 - 96.18))) = 266.5965 K. A salt-free brine
  // lowers nothing: 0 wt% salt leaves 273.15 K, and methanol with 0 wt% salt
  // the methanol value.
  const std::vector<IceCase> cases = {
      {"none above", "1\n", "273.16", "          THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION"},
      {"none at", "1\n", "273.15", "          FOUR-PHASE (I-Lw-H-V) EQUILIBRIUM CONDITION"},
      {"none below", "1\n", "273.14", "          THREE-PHASE (I-H-V) EQUILIBRIUM CONDITION"},
      {"none far below", "1\n", "260", "          THREE-PHASE (I-H-V) EQUILIBRIUM CONDITION"},
      {"methanol above its ice point", "2\n1\n10\n", "270",
       "     THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION WITH INHIBITOR(S)"},
      {"methanol below its ice point", "2\n1\n10\n", "265",
       "     THREE-PHASE (I-H-V) EQUILIBRIUM CONDITION WITH INHIBITOR(S)"},
      {"no salt at 273.15", "2\n2\n0\n", "273.15",
       "     FOUR-PHASE (I-Lw-H-V) EQUILIBRIUM CONDITION WITH INHIBITOR(S)"},
      {"no salt above", "2\n2\n0\n", "273.16",
       "     THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION WITH INHIBITOR(S)"},
      {"methanol without salt", "2\n3\n10\n0\n", "270",
       "     THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION WITH INHIBITOR(S)"},
  };
  for (const IceCase& c : cases) {
    SCOPED_TRACE(c.name);
    MethaneRig rig(std::string(c.inhibitor) + c.typed + "\n\n\nN\n5\n");
    ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
    EXPECT_EQ(lastTitle(rig.out.str()), c.title);
  }
}

TEST(Predmenu, MethanolAndSaltDepressionsAreAdded) {
  // Ice points of 10 wt% methanol and of 5 wt% sodium chloride, from the
  // freezing-point routines; with both, the two depressions add up.
  State ref;
  ref.inh.nsalt = 1;
  ref.inh.isalt(1) = 1;
  ref.inh.smolp(1) = 1.0f;
  saltld(ref);
  ref.inh.wsalt = 5.0f;
  const double tm = static_cast<double>(tfmeoh(0.1f));
  const double ts = static_cast<double>(tfsalt(ref));
  ASSERT_LT(ts, 273.15);
  const double both = 273.15 - ((273.15 - tm) + (273.15 - ts));
  // Either depression alone would leave the ice point above both - 0.05.
  ASSERT_LT(both, std::fmin(tm, ts) - 1.0);
  for (double offset : {0.05, -0.05}) {
    SCOPED_TRACE(offset);
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.2f", both + offset);
    MethaneRig rig(std::string("2\n3\n10\n5\n") + typed + "\n\n\nN\n5\n");
    ASSERT_EQ(predmenu(*rig.st, rig.con), Flow::go);
    EXPECT_EQ(lastTitle(rig.out.str()),
              offset > 0.0 ? "     THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION WITH INHIBITOR(S)"
                           : "     THREE-PHASE (I-H-V) EQUILIBRIUM CONDITION WITH INHIBITOR(S)");
  }
}

// --- End of input ------------------------------------------------------------

TEST(Predmenu, EndOfInputEndsTheRunNamingThePrompt) {
  struct Case {
    const char* name;
    const char* input;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"menu", "", "the choice of the prediction menu"},
      {"quit", "6\n", "the answer to the exit question"},
      {"temperature", "1\n", "the temperature"},
      {"range warning", "1\n100\n", "the answer to the temperature range warning"},
      {"pause after the pressure", "1\n273.15\n", "the RETURN after the equilibrium pressure"},
      {"pause after the table", "1\n273.15\n\n", "the RETURN after the phase-composition table"},
      {"same composition", "1\n273.15\n\n\n", "the answer to the same-composition question"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MethaneRig rig(c.input);
    EXPECT_EQ(predmenu(*rig.st, rig.con), Flow::stop);
    EXPECT_EQ(rig.con.status, 1);
    EXPECT_EQ(rig.err.str(), "meldon: cannot read " + std::string(c.what) + "\n");
  }
}

}  // namespace
}  // namespace meldon
