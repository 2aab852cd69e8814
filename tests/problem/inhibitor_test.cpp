// Inhibitors as the front ends describe them: salt names, the methanol cap,
// the salt-mixture fractions on either basis, and the loading of the brine.
#include "problem/inhibitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "aqueous/brine.h"
#include "aqueous/organic.h"
#include "aqueous/water.h"
#include "data/constants.h"
#include "problem_fixture.h"

namespace meldon {
namespace {

// Salt ids run from 1 to 8 in the order of the names array, so the loop reads names[id - 1]. Each
// id must give its name, and each name must give its id back.
TEST(SaltNames, IdsAndNamesBothWays) {
  const char* names[] = {"NaCl", "Na2SO4", "NaF", "KBr", "KCl", "CaCl2", "MgCl2", "SrCl2"};
  for (int id = 1; id <= 8; ++id) {
    SCOPED_TRACE(names[id - 1]);
    EXPECT_EQ(saltName(id), names[id - 1]);
    EXPECT_EQ(saltId(names[id - 1]), id);
  }
  // Lookup by name ignores surrounding blanks and letter case, so " cacl2 " finds CaCl2 (6). A
  // name outside the eight gives 0, and an id outside them gives "?".
  EXPECT_EQ(saltId(" cacl2 "), 6);
  EXPECT_EQ(saltId("NaBr"), 0);
  EXPECT_EQ(saltName(9), "?");
}

TEST(Methanol, WeightFractionCappedAtHalf) {
  // The percentage divided by 100, as the inhibitor entry stores it.
  EXPECT_EQ(methanolFraction(12.3f), 12.3f / 100.0f);
  // 50 is the cap itself, 60 is clipped down to it, and 0 passes through unchanged.
  EXPECT_EQ(methanolFraction(50.0f), 0.5f);
  EXPECT_EQ(methanolFraction(60.0f), 0.5f);
  EXPECT_EQ(methanolFraction(0.0f), 0.0f);
  // The range checks are separate from the cap: 50.01 and -1 are refused rather than clipped. The
  // salt amount must stay below 100, so 99.9 passes and 100 fails.
  EXPECT_TRUE(methanolAmountOk(50.0f));
  EXPECT_FALSE(methanolAmountOk(50.01f));
  EXPECT_FALSE(methanolAmountOk(-1.0f));
  EXPECT_TRUE(saltAmountOk(99.9f));
  EXPECT_FALSE(saltAmountOk(100.0f));
}

// 0.3f is 0.300000011920928955078125 and 0.4f is 0.4000000059604644775390625, both slightly above
// their decimals. Their double sum is therefore about 1.00000003, not 1.
TEST(SaltFractions, SumInDoubleSeesThatPointThreeTimesTwoPlusPointFourIsNotOne) {
  SaltVec f;
  f(1) = 0.3f;
  f(2) = 0.3f;
  f(3) = 0.4f;
  // The float values 0.3f and 0.4f summed in double: not exactly 1.
  const double sum = static_cast<double>(0.3f) * 2.0 + static_cast<double>(0.4f);
  EXPECT_EQ(saltFractionSum(f, 3), sum);
  EXPECT_NE(saltFractionSum(f, 3), 1.0);
  // The expected first entry is 0.3f divided by that double sum, then rounded back to float.
  normaliseSaltFractions(f, 3, sum);
  EXPECT_EQ(f(1), static_cast<float>(static_cast<double>(0.3f) / sum));
}

// isalt maps mixture positions to salt ids, here 1 for NaCl and 5 for KCl. With true, weights are
// turned into moles. For example, a ≈ 0.0085554 and b ≈ 0.0067065 give x(1) ≈ 0.5606 and x(2) ≈
// 0.4394.
TEST(SaltFractions, OtherBasisFromTheMolarMasses) {
  // Half and half by weight of NaCl (58.4428 g/mol) and KCl (74.555 g/mol):
  // moles in proportion 0.5/58.4428 : 0.5/74.555.
  Vec<int, kMaxSalt> isalt;
  isalt(1) = 1;
  isalt(2) = 5;
  SaltVec w;
  w(1) = 0.5f;
  w(2) = 0.5f;
  SaltVec x;
  otherSaltBasis(isalt, 2, w, true, x);
  const double a = 0.5 / 58.4428;
  const double b = 0.5 / 74.555;
  EXPECT_NEAR(x(1), a / (a + b), 1e-6);
  EXPECT_NEAR(x(2), b / (a + b), 1e-6);
  // And back: mole fractions to weight fractions.
  SaltVec w2;
  // The round trip with false must recover the two halves within 1e-6.
  otherSaltBasis(isalt, 2, x, false, w2);
  EXPECT_NEAR(w2(1), 0.5, 1e-6);
  EXPECT_NEAR(w2(2), 0.5, 1e-6);
}

// Pairs are separated by commas and stored at positions 1 onward, in the order given. The flag
// decides whether the numbers land in the weight (true) or mole (false) fractions. An empty why
// means the list was read.
TEST(SaltList, ParsesNamesAndFractionsOnTheBasisGiven) {
  InhibitorInput inh;
  ASSERT_EQ(parseSaltList("NaCl=0.7, cacl2=0.3", false, inh).why, "");
  EXPECT_EQ(inh.saltCount, 2);
  EXPECT_EQ(inh.saltIds(1), 1);
  EXPECT_EQ(inh.saltIds(2), 6);
  // Fractions are kept exactly as read; 0.7 and 0.3 are not normalised while parsing.
  EXPECT_EQ(inh.saltMoleFractions(1), 0.7f);
  EXPECT_EQ(inh.saltMoleFractions(2), 0.3f);
  InhibitorInput w;
  ASSERT_EQ(parseSaltList("KCl=1", true, w).why, "");
  EXPECT_EQ(w.saltWeightFractions(1), 1.0f);
}

// Each bad list must give a why containing its fragment. A ninth entry has to repeat one of the
// eight salts, so it is reported as listed twice. 1e39 overflows a float, and 3e38 twice makes
// 6e38, above the float maximum, although each value fits.
TEST(SaltList, Refusals) {
  struct Case {
    const char* name;
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {"unknown", "NaBr=1", "unknown salt 'NaBr'"},
      {"no equals", "NaCl", "is not of the form salt=fraction"},
      {"zero", "NaCl=0", "is not a positive fraction"},
      {"twice", "NaCl=0.5,nacl=0.5", "nacl is listed twice"},
      {"nine", "NaCl=1,Na2SO4=1,NaF=1,KBr=1,KCl=1,CaCl2=1,MgCl2=1,SrCl2=1,NaCl=1", "listed twice"},
      {"beyond the float range", "NaCl=1e39",
       "'1e39' is out of range: numbers are taken up to 3.4028235e+38 in size (salt NaCl)"},
      {"infinity", "NaCl=inf", "'inf' is not a positive fraction (salt NaCl)"},
      // 3e38 twice: each a float, their sum none.
      {"sum beyond the float range", "NaCl=3e38,KCl=3e38",
       "the salt fractions sum to more than 3.4028235e+38, out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InhibitorInput inh;
    const std::string why = parseSaltList(c.text, false, inh).why;
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
  }
}

// A mixture given as values follows the rules of the text list.
TEST(SaltsOfList, SameMixtureOrReasonAsTheTextList) {
  // Each items list carries the same names, spelling and case as its text, so both paths must
  // agree on the reason and on every stored id and fraction.
  struct Case {
    const char* name;
    const char* text;
    std::vector<SaltAmount> items;
  };
  const Case cases[] = {
      {"two salts", "NaCl=0.7, cacl2=0.3", {{"NaCl", 0.7f}, {"cacl2", 0.3f}}},
      {"unknown", "NaBr=1", {{"NaBr", 1.0f}}},
      {"twice", "NaCl=0.5,nacl=0.5", {{"NaCl", 0.5f}, {"nacl", 0.5f}}},
      {"nine",
       "NaCl=1,Na2SO4=1,NaF=1,KBr=1,KCl=1,CaCl2=1,MgCl2=1,SrCl2=1,NaCl=1",
       {{"NaCl", 1},
        {"Na2SO4", 1},
        {"NaF", 1},
        {"KBr", 1},
        {"KCl", 1},
        {"CaCl2", 1},
        {"MgCl2", 1},
        {"SrCl2", 1},
        {"NaCl", 1}}},
  };
  // Both bases are run, because the flag decides which array the numbers go into, and both arrays
  // are compared.
  for (const bool weight : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (weight ? " weight" : " mole"));
      InhibitorInput fromText;
      InhibitorInput fromItems;
      const std::string textWhy = parseSaltList(c.text, weight, fromText).why;
      EXPECT_EQ(saltsOfList(c.items, weight, fromItems).why, textWhy);
      // After a refusal, only the reasons are compared.
      if (!textWhy.empty()) continue;
      ASSERT_EQ(fromItems.saltCount, fromText.saltCount);
      for (int k = 1; k <= fromText.saltCount; ++k) {
        EXPECT_EQ(fromItems.saltIds(k), fromText.saltIds(k));
        EXPECT_EQ(fromItems.saltMoleFractions(k), fromText.saltMoleFractions(k));
        EXPECT_EQ(fromItems.saltWeightFractions(k), fromText.saltWeightFractions(k));
      }
    }
  }
}

TEST(SaltsOfList, FractionsThatAreNotPositive) {
  // The text list refuses these while reading the number; as values they
  // are refused by the same rule.
  for (const float x : {0.0f, -0.5f, std::nanf("")}) {
    // Zero, a negative value and NaN must all get the same message.
    SCOPED_TRACE(x);
    InhibitorInput inh;
    EXPECT_EQ(saltsOfList({{"KCl", x}}, false, inh).why, "the fraction of salt KCl must be positive");
  }
  InhibitorInput inh;
  // An empty list is refused with its own reason.
  EXPECT_EQ(saltsOfList({}, false, inh).why, "no salts given");
}

TEST(SaltsOfList, FractionsNoSumCanDivide) {
  // Infinity fits in a float but cannot be normalised, so it is refused for its salt. 3e38 twice
  // is refused for the whole sum.
  const float inf = std::numeric_limits<float>::infinity();
  InhibitorInput inh;
  EXPECT_EQ(saltsOfList({{"NaCl", inf}}, false, inh).why,
            "the fraction of salt NaCl must be a finite number");
  EXPECT_EQ(saltsOfList({{"NaCl", 0.5f}, {"KCl", inf}}, true, inh).why,
            "the fraction of salt KCl must be a finite number");
  EXPECT_EQ(saltsOfList({{"NaCl", 3e38f}, {"KCl", 3e38f}}, true, inh).why,
            "the salt fractions sum to more than 3.4028235e+38, out of range");
  // 1e38 and 3e38 sum to 4e38 in double, beyond a float as well.
  EXPECT_NE(saltsOfList({{"NaCl", 1e38f}, {"KCl", 3e38f}}, true, inh).why, "");
  // 2^100 and 3 * 2^100 sum within it: a quarter and three quarters.
  ASSERT_EQ(saltsOfList({{"NaCl", 0x1p100f}, {"KCl", 0x3p100f}}, true, inh).why, "");
  // 2^100 + 3·2^100 = 2^102, about 5.1e30, well within a float. Dividing by that power of two
  // gives exactly 0.25 and 0.75.
  double sum = 0.0;
  readySaltMixture(inh, true, sum);
  EXPECT_EQ(inh.saltWeightFractions(1), 0.25f);
  EXPECT_EQ(inh.saltWeightFractions(2), 0.75f);
}

TEST(ReadySaltMixture, NormalisesAndConvertsToTheOtherBasis) {
  // 0.6 and 0.6 by weight of NaCl (58.4428 g/mol) and KCl (74.555 g/mol):
  // halves by weight, moles in proportion 0.5/58.4428 : 0.5/74.555.
  InhibitorInput inh;
  // 0.6 + 0.6 is passed with the weight flag, so the sum comes back as 2·0.6f computed in double.
  // The weights become exact halves, and the mole fractions are filled from the molar masses.
  ASSERT_EQ(saltsOfList({{"NaCl", 0.6f}, {"KCl", 0.6f}}, true, inh).why, "");
  double sum = 0.0;
  // true goes with this sum of 1.2, which lies well away from 1; the mixtures below return false.
  EXPECT_TRUE(readySaltMixture(inh, true, sum));
  EXPECT_EQ(sum, 2.0 * static_cast<double>(0.6f));
  EXPECT_EQ(inh.saltWeightFractions(1), 0.5f);
  EXPECT_EQ(inh.saltWeightFractions(2), 0.5f);
  const double a = 0.5 / 58.4428;
  const double b = 0.5 / 74.555;
  EXPECT_NEAR(inh.saltMoleFractions(1), a / (a + b), 1e-6);
  EXPECT_NEAR(inh.saltMoleFractions(2), b / (a + b), 1e-6);
  // A sum within 0.001 of 1 is normalised without remark; mole fractions
  // summing to exactly 1 are kept as they are.
  InhibitorInput near;
  ASSERT_EQ(saltsOfList({{"NaCl", 0.5f}, {"KCl", 0.5005f}}, false, near).why, "");
  EXPECT_FALSE(readySaltMixture(near, false, sum));
  // 1.0005 is divided out, for example 0.5/1.0005 ≈ 0.49975, so the pair sums to 1 within 1e-6.
  EXPECT_NEAR(near.saltMoleFractions(1) + near.saltMoleFractions(2), 1.0f, 1e-6f);
  InhibitorInput exact;
  ASSERT_EQ(saltsOfList({{"NaCl", 0.25f}, {"KCl", 0.75f}}, false, exact).why, "");
  EXPECT_FALSE(readySaltMixture(exact, false, sum));
  EXPECT_EQ(exact.saltMoleFractions(1), 0.25f);
  EXPECT_EQ(exact.saltMoleFractions(2), 0.75f);
}

TEST(LoadInhibitor, AmountsAndBrineIntoTheState) {
  State st;
  // loadInhibitor overwrites the amounts in State, so the 0.3 left from an earlier problem is
  // cleared. With no salt given, a single NaCl is loaded, its name padded to six characters and
  // its molar mass set to 58.4428.
  st.inh.wmeoh = 0.3f;  // left from an earlier problem
  InhibitorInput none;
  loadInhibitor(st, none);
  EXPECT_EQ(st.inh.wmeoh, 0.0f);
  EXPECT_EQ(st.inh.wsalt, 0.0f);
  EXPECT_EQ(st.inh.nsalt, 1);
  EXPECT_EQ(st.salt.sname(1).view(), "NaCl  ");
  EXPECT_EQ(st.salt.smw(1), 58.4428f);

  InhibitorInput both;
  both.organic = true;
  both.organicWtPercent = 60.0f;
  both.salt = true;
  both.saltWtPercent = 5.0f;
  ASSERT_EQ(parseSaltList("KCl=0.5,CaCl2=0.5", false, both).why, "");
  loadInhibitor(st, both);
  // 60 wt% methanol is stored capped at 0.5 as a fraction, while the salt amount stays a
  // percentage (5.0). CaCl2, in second place, gets its molar mass 92.45134.
  EXPECT_EQ(st.inh.wmeoh, 0.5f);
  EXPECT_EQ(st.inh.wsalt, 5.0f);
  EXPECT_EQ(st.inh.nsalt, 2);
  EXPECT_EQ(st.salt.smw(2), 92.45134f);

  // setDefaultBrine returns to the single NaCl brine and clears position 2 to 0, so nothing of the
  // two-salt load remains there.
  setDefaultBrine(st);
  EXPECT_EQ(st.inh.nsalt, 1);
  EXPECT_EQ(st.inh.isalt(1), 1);
  EXPECT_EQ(st.salt.smw(2), 0.0f);
}

// A default input passes. Each later step first repairs the previous fault, so each reason has a
// single cause: methanol above 50, salt at 100, and a salt id outside 1 to 8.
TEST(CheckInhibitor, LimitsOfTheTools) {
  InhibitorInput inh;
  EXPECT_EQ(checkInhibitor(inh).why, "");
  inh.organic = true;
  inh.organicWtPercent = 55.0f;
  EXPECT_NE(checkInhibitor(inh).why, "");
  inh.organicWtPercent = 10.0f;
  inh.salt = true;
  inh.saltWtPercent = 100.0f;
  EXPECT_NE(checkInhibitor(inh).why, "");
  inh.saltWtPercent = 10.0f;
  inh.saltIds(1) = 9;
  EXPECT_NE(checkInhibitor(inh).why, "");
}

TEST(InhibitorFamily, DosesWithTheInhibitorFreeCurveFirst) {
  InhibitorInput base;
  // Methanol 10 and 20: the inhibitor-free curve is added first.
  std::vector<InhibitorInput> f = inhibitorFamily(base, InhibitorKind::methanol, {10.0f, 20.0f});
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(inhibitorFree(f[0]));
  EXPECT_FALSE(f[0].organic);
  EXPECT_TRUE(f[1].organic);
  EXPECT_EQ(f[1].organicWtPercent, 10.0f);
  EXPECT_EQ(f[2].organicWtPercent, 20.0f);
  // 0 wt% among them is the inhibitor-free curve, in its place.
  f = inhibitorFamily(base, InhibitorKind::methanol, {30.0f, 0.0f});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].organicWtPercent, 30.0f);
  EXPECT_FALSE(f[1].organic);
  // Salt amounts beside a fixed methanol: every curve keeps the methanol,
  // and the curve without any inhibitor comes first.
  base.organic = true;
  base.organicWtPercent = 10.0f;
  // Here the 0 dose still carries the base's 10 wt% methanol, so it is not free of inhibitor. A
  // free curve goes in front, giving three.
  f = inhibitorFamily(base, InhibitorKind::salt, {0.0f, 5.0f});
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(inhibitorFree(f[0]));
  EXPECT_TRUE(f[1].organic);
  EXPECT_FALSE(f[1].salt);
  EXPECT_TRUE(f[2].salt);
  EXPECT_EQ(f[2].saltWtPercent, 5.0f);
  EXPECT_EQ(f[2].organicWtPercent, 10.0f);
}

