// Inhibitor selection and salt-mixture entry: screens, answers and the
// conversion between mole and weight fractions within a salt mixture.
#include "dialogue/inhibitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/loaders.h"
#include "rig.h"

namespace meldon {
namespace {

using test::cleared;
using test::Rig;

// Molar masses of the salt table, g/mol.
constexpr double kMwNaCl = 58.4428;
constexpr double kMwKCl = 74.555;
constexpr double kMwCaCl2 = 92.45134;

// Fractions are stored in float: compare with a relative tolerance sized for it.
constexpr double kRelTol = 1e-5;

// --- Expected screens, written from the text of the dialogue --------------

std::string countScreen() {
  // Each count prompt begins with a cleared screen, so the tests add one countScreen() for every
  // time the count is asked.
  return cleared() +
         " THERMODYNAMIC INHIBITION WITH SALT(S)\n\n\n Enter the NUMBER of Salts in the Mixture (up to "
         "8)\n\n";
}
std::string sorryMessage() {
  // The refusal is not cleared first and ends in a pause. The empty line typed after each refused
  // count in the tests answers that RETURN.
  return "\n\n    Sorry, the program cannot handle more than  8.\n\n\n\n\n\n                Press RETURN to "
         "Continue . . .\n\n";
}
std::string listScreen() {
  return cleared() +
         "\n    THE FOLLOWING PURE SALTS ARE AVAILABLE :  \n\n"
         "  (1) NaCl         (4) KBr         (6) CaCl2\n"
         "  (2) Na2SO4       (5) KCl         (7) MgCl2\n"
         "  (3) NaF                          (8) SrCl2\n"
         "\n\n Enter the INDEX NUMBER of the desired Salt(s)\n\n";
}
// This follows the salt list when a code is outside 1 to 8. After its pause, saltmix asks for the
// count again, not just the codes.
std::string invalidMessage() {
  return "\n\n                    SORRY, THERE IS AN INVALID SELECTION\n"
         "                Only Input Values from 1-8 Are Valid Choices\n"
         "\n\n\n\n\n Press RETURN to Continue . . . \n\n";
}
// Only mixtures of two or more salts reach this question. A single salt skips the basis and the
// fractions.
std::string basisScreen() {
  return cleared() +
         "\n  You will need to enter the fraction of each salt in \n"
         "     the salt mixture (not in the free water).  Do you want to use (M)ole or \n"
         "     (W)eight Fractions for each salt?\n\n";
}
// The screen clearing of the basis answer, then the fraction heading.
std::string fractionHead(bool weight) {
  return cleared() + (weight ? "\n Enter the Weight Fraction of each Salt in the salt mixture\n\n"
                             : "\n Enter the Mole Fraction of each Salt in the salt mixture\n\n");
}
// A prompt leaves the cursor after it: kOpen marks that place in a composed
// screen, and shown() applies the rule that every output statement starts a
// new line (what follows a prompt first ends its line; a prompt with nothing
// after it stays open).
constexpr char kOpen = '\x01';
// For example, "a" + kOpen + "b" + kOpen becomes "a\nb". The inner mark turns into a newline and
// the final mark is dropped.
std::string shown(const std::string& composed) {
  std::string s;
  for (std::size_t i = 0; i < composed.size(); ++i) {
    if (composed[i] != kOpen) {
      s += composed[i];
    } else if (i + 1 < composed.size()) {
      s += '\n';
    }
  }
  return s;
}
std::string fractionPrompt(bool weight, const std::string& name6) {
  // name6 is the salt name padded to six characters, as in "KCl   ". The trailing kOpen stands
  // where the typed fraction would appear on the same line.
  return (weight ? "\n Weight Fraction of " : "\n Mole Fraction of ") + name6 + "  :   " + kOpen;
}
std::string sumMessage(const std::string& sum) {
  // The sum is passed already formatted with its leading space, as in " 1.20" for 0.6 + 0.6.
  return "\n\n\n The mole fractions entered sum to " + sum +
         "\n Do you wish to re-input the mole fractions (Y or N)?\n"
         " If NOT, the program will Normalize the mole or weightfractions.\n\n";
}
std::string selectionScreen(const std::string& saltlbl, const std::string& block = {}) {
  // saltlbl is the ten-character label, such as "NaCl      " or "Mixed Salt". The block argument
  // is the saltblk text placed under it, and it is empty for a pure salt.
  return cleared() + "\n     Current Salt is :  " + saltlbl + "\n" + block +
         "\n\n\n     Please select the inhibitor(s) to be used.\n\n"
         "          (1)  Methanol\n"
         "          (2)  Salt\n"
         "          (3)  Methanol/Salt mixture\n\n"
         "          (4)  Specify new pure salt or salt mixture\n\n"
         "          (5)  Return to Previous Menu\n\n\n";
}
std::string methanolPrompt() {
  // Neither amount prompt clears the screen, so each one directly follows the selection screen in
  // the expected output.
  return "\n Enter the WEIGHT PERCENT of Methanol (up to 50wt%)\n\n";
}
std::string saltPrompt() {
  return "\n Enter the WEIGHT PERCENT of the Salt or Salt Mixture in the free water\n\n";
}

// Sodium chloride as the prediction menu sets it on entry.
void sodiumChloride(State& st, InhChoice& ch) {
  // isalt must hold the code before saltld runs, because saltld loads the table data (name, molar
  // mass) for the chosen codes.
  st.inh.nsalt = 1;
  st.inh.isalt(1) = 1;
  st.inh.smolp(1) = 1.0f;
  saltld(st);
  // The label is stored from "NaCl" but later compares as "NaCl      ", padded to ten characters.
  ch.saltlbl.set("NaCl");
}

// --- saltmix -----------------------------------------------------------------

TEST(Saltmix, OneSaltNeedsNoFractions) {
  // The count is 1 and the code is 5 (KCl). No basis or fraction is asked, and the single salt
  // gets mole fraction 1.
  Rig rig("1\n5\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(), countScreen() + listScreen());
  const State& st = *rig.st;
  EXPECT_EQ(st.inh.nsalt, 1);
  EXPECT_EQ(st.inh.isalt(1), 5);
  EXPECT_EQ(st.inh.smolp(1), 1.0f);
  EXPECT_EQ(st.salt.sname(1).view(), "KCl   ");
  // The molar mass is stored as a float, so the double constant is narrowed before the exact
  // comparison.
  EXPECT_EQ(st.salt.smw(1), static_cast<float>(kMwKCl)) << "the salt data are loaded";
}

TEST(Saltmix, CountOutsideOneToEightIsRefusedWithAPause) {
  // The counts 9, 0 and -1 are each refused with a pause, which the empty lines answer. Then count
  // 1 and code 1 are accepted.
  Rig rig("9\n\n0\n\n-1\n\n1\n1\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  const std::string refused = countScreen() + sorryMessage();
  EXPECT_EQ(rig.out.str(), refused + refused + refused + countScreen() + listScreen());
  EXPECT_EQ(rig.st->inh.nsalt, 1);
  EXPECT_EQ(rig.st->inh.isalt(1), 1);
}

TEST(Saltmix, MalformedCountOrCodesAskAgain) {
  // "two" brings back only the count screen. "1 x" brings back only the list screen, so a
  // malformed code line keeps the count already given.
  Rig rig("two\n2\n1 x\n1 6\nW\n0.5\n0.5\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(),
            shown(countScreen() + countScreen() + listScreen() + listScreen() + basisScreen() +
                  fractionHead(true) + fractionPrompt(true, "NaCl  ") + fractionPrompt(true, "CaCl2 ")));
  EXPECT_EQ(rig.st->inh.isalt(2), 6);
}

TEST(Saltmix, CodeOutsideOneToEightAsksTheCountAgain) {
  // Code 9 triggers the invalid message and its pause, then a fresh count of 1 with code 2. The
  // earlier count of 2 is discarded.
  Rig rig("2\n1 9\n\n1\n2\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(), countScreen() + listScreen() + invalidMessage() + countScreen() + listScreen());
  EXPECT_EQ(rig.st->inh.nsalt, 1);
  EXPECT_EQ(rig.st->inh.isalt(1), 2);
  EXPECT_EQ(rig.st->salt.sname(1).view(), "Na2SO4");
}

TEST(Saltmix, CodesMaySpanLines) {
  // The three codes are read as 1 from one line and then 5 6 from the next.
  Rig rig("3\n1\n5 6\nM\n0.25\n0.25\n0.5\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.st->inh.nsalt, 3);
  EXPECT_EQ(rig.st->inh.isalt(3), 6);
}

TEST(Saltmix, WeightFractionsGiveMoleFractionsFromTheMolarMasses) {
  Rig rig("2\n1 5\nW\n0.5\n0.5\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(), shown(countScreen() + listScreen() + basisScreen() + fractionHead(true) +
                                 fractionPrompt(true, "NaCl  ") + fractionPrompt(true, "KCl   ")));
  const State& st = *rig.st;
  EXPECT_EQ(st.inh.swtp(1), 0.5f);
  EXPECT_EQ(st.inh.swtp(2), 0.5f);
  // Moles per gram of mixture 0.5/M, then brought to a sum of one.
  const double n1 = 0.5 / kMwNaCl, n2 = 0.5 / kMwKCl;
  // Traced: n1/(n1+n2) = 74.555/132.9978 = 0.560573 and n2/(n1+n2) = 0.439427. The tolerance is
  // scaled to each expected value.
  EXPECT_NEAR(st.inh.smolp(1), n1 / (n1 + n2), kRelTol * n1 / (n1 + n2));
  EXPECT_NEAR(st.inh.smolp(2), n2 / (n1 + n2), kRelTol * n2 / (n1 + n2));
}

TEST(Saltmix, MoleFractionsSummingToMoreThanOneAreNormalised) {
  Rig rig("2\n1 5\nm\n0.6\n0.6\nN\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(),
            shown(countScreen() + listScreen() + basisScreen() + fractionHead(false) +
                  fractionPrompt(false, "NaCl  ") + fractionPrompt(false, "KCl   ") + sumMessage(" 1.20")));
  const State& st = *rig.st;
  // 0.6/1.2 is one half, exactly.
  EXPECT_EQ(st.inh.smolp(1), 0.5f);
  EXPECT_EQ(st.inh.smolp(2), 0.5f);
  // Mass of each salt x*M, brought to a sum of one.
  EXPECT_NEAR(st.inh.swtp(1), kMwNaCl / (kMwNaCl + kMwKCl), kRelTol);
  EXPECT_NEAR(st.inh.swtp(2), kMwKCl / (kMwNaCl + kMwKCl), kRelTol);
}

TEST(Saltmix, FractionsThatMissOneOnlyInTheLastBitBringUpTheMessage) {
  // float(0.3) + float(0.3) + float(0.4) is 1 + 3e-8: not exactly one.
  Rig rig("3\n1 5 6\nM\n0.3\n0.3\n0.4\nN\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  // The sum 1 + 3e-8 prints as " 1.00" at two decimals, yet the message still appears because the
  // test is exact equality.
  EXPECT_EQ(rig.out.str(), shown(countScreen() + listScreen() + basisScreen() + fractionHead(false) +
                                 fractionPrompt(false, "NaCl  ") + fractionPrompt(false, "KCl   ") +
                                 fractionPrompt(false, "CaCl2 ") + sumMessage(" 1.00")));
  const State& st = *rig.st;
  EXPECT_NEAR(st.inh.smolp(1), 0.3, kRelTol * 0.3);
  EXPECT_NEAR(st.inh.smolp(3), 0.4, kRelTol * 0.4);
  // m is the mixture mass per mole. Each weight fraction is x*M/m, traced from the entered mole
  // fractions.
  const double m = 0.3 * kMwNaCl + 0.3 * kMwKCl + 0.4 * kMwCaCl2;
  EXPECT_NEAR(st.inh.swtp(1), 0.3 * kMwNaCl / m, kRelTol);
  EXPECT_NEAR(st.inh.swtp(2), 0.3 * kMwKCl / m, kRelTol);
  EXPECT_NEAR(st.inh.swtp(3), 0.4 * kMwCaCl2 / m, kRelTol);
}

TEST(Saltmix, FractionsOfExactlyOneBringUpNoMessage) {
  Rig rig("2\n1 5\nM\n0.25\n0.75\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  // The sum 0.25 + 0.75 is exactly one in float, so no sum text appears anywhere in the output.
  EXPECT_EQ(rig.out.str().find("sum to"), std::string::npos);
  EXPECT_EQ(rig.st->inh.smolp(1), 0.25f);
}

TEST(Saltmix, YesAtTheSumQuestionAsksTheBasisAgain) {
  // Y returns to the basis question, not to the count, so the salts chosen earlier are kept. The
  // second entry on the weight basis then overrides the mole values.
  Rig rig("2\n1 5\nM\n0.6\n0.6\nY\nW\n0.5\n0.5\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(), shown(countScreen() + listScreen() + basisScreen() + fractionHead(false) +
                                 fractionPrompt(false, "NaCl  ") + fractionPrompt(false, "KCl   ") +
                                 sumMessage(" 1.20") + basisScreen() + fractionHead(true) +
                                 fractionPrompt(true, "NaCl  ") + fractionPrompt(true, "KCl   ")));
  EXPECT_EQ(rig.st->inh.swtp(1), 0.5f);
}

TEST(Saltmix, OtherAnswersAtTheSumQuestionAreReadAgainWithoutTheText) {
  // The answer "q" and the empty line are each read again silently. N then normalises 0.6 and 0.6
  // to 0.5 each.
  Rig rig("2\n1 5\nM\n0.6\n0.6\nq\n\nN\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  EXPECT_EQ(rig.out.str(),
            shown(countScreen() + listScreen() + basisScreen() + fractionHead(false) +
                  fractionPrompt(false, "NaCl  ") + fractionPrompt(false, "KCl   ") + sumMessage(" 1.20")));
  EXPECT_EQ(rig.st->inh.smolp(1), 0.5f);
}

TEST(Saltmix, OtherBasisLettersAskTheBasisAgain) {
  // The answer clears the screen before it is looked at.
  Rig rig("2\n1 5\nx\nM\n0.5\n0.5\n");
  ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
  // The extra cleared() between the two basis screens comes from reading the answer "x" before it
  // is rejected.
  EXPECT_EQ(rig.out.str(),
            shown(countScreen() + listScreen() + basisScreen() + cleared() + basisScreen() +
                  fractionHead(false) + fractionPrompt(false, "NaCl  ") + fractionPrompt(false, "KCl   ")));
}

struct RetypeCase {
  const char* name;
  const char* first;  // the fractions typed first, one per line
  // This is 1 when the first line fails on its own, and 2 when the failure comes at or after the
  // second salt's prompt.
  int prompts;        // prompts shown before the entry starts over
};

TEST(Saltmix, MalformedNegativeOrAllZeroFractionsAreTypedAgain) {
  // 1.5 is accepted at its own prompt, since only the later negative value fails. In the all-zero
  // case both zeros are accepted one at a time and rejected only as a whole.
  const std::vector<RetypeCase> cases = {
      {"malformed first", "abc\n", 1}, {"malformed second", "0.5\n1/2\n", 2},
      {"negative", "-0.5\n", 1},       {"negative second", "1.5\n-0.5\n", 2},
      {"all zero", "0\n0\n", 2},
  };
  for (const RetypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixed tail "0.5 0.5" answers the restarted entry, and the basis is not asked again.
    Rig rig(std::string("2\n1 5\nW\n") + c.first + "0.5\n0.5\n");
    ASSERT_EQ(saltmix(*rig.st, rig.con), Flow::go);
    // After the prompts of the first attempt the entry starts over with a
    // cleared screen (which first ends the last prompt's line) and the same basis.
    const std::string first = fractionHead(true) + fractionPrompt(true, "NaCl  ") +
                              (c.prompts == 2 ? fractionPrompt(true, "KCl   ") : std::string());
    const std::string again =
        fractionHead(true) + fractionPrompt(true, "NaCl  ") + fractionPrompt(true, "KCl   ");
    EXPECT_EQ(rig.out.str(), shown(countScreen() + listScreen() + basisScreen() + first + again));
    EXPECT_EQ(rig.st->inh.swtp(1), 0.5f);
    EXPECT_EQ(rig.st->inh.swtp(2), 0.5f);
  }
}

struct EndCase {
  const char* name;
  const char* input;
  // This is the phrase that follows "meldon: cannot read " in the error stream.
  const char* what;
};

TEST(Saltmix, EndOfInputEndsTheRunNamingThePrompt) {
  // Each input ends exactly at the named read. For example, "1\n0\n" gives count 1 and the invalid
  // code 0, then runs out at its pause. The x in the last case is an answer that is read again.
  const std::vector<EndCase> cases = {
      {"count", "", "the number of salts"},
      {"pause after the count", "9\n", "the RETURN after the too-many-salts message"},
      {"codes", "2\n1\n", "the index numbers of the salts"},
      {"pause after the codes", "1\n0\n", "the RETURN after the invalid salt selection"},
      {"basis", "2\n1 5\n", "the basis of the salt fractions"},
      {"weight fraction", "2\n1 5\nW\n0.5\n", "the weight fraction of a salt"},
      {"mole fraction", "2\n1 5\nM\n", "the mole fraction of a salt"},
      {"sum question", "2\n1 5\nM\n0.6\n0.6\nx\n",
       "the answer to the re-input question of the salt fractions"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.input);
    // The run stops with status 1 rather than looping on an empty stream.
    EXPECT_EQ(saltmix(*rig.st, rig.con), Flow::stop);
    EXPECT_EQ(rig.con.status, 1);
    EXPECT_EQ(rig.err.str(), "meldon: cannot read " + std::string(c.what) + "\n");
  }
}

// --- saltblk -----------------------------------------------------------------

TEST(Saltblk, OneLinePerSaltUnderTheHeading) {
  Rig rig;
  State& st = *rig.st;
  st.inh.nsalt = 2;
  st.salt.sname(1).set("NaCl");
  st.salt.sname(2).set("MgCl2");
  st.inh.smolp(1) = 0.25f;
  st.inh.smolp(2) = 0.75f;
  // The weight fractions are set independently of the mole fractions. saltblk prints the stored
  // values and does not derive one set from the other.
  st.inh.swtp(1) = 0.1234f;
  st.inh.swtp(2) = 0.8766f;
  saltblk(st);
  // Names are padded to six characters and fractions printed with four decimals. Only the first
  // line carries the heading, and the second is indented to the same column.
  EXPECT_EQ(rig.out.str(),
            "\n"
            "          Mixed Salt consists of :  0.2500 mol% NaCl   | 0.1234 wt% NaCl  \n"
            "                                    0.7500 mol% MgCl2  | 0.8766 wt% MgCl2 \n");
}

// --- inhibitor selection -----------------------------------------------------

TEST(Inhibsel, MethanolIsStoredAsAWeightFractionOfAtMostOneHalf) {
  struct Case {
    const char* typed;
    float wmeoh;
  };
  // The weight percent divided by 100, in float; above 0.5 it is held at 0.5.
  const std::vector<Case> cases = {{"10", 10.0f / 100.0f}, {"50", 0.5f}, {"60", 0.5f}, {"0", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Choice 1 selects methanol alone, so only the methanol prompt follows.
    Rig rig(std::string("1\n") + c.typed + "\n");
    InhChoice ch;
    sodiumChloride(*rig.st, ch);
    ASSERT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::go);
    EXPECT_EQ(rig.out.str(), selectionScreen("NaCl      ") + methanolPrompt());
    EXPECT_EQ(ch.kind, InhibitorKind::methanol);
    EXPECT_EQ(rig.st->inh.wmeoh, c.wmeoh);
  }
}

TEST(Inhibsel, MalformedOrNegativeAmountsAreReadAgainWithoutThePrompt) {
  // Choice 3: "ten" and "-5" are read again, and "-0" is accepted as methanol 0. Then 12.5 answers
  // the salt prompt, and the remaining lines are left unread.
  Rig rig("3\nten\n-5\n-0\n12.5\n-1e-3\n3.5\n");
  InhChoice ch;
  sodiumChloride(*rig.st, ch);
  ASSERT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::go);
  EXPECT_EQ(rig.out.str(), selectionScreen("NaCl      ") + methanolPrompt() + saltPrompt());
  EXPECT_EQ(ch.kind, InhibitorKind::methanolAndSalt);
  // "-0" is a zero amount, kept as +0.
  EXPECT_EQ(rig.st->inh.wmeoh, 0.0f);
  EXPECT_FALSE(std::signbit(rig.st->inh.wmeoh));
  EXPECT_EQ(rig.st->inh.wsalt, 12.5f);
}

TEST(Inhibsel, SaltPercentIsStoredAsTyped) {
  // No upper bound is applied to the salt percent, and methanol stays at the zero set on entry.
  Rig rig("2\n150\n");
  InhChoice ch;
  sodiumChloride(*rig.st, ch);
  ASSERT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::go);
  EXPECT_EQ(rig.out.str(), selectionScreen("NaCl      ") + saltPrompt());
  EXPECT_EQ(ch.kind, InhibitorKind::salt);
  EXPECT_EQ(rig.st->inh.wsalt, 150.0f);
  EXPECT_EQ(rig.st->inh.wmeoh, 0.0f);
}

TEST(Inhibsel, MethanolAndSaltAskBoth) {
  Rig rig("3\n20\n5\n");
  InhChoice ch;
  sodiumChloride(*rig.st, ch);
  ASSERT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::go);
  EXPECT_EQ(rig.out.str(), selectionScreen("NaCl      ") + methanolPrompt() + saltPrompt());
  EXPECT_EQ(ch.kind, InhibitorKind::methanolAndSalt);
  EXPECT_EQ(rig.st->inh.wmeoh, 20.0f / 100.0f);
  EXPECT_EQ(rig.st->inh.wsalt, 5.0f);
}

TEST(Inhibsel, ReturnToThePreviousMenuChoosesNoInhibitor) {
  // Choices "0" and "x" each redraw the selection screen. Choice 5 then resets the earlier salt
  // choice to none.
  Rig rig("0\nx\n5\n");
  InhChoice ch;
  sodiumChloride(*rig.st, ch);
  ch.kind = InhibitorKind::salt;  // the choice of an earlier prediction
  ASSERT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::go);
  const std::string screen = selectionScreen("NaCl      ");
  EXPECT_EQ(rig.out.str(), screen + screen + screen);
  EXPECT_EQ(ch.kind, InhibitorKind::none);
}

TEST(Inhibsel, NewPureSaltBecomesTheCurrentSalt) {
  // Choice 4 runs saltmix with count 1 and code 5. The screen is redrawn under the new label, then
  // choice 2 with 10 wt% follows.
  Rig rig("4\n1\n5\n2\n10\n");
  InhChoice ch;
  sodiumChloride(*rig.st, ch);
  ASSERT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::go);
  EXPECT_EQ(rig.out.str(), selectionScreen("NaCl      ") + countScreen() + listScreen() +
                               selectionScreen("KCl       ") + saltPrompt());
  EXPECT_EQ(ch.saltlbl.view(), "KCl       ");
  EXPECT_EQ(rig.st->inh.isalt(1), 5);
  EXPECT_EQ(rig.st->inh.wsalt, 10.0f);
}

TEST(Inhibsel, SaltMixtureIsShownUnderTheCurrentSalt) {
  // The mixture entry itself adds output, so only the final selection screen is compared, taken
  // from the end of the output.
  Rig rig("4\n2\n1 5\nM\n0.6\n0.6\nN\n5\n");
  InhChoice ch;
  sodiumChloride(*rig.st, ch);
  ASSERT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::go);
  // Weight fractions of an equimolar NaCl-KCl mixture:
  // 58.4428/132.9978 = 0.439427 and 74.555/132.9978 = 0.560573.
  const std::string block =
      "\n"
      "          Mixed Salt consists of :  0.5000 mol% NaCl   | 0.4394 wt% NaCl  \n"
      "                                    0.5000 mol% KCl    | 0.5606 wt% KCl   \n";
  const std::string out = rig.out.str();
  const std::string last = selectionScreen("Mixed Salt", block);
  // This guard keeps substr from running past the start when the output is shorter than expected.
  ASSERT_GE(out.size(), last.size());
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  EXPECT_EQ(ch.saltlbl.view(), "Mixed Salt");
  EXPECT_EQ(ch.kind, InhibitorKind::none);
}

TEST(Inhibsel, EndOfInputEndsTheRunNamingThePrompt) {
  // Reads nested in saltmix report saltmix's own prompt name. An input ending after a malformed
  // methanol amount reports the methanol prompt.
  const std::vector<EndCase> cases = {
      {"choice", "", "the choice of inhibitor"},
      {"methanol", "1\nabc\n", "the weight percent of methanol"},
      {"salt", "2\n", "the weight percent of salt"},
      {"salt after methanol", "3\n10\n", "the weight percent of salt"},
      {"inside the salt mixture", "4\n", "the number of salts"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.input);
    InhChoice ch;
    sodiumChloride(*rig.st, ch);
    EXPECT_EQ(inhibsel(*rig.st, rig.con, ch), Flow::stop);
    EXPECT_EQ(rig.con.status, 1);
    EXPECT_EQ(rig.err.str(), "meldon: cannot read " + std::string(c.what) + "\n");
  }
}

}  // namespace
}  // namespace meldon
