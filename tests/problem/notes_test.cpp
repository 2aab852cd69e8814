// The notes on the weak spots of the model: when each applies, checked
// against the behaviour it warns of or against its source.
#include "problem/notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "problem/limits.h"
#include "problem/text.h"
#include "problem_fixture.h"
#include "toolkit/csv.h"

namespace meldon {
namespace {

using test::methanolOf;
using test::modelOf;

// The tools' description of a feed.
Feed feedOf(const char* text) {
  return test::feedListed(text);
}

InhibitorInput salt(float pct, int id = 1) {
  InhibitorInput inh;
  inh.salt = true;
  inh.saltWtPercent = pct;
  inh.saltIds(1) = id;
  return inh;
}

const char* const kGas = "methane=0.9,ethane=0.07,propane=0.03";

TEST(Notes, CodesAndMarks) {
  EXPECT_EQ(noteCodes(0), "");
  EXPECT_EQ(noteMarks(0), "");
  EXPECT_EQ(noteCodes(kNoteLangmuirCapped | kNoteSaltRaisesMethanol), "salt_raises_methanol langmuir_capped");
  EXPECT_EQ(noteMarks(kNoteSearchLimit | kNoteSaltAboveSolubility), "3,6");
  // A note's mark is its bit's position plus one; marks rise in the table.
  for (int i = 0; i < kNoteCount; ++i) {
    EXPECT_EQ(kNoteInfo[i].bit, 1u << (kNoteInfo[i].mark - 1));
    if (i > 0) {
      EXPECT_GT(kNoteInfo[i].mark, kNoteInfo[i - 1].mark);
    }
  }
}

// Methanol alone carries no note at any amount: a trickle raises the
// hydrate pressure a little above that without methanol, as more does.
TEST(Notes, MethanolAloneAtAnyAmount) {
  const Feed f = feedOf(kGas);
  const float t = 280.0f;
  const Point none = hydratePoint(*modelOf(f), t);
  const Point trace = hydratePoint(*modelOf(f, methanolOf(0.05f)), t);
  const Point two = hydratePoint(*modelOf(f, methanolOf(2.0f)), t);
  ASSERT_TRUE(none.converged);
  ASSERT_TRUE(trace.converged);
  ASSERT_TRUE(two.converged);
  EXPECT_GE(trace.pressureAtm, none.pressureAtm);
  EXPECT_LE(trace.pressureAtm, two.pressureAtm);
  for (const float pct : {0.0f, 0.05f, 1.99f, 2.0f, 20.0f, 50.0f}) {
    SCOPED_TRACE(pct);
    EXPECT_EQ(inhibitorNotes(methanolOf(pct)), 0u);
  }
  EXPECT_EQ(inhibitorNotes(InhibitorInput{}), 0u);
}

// The limits of the table, in grams per 100 g of water as the handbook
// gives them, turn into mass percent as 100 r / (100 + r).
TEST(Notes, SaltSolubilityTable) {
  struct Row {
    int id;
    double gramsPer100gWater;
  };
  const Row rows[] = {{1, 36.0}, {2, 28.1}, {3, 4.1}, {4, 67.8}, {5, 35.5}, {6, 81.3}, {7, 56.0}, {8, 55.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(saltName(r.id));
    const double pct = 100.0 * r.gramsPer100gWater / (100.0 + r.gramsPer100gWater);
    EXPECT_NEAR(saltSolubilityPct(r.id), pct, 0.05);
  }
  EXPECT_EQ(saltSolubilityPct(0), 0.0f);
  EXPECT_EQ(saltSolubilityPct(9), 0.0f);
}

TEST(Notes, SaltAboveItsSolubility) {
  struct Case {
    const char* name;
    InhibitorInput inh;
    bool note;
  };
  // A mixture of NaCl and CaCl2 (weights 0.5, 0.5) at 33 wt%: 49.3 g of salt
  // per 100 g of water, half of it NaCl (24.6 / 36.0 of its limit) and half
  // CaCl2 (24.6 / 81.3): 0.99 of the water's capacity; at 34 wt% 1.03.
  InhibitorInput mix = salt(33.0f);
  mix.saltCount = 2;
  mix.saltIds(2) = 6;
  mix.saltWeightFractions(1) = 0.5f;
  mix.saltWeightFractions(2) = 0.5f;
  InhibitorInput mixMore = mix;
  mixMore.saltWtPercent = 34.0f;
  const Case cases[] = {
      {"NaCl 26 wt%", salt(26.0f), false},     {"NaCl 27 wt%", salt(27.0f), true},
      {"NaF 3.9 wt%", salt(3.9f, 3), false},   {"NaF 4.5 wt%", salt(4.5f, 3), true},
      {"CaCl2 40 wt%", salt(40.0f, 6), false}, {"no salt", InhibitorInput{}, false},
      {"mixture 33 wt%", mix, false},          {"mixture 34 wt%", mixMore, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saltAboveSolubility(c.inh), c.note);
    EXPECT_EQ((inhibitorNotes(c.inh) & kNoteSaltAboveSolubility) != 0, c.note);
  }
}

// The measured range is that of the data file: its highest pressure.
TEST(Notes, MeasuredRangeIsThatOfTheDataFile) {
  std::ifstream in(MELDON_MEASUREMENTS);
  ASSERT_TRUE(in) << MELDON_MEASUREMENTS;
  std::string line;
  std::getline(in, line);  // header
  float pmax = 0.0f;
  std::vector<std::string> fields;
  while (std::getline(in, line)) {
    if (trim(line).empty()) continue;
    ASSERT_TRUE(splitCsv(line, fields));
    float p = 0.0f;
    ASSERT_TRUE(parseReal(fields[5], p));
    pmax = std::max(pmax, p);
  }
  EXPECT_EQ(pmax, kMeasuredPmaxMpa);
  EXPECT_EQ(pressureNotes(measuredPmaxAtm()), 0u);
  EXPECT_EQ(pressureNotes(1.001f * measuredPmaxAtm()), kNoteAboveMeasuredPressure);
}

// Above the upper quadruple point of a pure former (propane: measured at
// 278.8 K, data/hydrate_measurements.csv) every row says that the former is
// liquid there, whether the search converged or not; on the vapour branch
// below it (the measured Lw-H-V points up to 278.52 K) none does.
TEST(Notes, PureFormerPastItsUpperQuadruplePoint) {
  auto propane = modelOf(feedOf("propane=1"));
  const auto noted = [](Model& m, float t) {
    return (resultNotes(m, hydratePoint(m, t)) & kNoteAboveQuadruplePoint) != 0;
  };
  int failed = 0;
  for (float t = 278.8f; t <= 283.2f; t += 0.25f) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(noted(*propane, t));
    failed += hydratePoint(*propane, t).converged ? 0 : 1;
  }
  EXPECT_GT(failed, 10);  // most of them have no pressure
  for (const float t : {273.55f, 275.47f, 277.32f, 278.03f, 278.52f}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(noted(*propane, t));
  }
  // The other formers with a quadruple point in the data range (component
  // table: ethane 289.04 K, i-butane 278.97 K, carbon dioxide 285.3 K), and
  // what never carries the note.
  struct Case {
    const char* name;
    const char* feed;
    float t;
    bool note;
  };
  const Case cases[] = {
      {"ethane above it", "ethane=1", 292.0f, true},
      {"ethane below it, vapour", "ethane=1", 285.0f, false},
      // i-Butane condenses at its vapour pressure before the table's
      // temperature: liquid at 277 K (457 atm), no pressure at 278 K.
      {"i-butane liquid below the table's temperature", "i-butane=1", 277.0f, true},
      {"i-butane failed below the table's temperature", "i-butane=1", 278.0f, true},
      {"i-butane on its vapour branch", "i-butane=1", 274.0f, false},
      {"carbon dioxide liquid at 284 K", "CO2=1", 284.0f, true},
      {"carbon dioxide vapour at 280 K", "CO2=1", 280.0f, false},
      {"methane has none in the range", "methane=1", 300.0f, false},
      {"a mixture has none", "propane=0.95,methane=0.05", 283.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(noted(*modelOf(feedOf(c.feed)), c.t), c.note);
  }
}

// Texts that quote a limit are built from the constant that holds it: the
// data range 140-330 K in every unit (330 - 273.15 = 56.85 C, 330 * 1.8 -
// 459.67 = 134.33 F; 140 K = -133.15 C = -207.67 F), the measured range
// and the quadruple points of the component table.
TEST(Notes, TextsQuoteTheirConstants) {
  const auto text = [](Note n) {
    for (const NoteInfo& i : kNoteInfo) {
      if (i.bit == n) return std::string(i.text);
    }
    return std::string();
  };
  EXPECT_NE(text(kNoteAboveDataRange).find("(330 K, 56.85 C, 134.33 F)"), std::string::npos);
  EXPECT_NE(text(kNoteAboveDataRange).find("at most 74.291 MPa"), std::string::npos);
  EXPECT_NE(text(kNoteBelowDataRange).find("(140 K, -133.15 C, -207.67 F)"), std::string::npos);
  const std::string q = text(kNoteAboveQuadruplePoint);
  EXPECT_NE(q.find("ethane 289.04 K, propane 278.61 K, i-butane 278.97 K, hydrogen-sulfide 305.66 K, "
                   "carbon dioxide 285.3 K"),
            std::string::npos)
      << q;
  EXPECT_EQ(q.find("methane"), std::string::npos);
  EXPECT_EQ(q.find("nitrogen"), std::string::npos);
  // The notes of an operating temperature, the ends of the range included.
  EXPECT_EQ(rangeNotes(kTdataMax), 0u);
  EXPECT_EQ(rangeNotes(kTdataMin), 0u);
  EXPECT_EQ(rangeNotes(std::nextafter(kTdataMax, 400.0f)), kNoteAboveDataRange);
  EXPECT_EQ(rangeNotes(std::nextafter(kTdataMin, 0.0f)), kNoteBelowDataRange);
}

// Propane in the large cage of structure II is capped below about 165 K
// (the Langmuir tests find the temperature by quadrature): a methane-propane
// gas at 150 K carries the note, at 250 K not.
TEST(Notes, LangmuirCapped) {
  auto m = modelOf(feedOf("methane=0.5,propane=0.5"));
  const Point cold = hydratePoint(*m, 150.0f);
  const Point warm = hydratePoint(*m, 250.0f);
  ASSERT_TRUE(cold.converged);
  EXPECT_EQ(cold.structure, Structure::II);
  EXPECT_GT(cold.ncapped, 0);
  EXPECT_NE(pointNotes(cold) & kNoteLangmuirCapped, 0u);
  EXPECT_EQ(warm.ncapped, 0);
  EXPECT_EQ(pointNotes(warm) & kNoteLangmuirCapped, 0u);
}

TEST(Notes, SearchLimit) {
  auto m = modelOf(feedOf("methane=1"));
  // Below and above the range of the formation-temperature search.
  EXPECT_NE(formationNotes(formationTemperature(*m, 0.001f)) & kNoteSearchLimit, 0u);
  EXPECT_NE(formationNotes(formationTemperature(*m, 50000.0f)) & kNoteSearchLimit, 0u);
  EXPECT_EQ(formationNotes(formationTemperature(*m, 50.0f)) & kNoteSearchLimit, 0u);
  // Ethane alone at 150 K: the pressure search runs to its 1001 evaluations.
  const Point p = hydratePoint(*modelOf(feedOf("ethane=1")), 150.0f);
  EXPECT_FALSE(p.converged);
  EXPECT_TRUE(p.atLimit);
  EXPECT_NE(pointNotes(p) & kNoteSearchLimit, 0u);
}

// Methanol and salt add their ln a_w: where the water is liquid with and
// without the salt, the salt raises the hydrate pressure and lowers the
// methanol needed (5 C and 400 bar: 5 and 10 wt% NaCl both lower the dose),
// and no note is due. With 20 wt% methanol the water freezes at 258.0 K,
// with 5 wt% NaCl beside it only at 254.8 K: at 256 K the salt keeps it
// liquid, the liquid-water branch lies below the ice branch there, and the
// salt lowers the hydrate pressure, which the note says.
TEST(Notes, SaltThatRaisesTheMethanolNeeded) {
  const Feed f = feedOf(kGas);
  const float t = 278.15f;
  const float p = 400.0f / 1.01325f;
  auto plain = modelOf(f);
  const Dose without = inhibitorDose(*plain, t, p);
  ASSERT_EQ(without.status, DoseStatus::found);
  for (const float wsalt : {5.0f, 10.0f}) {
    SCOPED_TRACE(wsalt);
    auto m = modelOf(f, salt(wsalt));
    const Dose with = inhibitorDose(*m, t, p);
    ASSERT_EQ(with.status, DoseStatus::found);
    EXPECT_LT(with.tenths, without.tenths);
    EXPECT_EQ(doseNotes(*m, with, t, p) & kNoteSaltRaisesMethanol, 0u);
  }
  InhibitorInput both = salt(5.0f);
  both.organic = true;
  both.organicWtPercent = 20.0f;
  struct Case {
    float temperatureK;
    bool ice;  // ice without the salt
  };
  for (const Case c : {Case{256.0f, true}, Case{262.0f, false}}) {
    SCOPED_TRACE(c.temperatureK);
    auto m = modelOf(f, both);
    const Point at = hydratePoint(*m, c.temperatureK);
    const Point noSalt = hydratePoint(*modelOf(f, methanolOf(20.0f)), c.temperatureK);
    ASSERT_TRUE(at.converged);
    ASSERT_TRUE(noSalt.converged);
    EXPECT_FALSE(at.ice);
    EXPECT_EQ(noSalt.ice, c.ice);
    EXPECT_EQ(at.pressureAtm < noSalt.pressureAtm, c.ice);
    EXPECT_EQ((resultNotes(*m, at) & kNoteSaltRaisesMethanol) != 0, c.ice);
  }
}

// Every result with MEG or ethanol says that its validation rests on the
// water activity alone: the data file holds no hydrate point with either,
// and the sentence names the file. Methanol, salt and an agent named
// without an amount carry no such note; a dose of MEG or ethanol does.
TEST(Notes, MegAndEthanolRestOnTheWaterActivityAlone) {
  std::ifstream in(MELDON_MEASUREMENTS);
  ASSERT_TRUE(in) << MELDON_MEASUREMENTS;
  std::string line;
  std::getline(in, line);  // header
  std::vector<std::string> fields;
  while (std::getline(in, line)) {
    if (trim(line).empty()) continue;
    ASSERT_TRUE(splitCsv(line, fields));
    const std::string inhibitor = lower(fields[2]);
    for (const char* agent : {"meg", "glycol", "ethanol"})
      EXPECT_EQ(inhibitor.find(agent), std::string::npos);
  }
  EXPECT_EQ(inhibitorNotes(test::agentOf(Agent::meg, 30.0f)), kNoteWaterActivityOnly);
  EXPECT_EQ(inhibitorNotes(test::agentOf(Agent::ethanol, 0.5f)), kNoteWaterActivityOnly);
  EXPECT_EQ(inhibitorNotes(test::agentOf(Agent::meg, 0.0f)), 0u);
  EXPECT_EQ(inhibitorNotes(test::agentOf(Agent::methanol, 30.0f)), 0u);
  EXPECT_EQ(noteCodes(kNoteWaterActivityOnly), "water_activity_only");
  EXPECT_NE(kNoteInfo[kNoteCount - 1].text.find("data/hydrate_measurements.csv"), std::string::npos);

  // On a point, a formation temperature and a dose.
  const Feed f = feedOf(kGas);
  auto m = modelOf(f, test::agentOf(Agent::meg, 20.0f));
  const Point p = hydratePoint(*m, 280.0f);
  EXPECT_NE(resultNotes(*m, p) & kNoteWaterActivityOnly, 0u);
  const Formation fm = formationTemperature(*m, 100.0f);
  EXPECT_NE(formationResultNotes(*m, fm, 100.0f) & kNoteWaterActivityOnly, 0u);
  InhibitorInput dosed;
  dosed.agent = Agent::ethanol;
  auto md = modelOf(f, dosed);
  const Dose d = inhibitorDose(*md, 277.15f, 100.0f);
  ASSERT_EQ(d.status, DoseStatus::found);
  EXPECT_NE(doseResultNotes(*md, d, 277.15f, 100.0f) & kNoteWaterActivityOnly, 0u);
  const Dose none = inhibitorDose(*md, 300.0f, 10.0f);
  ASSERT_EQ(none.status, DoseStatus::noneNeeded);
  EXPECT_EQ(doseResultNotes(*md, none, 300.0f, 10.0f) & kNoteWaterActivityOnly, 0u);
  // A methanol dose carries none.
  auto mm = modelOf(f);
  EXPECT_EQ(
      doseResultNotes(*mm, inhibitorDose(*mm, 277.15f, 100.0f), 277.15f, 100.0f) & kNoteWaterActivityOnly,
      0u);
}

}  // namespace
}  // namespace meldon