TEST(InhibitorFamily, WhatIsInhibitorFree) {
  // inhibitorFree goes by amounts: organic set at 0 wt% still counts as free, while any positive
  // methanol or salt amount does not.
  InhibitorInput inh;
  EXPECT_TRUE(inhibitorFree(inh));
  inh.organic = true;  // 0 wt%
  EXPECT_TRUE(inhibitorFree(inh));
  inh.organicWtPercent = 0.5f;
  EXPECT_FALSE(inhibitorFree(inh));
  inh = InhibitorInput{};
  inh.salt = true;
  inh.saltWtPercent = 1.0f;
  EXPECT_FALSE(inhibitorFree(inh));
}

TEST(Agents, NamesLimitsAndFractions) {
  Agent a = Agent::methanol;
  for (const auto& [name, agent] : {std::pair{"MEG", Agent::meg}, std::pair{" ethanol ", Agent::ethanol},
                                    std::pair{"Methanol", Agent::methanol}}) {
    // agentNamed sets the agent through its second argument, ignoring case and surrounding blanks.
    // For an unknown name it returns a why that lists the three accepted names.
    EXPECT_EQ(agentNamed(name, a).why, "");
    EXPECT_EQ(a, agent);
  }
  EXPECT_EQ(agentNamed("deg", a).why, "unknown inhibitor 'deg' (methanol, meg or ethanol)");
  // The limits of the models, as whole tenths of a wt%.
  EXPECT_EQ(agentMaxPct(Agent::methanol), 50.0f);
  EXPECT_EQ(agentMaxPct(Agent::meg), 70.0f);
  EXPECT_EQ(agentMaxPct(Agent::ethanol), 60.0f);
  // agentFraction divides by 100 and caps at the agent's own limit, so 75 wt% of MEG gives 0.7.
  EXPECT_EQ(agentFraction(Agent::meg, 30.0f), 0.3f);
  EXPECT_EQ(agentFraction(Agent::meg, 75.0f), 0.7f);
  EXPECT_EQ(agentFraction(Agent::methanol, 60.0f), 0.5f);
  // One agent with its limit, refused beyond it.
  InhibitorInput inh;
  inh.agent = Agent::meg;
  inh.organic = true;
  inh.organicWtPercent = 70.0f;
  // 70 itself passes and 70.1 fails, so the limit is inclusive. The message names the agent and
  // that agent's limit.
  EXPECT_EQ(checkInhibitor(inh).why, "");
  inh.organicWtPercent = 70.1f;
  EXPECT_EQ(checkInhibitor(inh).why, "the MEG must lie between 0 and 70 wt%");
  inh.agent = Agent::ethanol;
  EXPECT_EQ(checkInhibitor(inh).why, "the ethanol must lie between 0 and 60 wt%");
  inh.agent = Agent::methanol;
  EXPECT_EQ(checkInhibitor(inh).why, "the methanol must lie between 0 and 50 wt%");
}

