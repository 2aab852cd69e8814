// Phase-condition titles and the equilibrium tables of the result screen.
#include "dialogue/results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rig.h"

namespace meldon {
namespace {

using test::Rig;

// ---------------------------------------------------------------------------
// phasecnd

struct TitleCase {
  const char* name;
  int iphase;
  float t;
  float tice;
  int flag;
  const char* title;  // the title line without its leading blanks and suffix
};

// Ice point of pure water, K.
constexpr float kTice = 273.15f;

// A methane-propane feed with hand-picked results of a structure I solve:
// feed 0.9/0.1, water 0.0012/0.0001, vapour 0.95/0.05, liquid 0.4/0.6, and
// occupancies small 0.8/0, large 0.9/0.05 (structure II slots hold others).
void methanePropane(State& st, int iphase) {
  st.feed.ncomp = 2;
  st.feed.icode(1) = 1;
  st.feed.icode(2) = 3;
  st.feed.cname(1).set("Methane");
  st.feed.cname(2).set("Propane");
  st.feed.zfeed(1) = 0.9f;
  st.feed.zfeed(2) = 0.1f;
  st.guest.nform = 2;
  st.guest.nsh = 0;
  st.phase.iphase = iphase;
  st.phase.xaq(1) = 0.0012f;
  st.phase.xaq(2) = 0.0001f;
  st.phase.xph2(1) = 0.95f;
  st.phase.xph2(2) = 0.05f;
  st.phase.xph1(1) = 0.4f;
  st.phase.xph1(2) = 0.6f;
  st.phase.theta(1, 1) = 0.8f;
  st.phase.theta(2, 1) = 0.9f;
  st.phase.theta(1, 2) = 0.0f;
  st.phase.theta(2, 2) = 0.05f;
  st.phase.theta(3, 1) = 0.3f;
  st.phase.theta(4, 1) = 0.2f;
  st.phase.theta(3, 2) = 0.0f;
  st.phase.theta(4, 2) = 0.7f;
}

TEST(Phasecnd, TitleForEveryPhaseStateAndIcePoint) {
  // The first float above and below the ice point must already count as
  // above and below: only exact equality names the ice point itself.
  const float above = std::nextafter(kTice, 400.0f);
  const float below = std::nextafter(kTice, 0.0f);
  const std::vector<TitleCase> cases = {
      {"Lhc above", 0, 273.16f, kTice, 0, "THREE-PHASE (Lw-H-Lhc) EQUILIBRIUM CONDITION"},
      {"Lhc at", 0, kTice, kTice, 0, "FOUR-PHASE (I-Lw-H-Lhc) EQUILIBRIUM CONDITION"},
      {"Lhc below", 0, 273.14f, kTice, 0, "THREE-PHASE (I-H-Lhc) EQUILIBRIUM CONDITION"},
      {"V above", 1, above, kTice, 0, "THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION"},
      {"V at", 1, kTice, kTice, 0, "FOUR-PHASE (I-Lw-H-V) EQUILIBRIUM CONDITION"},
      {"V below", 1, below, kTice, 0, "THREE-PHASE (I-H-V) EQUILIBRIUM CONDITION"},
      {"V-Lhc above", 2, 300.0f, kTice, 0, "FOUR-PHASE (Lw-H-V-Lhc) EQUILIBRIUM CONDITION"},
      {"V-Lhc at", 2, kTice, kTice, 0, "FIVE-PHASE (I-Lw-H-V-Lhc) EQUILIBRIUM CONDITION"},
      {"V-Lhc below", 2, 260.0f, kTice, 0, "FOUR-PHASE (I-H-V-Lhc) EQUILIBRIUM CONDITION"},
      // With an inhibitor the ice point is depressed: 265 K is above 260 K.
      {"Lhc above, inhibitor", 0, 265.0f, 260.0f, 1, "THREE-PHASE (Lw-H-Lhc) EQUILIBRIUM CONDITION"},
      {"Lhc at, inhibitor", 0, 260.0f, 260.0f, 1, "FOUR-PHASE (I-Lw-H-Lhc) EQUILIBRIUM CONDITION"},
      {"Lhc below, inhibitor", 0, 255.0f, 260.0f, 1, "THREE-PHASE (I-H-Lhc) EQUILIBRIUM CONDITION"},
      {"V above, inhibitor", 1, kTice, 250.0f, 1, "THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION"},
      {"V at, inhibitor", 1, 250.0f, 250.0f, 1, "FOUR-PHASE (I-Lw-H-V) EQUILIBRIUM CONDITION"},
      {"V below, inhibitor", 1, 249.0f, 250.0f, 1, "THREE-PHASE (I-H-V) EQUILIBRIUM CONDITION"},
      {"V-Lhc above, inhibitor", 2, 280.0f, 270.0f, 1, "FOUR-PHASE (Lw-H-V-Lhc) EQUILIBRIUM CONDITION"},
      {"V-Lhc at, inhibitor", 2, 270.0f, 270.0f, 1, "FIVE-PHASE (I-Lw-H-V-Lhc) EQUILIBRIUM CONDITION"},
      {"V-Lhc below, inhibitor", 2, 269.0f, 270.0f, 1, "FOUR-PHASE (I-H-V-Lhc) EQUILIBRIUM CONDITION"},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // Two distinct phases (0.95/0.05 against 0.4/0.6) of a feed whose
    // pseudo-critical temperature (400 K) lies above every temperature
    // here, without a volume: the title names the flash's phases.
    State& st = *rig.st;
    methanePropane(st, c.iphase);
    st.pure.tc(1) = 400.0f;
    st.pure.tc(2) = 400.0f;
    phasecnd(*rig.st, c.t, c.tice, c.flag);
    const std::string expected = c.flag == 0 ? "\n\n          " + std::string(c.title) + "\n"
                                             : "\n\n     " + std::string(c.title) + " WITH INHIBITOR(S)\n";
    EXPECT_EQ(rig.out.str(), expected);
    EXPECT_EQ(rig.st->phase.iphase, c.iphase);
  }
}

struct OverrideCase {
  const char* name;
  int ncomp;
  int code1;
  int iphase;         // as the flash left it
  int iphaseAfter;    // as the title leaves it
  const char* title;  // at 280 K without inhibitor
};

TEST(Phasecnd, PureMethaneAndPureDecaneAreShownAsVapour) {
  const std::vector<OverrideCase> cases = {
      {"methane, liquid found", 1, 1, 0, 1, "THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION"},
      {"methane, two phases found", 1, 1, 2, 1, "THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION"},
      {"decane, liquid found", 1, 15, 0, 1, "THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION"},
      {"ethane keeps its liquid", 1, 2, 0, 0, "THREE-PHASE (Lw-H-Lhc) EQUILIBRIUM CONDITION"},
      {"methane first of two keeps the flash's state", 2, 1, 2, 2,
       "FOUR-PHASE (Lw-H-V-Lhc) EQUILIBRIUM CONDITION"},
  };
  for (const OverrideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // Critical temperatures of the component table (methane 190.6 K,
    // ethane 305.88 K, decane 617.6 K): 280 K lies below that of ethane
    // alone and of the methane-ethane mixture (0.2/0.8: 282.8 K), whose
    // two phases differ.
    State& st = *rig.st;
    st.feed.ncomp = c.ncomp;
    st.feed.icode(1) = c.code1;
    st.feed.icode(2) = 2;
    st.pure.tc(1) = c.code1 == 1 ? 190.6f : c.code1 == 2 ? 305.88f : 617.6f;
    st.pure.tc(2) = 305.88f;
    st.feed.zfeed(1) = c.ncomp == 1 ? 1.0f : 0.2f;
    st.feed.zfeed(2) = 0.8f;
    st.phase.xph2(1) = 0.6f;
    st.phase.xph2(2) = 0.4f;
    st.phase.xph1(1) = 0.1f;
    st.phase.xph1(2) = 0.9f;
    st.phase.iphase = c.iphase;
    phasecnd(*rig.st, 280.0f, kTice, 0);
    EXPECT_EQ(rig.out.str(), "\n\n          " + std::string(c.title) + "\n");
    EXPECT_EQ(rig.st->phase.iphase, c.iphaseAfter);
  }
}

// ---------------------------------------------------------------------------
// cagetab and phasetab

TEST(Cagetab, StructureOneWithVapourAndLiquid) {
  Rig rig("\n");
  methanePropane(*rig.st, 2);
  ASSERT_EQ(cagetab(*rig.st, rig.con, 1), Flow::go);
  // Hydrate of structure I (2 small and 6 large cages per cell):
  // methane 2*0.8 + 6*0.9 = 7.0, propane 6*0.05 = 0.3; 7.0/7.3 = 0.958904,
  // 0.3/7.3 = 0.041096.
  const std::string expected =
      "\n\n"
      "           Equilibrium Hydrate : STRUCTURE I \n"
      "\n"
      "        Composition of Phases at Equilibrium (moles)\n"
      "\n"
      "                              FEED     WATER     VAPOR     LIQUID    HYDRATE\n"
      "  Methane                    0.9000    0.0012    0.9500    0.4000    0.9589\n"
      "  Propane                    0.1000    0.0001    0.0500    0.6000    0.0411\n"
      "\n"
      "  Press RETURN to Continue . . . \n"
      "\n"
      "   Fractional Occupancy of Cages\n"
      "\n"
      "                              SMALL     LARGE\n"
      "  Methane                    0.8000    0.9000\n"
      "  Propane                    0.0000    0.0500\n";
  EXPECT_EQ(rig.out.str(), expected);
  EXPECT_EQ(rig.in.peek(), std::char_traits<char>::eof()) << "the pause reads its line";
}

TEST(Cagetab, ColumnsOfHeadersAndNumbers) {
  Rig rig("\n");
  methanePropane(*rig.st, 2);
  ASSERT_EQ(cagetab(*rig.st, rig.con, 1), Flow::go);
  std::vector<std::string> lines;
  std::istringstream text(rig.out.str());
  for (std::string s; std::getline(text, s);) lines.push_back(s);
  ASSERT_EQ(lines.size(), 17u);
  // Columns counted from 1; std::string positions from 0.
  const std::string& head = lines[6];
  EXPECT_EQ(head.find(" FEED"), 29u);
  EXPECT_EQ(head.find("WATER"), 39u);
  EXPECT_EQ(head.find(" VAPOR"), 48u);
  EXPECT_EQ(head.find(" LIQUID"), 58u);
  EXPECT_EQ(head.find(" HYDRATE"), 68u);
  const std::string& row = lines[7];
  EXPECT_EQ(row.find("Methane"), 2u);
  for (int col : {30, 40, 50, 60, 70}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(row[static_cast<std::size_t>(col - 2)], ' ');
    EXPECT_EQ(row.substr(static_cast<std::size_t>(col - 1), 2), "0.");
  }
  EXPECT_EQ(row.size(), 75u);
  const std::string& occ = lines[14];
  EXPECT_EQ(occ.find("SMALL"), 30u);
  EXPECT_EQ(occ.find("LARGE"), 40u);
  EXPECT_EQ(lines[15].substr(29, 6), "0.8000");
  EXPECT_EQ(lines[15].substr(39, 6), "0.9000");
}

TEST(Cagetab, StructureTwoShowsItsOwnCages) {
  Rig rig("\n");
  methanePropane(*rig.st, 2);
  ASSERT_EQ(cagetab(*rig.st, rig.con, 2), Flow::go);
  const std::string out = rig.out.str();
  EXPECT_NE(out.find("           Equilibrium Hydrate : STRUCTURE II\n"), std::string::npos);
  // Structure II (16 small and 8 large cages per cell): methane
  // 16*0.3 + 8*0.2 = 6.4, propane 8*0.7 = 5.6; 6.4/12 = 0.533333,
  // 5.6/12 = 0.466667.
  EXPECT_NE(out.find("  Methane                    0.9000    0.0012    0.9500    0.4000    0.5333\n"),
            std::string::npos);
  EXPECT_NE(out.find("  Propane                    0.1000    0.0001    0.0500    0.6000    0.4667\n"),
            std::string::npos);
  EXPECT_NE(out.find("  Methane                    0.3000    0.2000\n"), std::string::npos);
  EXPECT_NE(out.find("  Propane                    0.0000    0.7000\n"), std::string::npos);
}

TEST(Phasetab, VapourOnlyRepeatsTheFeedAndKeepsTheCopy) {
  Rig rig("\n");
  methanePropane(*rig.st, 1);
  ASSERT_EQ(phasetab(*rig.st, rig.con, 1), Flow::go);
  const std::string expected =
      "        Composition of Phases at Equilibrium (moles)\n"
      "\n"
      "                              FEED     WATER     VAPOR     HYDRATE\n"
      "  Methane                    0.9000    0.0012    0.9000    0.9589\n"
      "  Propane                    0.1000    0.0001    0.1000    0.0411\n"
      "\n"
      "  Press RETURN to Continue . . . \n";
  EXPECT_EQ(rig.out.str(), expected);
  EXPECT_EQ(rig.st->phase.xph2(1), 0.9f);
  EXPECT_EQ(rig.st->phase.xph2(2), 0.1f);
  EXPECT_EQ(rig.st->phase.xph1(1), 0.4f) << "the liquid is left alone";
}

TEST(Phasetab, LiquidOnlyRepeatsTheFeedAndKeepsTheCopy) {
  Rig rig("\n");
  methanePropane(*rig.st, 0);
  ASSERT_EQ(phasetab(*rig.st, rig.con, 1), Flow::go);
  const std::string expected =
      "        Composition of Phases at Equilibrium (moles)\n"
      "\n"
      "                              FEED     WATER     LIQUID    HYDRATE\n"
      "  Methane                    0.9000    0.0012    0.9000    0.9589\n"
      "  Propane                    0.1000    0.0001    0.1000    0.0411\n"
      "\n"
      "  Press RETURN to Continue . . . \n";
  EXPECT_EQ(rig.out.str(), expected);
  EXPECT_EQ(rig.st->phase.xph1(1), 0.9f);
  EXPECT_EQ(rig.st->phase.xph1(2), 0.1f);
  EXPECT_EQ(rig.st->phase.xph2(1), 0.95f) << "the vapour is left alone";
}

TEST(Phasetab, EmptyHydrateShowsZerosNotNumbersThatAreNone) {
  Rig rig("\n");
  methanePropane(*rig.st, 2);
  for (int m = 1; m <= kMaxSlot; ++m) {
    for (int j = 1; j <= kMaxComp; ++j) rig.st->phase.theta(m, j) = 0.0f;
  }
  ASSERT_EQ(phasetab(*rig.st, rig.con, 1), Flow::go);
  const std::string out = rig.out.str();
  EXPECT_NE(out.find("  Methane                    0.9000    0.0012    0.9500    0.4000    0.0000\n"),
            std::string::npos);
  EXPECT_EQ(out.find("NaN"), std::string::npos);
}

TEST(Phasetab, FormersListedLateGetNoHydrateShare) {
  // Ethane listed after n-pentane: only the first nform - nsh = 1 position
  // counts as a guest, so ethane's hydrate fraction is zero.
  Rig rig("\n");
  State& st = *rig.st;
  st.feed.ncomp = 3;
  st.feed.cname(1).set("Methane");
  st.feed.cname(2).set("n-Pentane");
  st.feed.cname(3).set("Ethane");
  st.feed.zfeed(1) = 0.5f;
  st.feed.zfeed(2) = 0.25f;
  st.feed.zfeed(3) = 0.25f;
  st.guest.nform = 1;
  st.guest.nsh = 0;
  st.phase.iphase = 1;
  st.phase.theta(1, 1) = 0.5f;
  st.phase.theta(2, 1) = 0.5f;
  st.phase.theta(2, 3) = 0.4f;
  ASSERT_EQ(phasetab(st, rig.con, 1), Flow::go);
  const std::string out = rig.out.str();
  EXPECT_NE(out.find("  Methane                    0.5000    0.0000    0.5000    1.0000\n"),
            std::string::npos);
  EXPECT_NE(out.find("  Ethane                     0.2500    0.0000    0.2500    0.0000\n"),
            std::string::npos);
}

TEST(Cagetab, EndOfInputAtThePauseEndsTheRun) {
  Rig rig("");
  methanePropane(*rig.st, 2);
  EXPECT_EQ(cagetab(*rig.st, rig.con, 1), Flow::stop);
  EXPECT_EQ(rig.con.status, 1);
  EXPECT_EQ(rig.err.str(), "meldon: cannot read the RETURN after the phase-composition table\n");
  EXPECT_EQ(rig.out.str().find("Fractional Occupancy"), std::string::npos);
}

}  // namespace
}  // namespace meldon