TEST(Agents, KindsAndTheirCodes) {
  InhibitorInput inh;
  inh.agent = Agent::meg;
  // Without the organic flag and without salt, the kind is none whatever the agent is. The codes
  // join the agent's code and "_and_salt".
  EXPECT_EQ(kindOf(inh), InhibitorKind::none);
  inh.organic = true;
  EXPECT_EQ(code(kindOf(inh)), "meg");
  inh.salt = true;
  EXPECT_EQ(code(kindOf(inh)), "meg_and_salt");
  EXPECT_EQ(text(kindOf(inh)), "MEG and salt");
  inh.agent = Agent::ethanol;
  EXPECT_EQ(code(kindOf(inh)), "ethanol_and_salt");
  inh.agent = Agent::methanol;
  EXPECT_EQ(code(kindOf(inh)), "methanol_and_salt");
  for (const InhibitorKind k : {InhibitorKind::meg, InhibitorKind::megAndSalt, InhibitorKind::ethanol,
                                InhibitorKind::ethanolAndSalt, InhibitorKind::methanol}) {
    EXPECT_TRUE(hasOrganic(k));
    // For each organic kind listed, agentOf and hasSalt give back the parts from which
    // inhibitorKind rebuilds the same kind.
    EXPECT_EQ(inhibitorKind(agentOf(k), true, hasSalt(k)), k);
  }
  EXPECT_FALSE(hasOrganic(InhibitorKind::salt));
  EXPECT_FALSE(hasMethanol(InhibitorKind::meg));
}

TEST(Agents, LoadedInPlaceOfMethanol) {
  State st;
  InhibitorInput inh;
  inh.agent = Agent::meg;
  inh.organic = true;
  inh.organicWtPercent = 40.0f;
  // A non-methanol agent is stored as iorg, 1 plus its Organic index, with worg as its fraction
  // (40 wt% gives 0.4), and wmeoh left at 0.
  loadInhibitor(st, inh);
  EXPECT_EQ(st.inh.iorg, 1 + static_cast<int>(Organic::Meg));
  EXPECT_EQ(st.inh.worg, 0.4f);
  EXPECT_EQ(st.inh.wmeoh, 0.0f);
  // Named without an amount: the agent a dose search doses, none of it.
  inh.agent = Agent::ethanol;
  inh.organic = false;
  // With organic off the agent is still recorded in iorg, but its fraction is 0.
  loadInhibitor(st, inh);
  EXPECT_EQ(st.inh.iorg, 1 + static_cast<int>(Organic::Ethanol));
  EXPECT_EQ(st.inh.worg, 0.0f);
  // Methanol loads no other agent.
  inh.agent = Agent::methanol;
  inh.organic = true;
  inh.organicWtPercent = 20.0f;
  loadInhibitor(st, inh);
  // Methanol goes to wmeoh, and iorg 0 means no other agent.
  EXPECT_EQ(st.inh.iorg, 0);
  EXPECT_EQ(st.inh.worg, 0.0f);
  EXPECT_EQ(st.inh.wmeoh, 0.2f);
}

TEST(InhibitorFamily, AnAgentsDosesReplaceTheAgentGiven) {
  InhibitorInput base;
  base.organic = true;
  base.organicWtPercent = 10.0f;  // methanol
  base.salt = true;
  base.saltWtPercent = 5.0f;
  // The meg doses replace the base's methanol while keeping the 5 wt% salt. The 0 dose therefore
  // still holds salt, so a free curve is added in front, four inputs in all.
  const std::vector<InhibitorInput> f = inhibitorFamily(base, InhibitorKind::meg, {0.0f, 20.0f, 40.0f});
  // The salt stays in every dose, so the curve without inhibitor comes first.
  ASSERT_EQ(f.size(), 4u);
  EXPECT_TRUE(inhibitorFree(f[0]));
  for (std::size_t i = 1; i < f.size(); ++i) {
    EXPECT_EQ(f[i].agent, Agent::meg);
    EXPECT_TRUE(f[i].salt);
  }
  // The 0 dose has organic off. f[2], 20 wt% MEG with salt, is of kind megAndSalt.
  EXPECT_FALSE(f[1].organic);
  EXPECT_EQ(f[3].organicWtPercent, 40.0f);
  EXPECT_EQ(kindOf(f[2]), InhibitorKind::megAndSalt);
}

}  // namespace
}  // namespace meldon
