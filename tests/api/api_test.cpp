// The public library: its SI boundary against the calculation made
// directly on a program state, its refusals, and the meaning of each
// result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aqueous/water.h"
#include "comma_locale.h"
#include "hydrate/predict.h"
#include "meldon/meldon.hpp"
#include "problem/limits.h"
#include "problem_fixture.h"

namespace meldon::api {
namespace {

// Pascal in a standard atmosphere.
constexpr double kPaPerAtm = 101325.0;
// Relative agreement of two pressures that differ only by the conversion of
// the unit (float kPa factor against the exact pascal).
constexpr double kUnitTol = 1e-6;

const Gas& leanGas() {
  static const Gas gas{{"methane", 0.9}, {"ethane", 0.07}, {"propane", 0.03}};
  return gas;
}

// The prediction of a state built from scratch as the interactive program
// builds it: pressure in atm, structure, flag.
struct Direct {
  float peq;
  int istruc;
  int noconv;
};
Direct direct(std::initializer_list<std::pair<int, float>> feed, float wmeoh, float tempk) {
  auto st = test::loadedState(feed);
  st->inh.wmeoh = wmeoh;
  st->pred.tempk = tempk;
  hydpred(*st);
  return {st->pred.peq(st->pred.istruc), st->pred.istruc, st->pred.noconv(st->pred.istruc)};
}

// The lean gas with pct wt% MEG at tempk, the agent set into the state by
// hand (iorg 1: MEG).
Direct directMeg(float tempk, float pct) {
  auto st = test::loadedState({{1, 0.9f}, {2, 0.07f}, {3, 0.03f}});
  st->inh.iorg = 1;
  st->inh.worg = pct / 100.0f;
  st->pred.tempk = tempk;
  hydpred(*st);
  return {st->pred.peq(st->pred.istruc), st->pred.istruc, st->pred.noconv(st->pred.istruc)};
}

// The message of the InputError that f throws; "" when it throws none.
template <typename F>
std::string refusal(F f) {
  try {
    f();
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

// ---------------------------------------------------------------------------
// Gas and inhibitor.

TEST(Gas, NamesCodesNormalisationAndOrder) {
  // n-Hexane (no former) first, then methane by code and ethane by formula;
  // the fractions sum to 1.25.
  const Gas g{{"n-hexane", 0.25}, {1, 0.75}, {"C2H6", 0.25}};
  EXPECT_TRUE(g.normalised());
  const std::vector<Component> c = g.components();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].name, "methane");
  EXPECT_EQ(c[1].name, "ethane");
  EXPECT_EQ(c[2].name, "n-hexane");
  // Each fraction, as a float, divided by the float sum, and given back as
  // the decimal that float stands for: 0.75/1.25 and 0.25/1.25.
  const float sum = 0.25f + 0.75f + 0.25f;
  EXPECT_EQ(static_cast<float>(c[0].mole_fraction), 0.75f / sum);
  EXPECT_EQ(c[0].mole_fraction, 0.6);
  EXPECT_EQ(c[2].mole_fraction, 0.2);
  EXPECT_FALSE(leanGas().normalised());
}

TEST(Gas, Refusals) {
  struct Case {
    const char* name;
    std::vector<Component> components;
    const char* message;
  };
  const Case cases[] = {
      {"unknown name", {{"metane", 1.0}}, "gas: unknown component 'metane'"},
      {"code 17",
       {{17, 1.0}},
       "gas: '17' is not a substance code: codes are 1 to 16, written as digits alone"},
      // A hyphen may be dropped from a name, never from a code: -1 is no
      // methane.
      {"code -1",
       {{-1, 1.0}},
       "gas: '-1' is not a substance code: codes are 1 to 16, written as digits alone"},
      {"code 1-6",
       {{"1-6", 1.0}},
       "gas: '1-6' is not a substance code: codes are 1 to 16, written as digits alone"},
      {"beyond the float range",
       {{"methane", 1e39}},
       "gas: the mole fraction of methane: '1e+39' is out of range: numbers are taken up to 3.4028235e+38 in "
       "size"},
      {"negative",
       {{"methane", -0.5}, {"ethane", 1.5}},
       "gas: the mole fraction of methane must lie between 0 and 1"},
      {"above 100 mol %",
       {{"methane", 150.0}},
       "gas: the mol % of methane must lie between 0 and 100 (got 150)"},
      {"not a number",
       {{"methane", std::nan("")}},
       "gas: the mole fraction of Methane must lie between 0 and 1"},
      {"twice", {{"methane", 0.5}, {"CH4", 0.5}}, "gas: Methane is listed twice"},
      {"all zero", {{"methane", 0.0}}, "gas: every mole fraction is 0"},
      {"none", {}, "gas: no components given"},
      {"no former", {{"n-hexane", 1.0}}, "gas: the feed holds no hydrate former of structure I or II"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal([&] { Gas g(c.components); }), c.message);
  }
}

// The amounts as meldon-batch's --feed reads them: mol % when one exceeds
// 1 (each divided by 100 once, so 90, 7, 3 are exactly 0.9, 0.07, 0.03),
// and notes that say so and that a sum was normalised.
TEST(Gas, AmountsAsTheCommandLineReadsThem) {
  const Gas frac({{"methane", 0.9}, {"ethane", 0.07}, {"propane", 0.03}});
  const Gas pct({{"methane", 90.0}, {"ethane", 7.0}, {"propane", 3.0}});
  ASSERT_EQ(pct.components().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pct.components()[i].name, frac.components()[i].name);
    EXPECT_EQ(pct.components()[i].mole_fraction, frac.components()[i].mole_fraction);
  }
  EXPECT_TRUE(frac.notes().empty());
  EXPECT_EQ(pct.notes(),
            std::vector<std::string>{"the amounts are read as mol % (methane=90 is above 1, which no "
                                     "mole fraction is)"});
  // 0.8 + 0.1 = 0.9: divided by it, with the sum said.
  const Gas off({{"methane", 0.8}, {"ethane", 0.1}});
  EXPECT_TRUE(off.normalised());
  EXPECT_EQ(off.notes(),
            std::vector<std::string>{"the mole fractions sum to 0.9000; they have been normalised"});
  EXPECT_FLOAT_EQ(static_cast<float>(off.components()[0].mole_fraction), 0.8f / 0.9f);
}

// Salt fractions are normalised as meldon-batch's --salts are, with the
// same note: 0.6 + 0.3 = 0.9 is divided by 0.9; 0.7 + 0.3 is used as given.
TEST(Inhibitor, NormalisedSaltFractionsAreNoted) {
  const Inhibitor off(std::nullopt, 5.0, {{"NaCl", 0.6}, {"KCl", 0.3}});
  EXPECT_EQ(off.notes(),
            std::vector<std::string>{"the salt fractions sum to 0.9000; they have been normalised"});
  EXPECT_NEAR(off.salts()[0].fraction, 0.6 / 0.9, 1e-6);
  EXPECT_TRUE(Inhibitor(std::nullopt, 5.0, {{"NaCl", 0.7}, {"KCl", 0.3}}).notes().empty());
  EXPECT_TRUE(Inhibitor::methanol(20.0).notes().empty());
}

TEST(Inhibitor, AmountsAndMixtures) {
  const Inhibitor none;
  EXPECT_FALSE(none.methanolWtPercent());
  EXPECT_FALSE(none.saltWtPercent());
  EXPECT_EQ(Inhibitor::methanol(20.0).methanolWtPercent(), 20.0);
  // Without salts the brine is sodium chloride.
  const Inhibitor brine = Inhibitor::salt(5.0);
  ASSERT_EQ(brine.salts().size(), 1u);
  EXPECT_EQ(brine.salts()[0].name, "NaCl");
  // 3 and 1 by weight of NaCl (58.4428 g/mol) and KCl (74.555 g/mol):
  // 0.75 and 0.25 by weight, moles in proportion 0.75/58.4428 : 0.25/74.555.
  const Inhibitor mix(10.0, 5.0, {{"NaCl", 3.0}, {"kcl", 1.0}}, Basis::weight);
  EXPECT_EQ(mix.methanolWtPercent(), 10.0);
  EXPECT_EQ(mix.saltWtPercent(), 5.0);
  const std::vector<Salt> w = mix.salts(Basis::weight);
  const std::vector<Salt> x = mix.salts(Basis::mole);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[1].name, "KCl");
  EXPECT_EQ(w[0].fraction, 0.75);
  const double a = 0.75 / 58.4428;
  const double b = 0.25 / 74.555;
  EXPECT_NEAR(x[0].fraction, a / (a + b), 1e-6);
  EXPECT_NEAR(x[1].fraction, b / (a + b), 1e-6);
}

TEST(Inhibitor, Refusals) {
  struct Case {
    const char* name;
    std::optional<double> methanol, salt;
    std::vector<Salt> salts;
    const char* message;
  };
  const Case cases[] = {
      {"methanol above 50", 50.5, {}, {}, "methanol_wt_percent = 50.5 must lie between 0 and 50 wt%"},
      {"methanol negative", -1.0, {}, {}, "methanol_wt_percent = -1 must lie between 0 and 50 wt%"},
      {"methanol not a number",
       std::nan(""),
       {},
       {},
       "methanol_wt_percent = nan must lie between 0 and 50 wt%"},
      {"salt 100", {}, 100.0, {}, "salt_wt_percent = 100 must lie between 0 and 100 wt%"},
      {"salts without salt", {}, {}, {{"NaCl", 1.0}}, "salts: a salt mixture needs salt_wt_percent"},
      {"unknown salt", {}, 5.0, {{"NaBr", 1.0}}, "salts: unknown salt 'NaBr'"},
      {"zero fraction", {}, 5.0, {{"NaCl", 0.0}}, "salts: the fraction of salt NaCl must be positive"},
      {"salt twice", {}, 5.0, {{"NaCl", 0.5}, {"nacl", 0.5}}, "salts: nacl is listed twice"},
      // Amounts no float holds, and fractions no sum can divide: refused
      // rather than turned into NaN salts and an ice point of 273.15 K.
      {"salt fraction 1e39",
       {},
       10.0,
       {{"NaCl", 1e39}},
       "salts: NaCl: '1e+39' is out of range: numbers are taken up to 3.4028235e+38 in size"},
      {"salt fraction 1e308",
       {},
       10.0,
       {{"NaCl", 1e308}},
       "salts: NaCl: '1e+308' is out of range: numbers are taken up to 3.4028235e+38 in size"},
      {"salt fraction infinite",
       {},
       10.0,
       {{"NaCl", INFINITY}},
       "salts: the fraction of salt NaCl must be a finite number"},
      {"salt fractions summing beyond the float range",
       {},
       10.0,
       {{"NaCl", 3e38}, {"KCl", 3e38}},
       "salts: the salt fractions sum to more than 3.4028235e+38, out of range"},
      {"salt 1e308",
       {},
       1e308,
       {},
       "salt_wt_percent: '1e+308' is out of range: numbers are taken up to 3.4028235e+38 in size"},
      {"salt infinite", {}, INFINITY, {}, "salt_wt_percent = inf must lie between 0 and 100 wt%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal([&] { Inhibitor inh(c.methanol, c.salt, c.salts); }), c.message);
  }
}

// ---------------------------------------------------------------------------
// Hydrate points and curves.

TEST(HydratePoint, SiValuesOfTheDirectPrediction) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<int, float>> feed;
    Gas gas;
    double methanol;
    float tempk;
    const char* phase;
  };
  const Case cases[] = {
      {"methane 280 K", {{1, 1.0f}}, Gas{{"methane", 1.0}}, 0.0, 280.0f, "Lw-H-V"},
      {"methane in ice 250 K", {{1, 1.0f}}, Gas{{"methane", 1.0}}, 0.0, 250.0f, "I-H-V"},
      {"propane 275 K", {{3, 1.0f}}, Gas{{"propane", 1.0}}, 0.0, 275.0f, "Lw-H-V"},
      {"lean gas with 20 wt% methanol 265 K",
       {{1, 0.9f}, {2, 0.07f}, {3, 0.03f}},
       leanGas(),
       20.0,
       265.0f,
       "Lw-H-V"},
      // The flash splits the gas into two equal phases here (the trivial
      // solution): one phase, the gas, far above the pseudo-critical
      // temperature (Kay's rule: 204.8 K and 204.05 K).
      {"a lean gas of six components split into equal phases 293 K",
       {{1, 0.9f}, {2, 0.06f}, {3, 0.025f}, {4, 0.005f}, {5, 0.005f}, {8, 0.005f}},
       Gas{{"methane", 0.9},
           {"ethane", 0.06},
           {"propane", 0.025},
           {"i-butane", 0.005},
           {"n-butane", 0.005},
           {"CO2", 0.005}},
       0.0,
       293.0f,
       "Lw-H-V"},
      {"lean gas with 20 wt% methanol split into equal phases 283 K",
       {{1, 0.9f}, {2, 0.07f}, {3, 0.03f}},
       leanGas(),
       20.0,
       283.0f,
       "Lw-H-V"},
      // The flash's single-phase test calls the dense gas (342 atm) liquid.
      {"lean gas, dense, 300 K", {{1, 0.9f}, {2, 0.07f}, {3, 0.03f}}, leanGas(), 0.0, 300.0f, "Lw-H-V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Inhibitor inh = c.methanol > 0.0 ? Inhibitor::methanol(c.methanol) : Inhibitor();
    const HydratePoint p = hydratePoint(c.gas, c.tempk, inh);
    const Direct d = direct(c.feed, static_cast<float>(c.methanol / 100.0), c.tempk);
    ASSERT_EQ(d.noconv, 0);
    ASSERT_TRUE(p.converged);
    EXPECT_EQ(p.temperature_k, static_cast<double>(c.tempk));
    EXPECT_NEAR(p.pressure_pa / (static_cast<double>(d.peq) * kPaPerAtm), 1.0, kUnitTol);
    ASSERT_TRUE(p.structure.has_value());
    EXPECT_EQ(static_cast<int>(*p.structure), d.istruc);
    EXPECT_EQ(p.phase, c.phase);
    EXPECT_TRUE(p.notes.empty());
  }
}

TEST(HydratePoint, NearMeasuredMethaneHydrate) {
  // Methane hydrate with liquid water at 278.1 K was measured at 4.249 MPa
  // (data/hydrate_measurements.csv); the model lies within a few per cent.
  const HydratePoint p = hydratePoint(Gas{{"methane", 1.0}}, 278.1);
  ASSERT_TRUE(p.converged);
  EXPECT_NEAR(p.pressure_pa / 4.249e6, 1.0, 0.05);
  EXPECT_EQ(p.structure, Structure::I);
}

TEST(HydratePoint, NotConvergedCarriesNoPressureAndANote) {
  // The lean gas at 140 K: the pressure search does not converge (meldon-batch
  // shows no pressure there either).
  const HydratePoint p = hydratePoint(leanGas(), 140.0);
  ASSERT_FALSE(p.converged);
  EXPECT_TRUE(std::isnan(p.pressure_pa));
  EXPECT_FALSE(p.structure.has_value());
  EXPECT_EQ(p.phase, "");
  ASSERT_FALSE(p.notes.empty());
  EXPECT_EQ(p.notes[0].code, "no_convergence");
}

// The notes of the problem layer, with the codes meldon-batch writes.
TEST(HydratePoint, NotesOfTheWeakSpotsOfTheModel) {
  const auto codes = [](const HydratePoint& p) {
    std::vector<std::string> c;
    for (const Note& n : p.notes) c.push_back(n.code);
    return c;
  };
  const auto has = [&](const HydratePoint& p, const std::string& code) {
    const std::vector<std::string> c = codes(p);
    return std::find(c.begin(), c.end(), code) != c.end();
  };
  // Methanol alone carries no note at any amount.
  EXPECT_TRUE(codes(hydratePoint(leanGas(), 280.0, Inhibitor::methanol(0.05))).empty());
  EXPECT_TRUE(codes(hydratePoint(leanGas(), 280.0, Inhibitor::methanol(10.0))).empty());
  // 30 wt% NaCl: more than water dissolves at 25 C (26.45 wt%).
  EXPECT_TRUE(has(hydratePoint(leanGas(), 260.0, Inhibitor::salt(30.0)), "salt_above_solubility"));
  // Methane at 302.1 K: above 59 MPa, near the top of the measured range;
  // at 310 K far above it.
  EXPECT_TRUE(has(hydratePoint(Gas({{"methane", 1.0}}), 310.0), "pressure_above_data"));
  EXPECT_TRUE(codes(hydratePoint(leanGas(), 280.0)).empty());
}

TEST(HydratePoint, Refusals) {
  struct Case {
    const char* name;
    double t;
    const char* message;
  };
  const Case cases[] = {
      {"below the data range", 139.99, "temperature_k = 139.99 lies outside the data range 140 K to 330 K"},
      {"above the data range", 330.01, "temperature_k = 330.01 lies outside the data range 140 K to 330 K"},
      {"Celsius by mistake", 5.0, "temperature_k = 5 lies outside the data range 140 K to 330 K"},
      {"not a number", std::nan(""), "temperature_k = nan lies outside the data range 140 K to 330 K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal([&] { hydratePoint(leanGas(), c.t); }), c.message);
  }
  EXPECT_EQ(refusal([] { hydratePoint(leanGas(), 140.0); }), "");
  EXPECT_EQ(refusal([] { hydratePoint(leanGas(), 330.0); }), "");
}

TEST(HydrateCurve, RangeAndListGiveThePointsOfSinglePredictions) {
  const Inhibitor inh = Inhibitor::methanol(10.0);
  const HydrateCurve range = hydrateCurve(leanGas(), 290.0, 270.0, 5.0, inh);
  const HydrateCurve list = hydrateCurve(leanGas(), {290.0, 285.0, 280.0, 275.0, 270.0}, inh);
  ASSERT_EQ(range.points.size(), 5u);
  ASSERT_EQ(list.points.size(), 5u);
  // The ice point of 10 wt% methanol in water, from its freezing correlation.
  EXPECT_EQ(range.ice_point_k, static_cast<double>(tfmeoh(0.1f)));
  // 50 wt% NaCl, far beyond saturation, would put it below absolute zero.
  EXPECT_TRUE(std::isnan(icePoint(leanGas(), Inhibitor::salt(50.0))));
  EXPECT_TRUE(std::isnan(hydrateCurve(leanGas(), 273.15, 273.15, 1.0, Inhibitor::salt(50.0)).ice_point_k));
  double last = INFINITY;
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const HydratePoint single = hydratePoint(leanGas(), 290.0 - 5.0 * static_cast<double>(i), inh);
    for (const HydratePoint* p : {&range.points[i], &list.points[i]}) {
      EXPECT_EQ(p->temperature_k, single.temperature_k);
      EXPECT_EQ(p->pressure_pa, single.pressure_pa);
      EXPECT_EQ(p->structure, single.structure);
      EXPECT_EQ(p->phase, single.phase);
    }
    // Downwards in temperature, downwards in pressure.
    EXPECT_LT(single.pressure_pa, last);
    last = single.pressure_pa;
  }
}

TEST(HydrateCurve, TemperaturesComeBackAsAsked) {
  // 273.15 K and its tenths are no floats: the points carry the decimal
  // numbers asked for, computed at the floats nearest to them.
  const HydrateCurve c = hydrateCurve(leanGas(), 273.15, 273.45, 0.1);
  ASSERT_EQ(c.points.size(), 4u);
  EXPECT_EQ(c.points[0].temperature_k, 273.15);
  EXPECT_EQ(c.points[3].temperature_k, 273.45);
  const HydratePoint p = hydratePoint(leanGas(), 273.25);
  EXPECT_EQ(p.temperature_k, 273.25);
  EXPECT_EQ(p.pressure_pa, c.points[1].pressure_pa);
  EXPECT_EQ(operatingMargin(leanGas(), 273.25, 1.0e6).at_temperature.temperature_k, 273.25);
}

TEST(HydrateCurve, Refusals) {
  EXPECT_EQ(refusal([] { hydrateCurve(leanGas(), 260.0, 270.0, 0.0); }),
            "temperature range: the temperature step must be greater than 0");
  EXPECT_EQ(refusal([] { hydrateCurve(leanGas(), 100.0, 270.0, 1.0); }),
            "temperature range: the first temperature 100 K lies outside the data range 140 K to 330 K");
  EXPECT_EQ(refusal([] {
              hydrateCurve(leanGas(), {280.0, 350.0});
            }),
            "temperatures_k = 350 lies outside the data range 140 K to 330 K");
  EXPECT_TRUE(hydrateCurve(leanGas(), std::vector<double>{}).points.empty());
}

TEST(HydrateCurve, AtMostTheToolsLimitCountedInFloatingPoint) {
  EXPECT_EQ(kMaxCurveTemperatures, static_cast<std::size_t>(kMaxCurvePoints));
  EXPECT_EQ(refusal([] { hydrateCurve(leanGas(), std::vector<double>(kMaxCurveTemperatures + 1, 280.0)); }),
            "temperatures_k: the list holds 10001 temperatures; at most 10000 are allowed");
  EXPECT_EQ(refusal([] { checkCurveLength(std::size_t{1} << 40); }),
            "temperatures_k: the list holds 1099511627776 temperatures; at most 10000 are allowed");
  EXPECT_EQ(refusal([] { checkCurveLength(kMaxCurveTemperatures); }), "");
  // (330 - 140) / 1e-30 + 1 temperatures: no integer type holds the count.
  EXPECT_EQ(refusal([] { hydrateCurve(leanGas(), 140.0, 330.0, 1e-30); }),
            "temperature range: the range holds about 1.9e+32 temperatures; at most 10000 are allowed");
  EXPECT_EQ(refusal([] { hydrateCurve(leanGas(), 140.0, 330.0, 0.019); }),
            "temperature range: the range holds 10001 temperatures; at most 10000 are allowed");
}

TEST(HydrateCurve, ProgressBeforeEachPointAndItsExceptionEndsTheCurve) {
  std::vector<std::pair<std::size_t, std::size_t>> calls;
  const auto record = [&](std::size_t done, std::size_t total) { calls.emplace_back(done, total); };
  const HydrateCurve c = hydrateCurve(leanGas(), {270.0, 275.0, 280.0}, Inhibitor(), record);
  EXPECT_EQ(c.points.size(), 3u);
  EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {1, 3}, {2, 3}}));
  // A caller stops a curve of 31 points after two of them.
  struct Stop {};
  calls.clear();
  EXPECT_THROW(hydrateCurve(leanGas(), 260.0, 290.0, 1.0, Inhibitor(),
                            [&](std::size_t done, std::size_t total) {
                              record(done, total);
                              if (done == 2) throw Stop{};
                            }),
               Stop);
  EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 31}, {1, 31}, {2, 31}}));
}

// ---------------------------------------------------------------------------
// Searches.

TEST(FormationTemperature, InvertsTheHydratePoint) {
  // 70 bar on the lean gas.
  const double p = 7.0e6;
  const FormationTemperature f = formationTemperature(leanGas(), p);
  ASSERT_EQ(f.status, FormationStatus::found);
  EXPECT_EQ(f.temperature_k, f.point.temperature_k);
  EXPECT_GT(f.evaluations, 1);
  // The hydrate pressures 0.01 K on either side enclose P.
  EXPECT_LT(hydratePoint(leanGas(), f.temperature_k - 0.01).pressure_pa, p);
  EXPECT_GT(hydratePoint(leanGas(), f.temperature_k + 0.01).pressure_pa, p);
  EXPECT_EQ(f.point.phase, "Lw-H-V");
}

TEST(FormationTemperature, OutsideTheRangeAndRefusals) {
  const Gas methane{{"methane", 1.0}};
  // Methane needs about 2 kPa at 140 K and hundreds of MPa at 330 K.
  const FormationTemperature low = formationTemperature(methane, 100.0);
  EXPECT_EQ(low.status, FormationStatus::below_range);
  EXPECT_TRUE(std::isnan(low.temperature_k));
  const FormationTemperature high = formationTemperature(methane, 5.0e9);
  EXPECT_EQ(high.status, FormationStatus::above_range);
  EXPECT_EQ(high.point.temperature_k, 330.0);
  EXPECT_EQ(refusal([&] { formationTemperature(methane, 0.0); }), "pressure_pa = 0 must be greater than 0");
  EXPECT_EQ(refusal([&] { formationTemperature(methane, INFINITY); }),
            "pressure_pa = inf must be greater than 0");
  // Pressures the float range cannot hold in kPa, too large or too small.
  EXPECT_EQ(refusal([&] { formationTemperature(methane, 1e300); }),
            "pressure_pa: '1e+300' is out of range: numbers are taken up to 3.4028235e+38 in size");
  EXPECT_EQ(refusal([&] { formationTemperature(methane, 1e-300); }),
            "pressure_pa: '1e-300' is out of range: numbers are taken up to 3.4028235e+38 in size");
}

TEST(OperatingMargin, VerdictSubcoolingAndTheirParts) {
  struct Case {
    const char* name;
    double t, p;
    Verdict verdict;
  };
  const Case cases[] = {
      {"10 C and 70 bar", 283.15, 7.0e6, Verdict::hydrate_risk},
      {"25 C and 20 bar", 298.15, 2.0e6, Verdict::outside_hydrate_region},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OperatingMargin m = operatingMargin(leanGas(), c.t, c.p);
    EXPECT_EQ(m.verdict, c.verdict);
    const HydratePoint here = hydratePoint(leanGas(), c.t);
    const FormationTemperature f = formationTemperature(leanGas(), c.p);
    EXPECT_EQ(m.at_temperature.pressure_pa, here.pressure_pa);
    EXPECT_EQ(m.verdict == Verdict::hydrate_risk, c.p > here.pressure_pa);
    ASSERT_EQ(f.status, FormationStatus::found);
    EXPECT_EQ(m.formation.temperature_k, f.temperature_k);
    // T_hyd - T in float, as the problem layer takes it.
    EXPECT_EQ(m.subcooling_k,
              static_cast<double>(static_cast<float>(f.temperature_k) - static_cast<float>(c.t)));
    EXPECT_EQ(m.subcooling_k > 0.0, c.verdict == Verdict::hydrate_risk);
  }
}

// Operating points outside the data range are answered, not refused: a
// flowline from a 80 C wellhead exits 0 with a verdict at every point.
TEST(OperatingMargin, HotAndColdPointsBeyondTheDataRange) {
  const auto codes = [](const HydratePoint& p) {
    std::string s;
    for (const Note& n : p.notes) s += n.code + " ";
    return s;
  };
  // The hydrate pressure at 330 K lies above these pressures (about 281 MPa
  // for the lean gas), and it rises with temperature.
  const HydratePoint edge = hydratePoint(leanGas(), 330.0);
  ASSERT_TRUE(edge.converged);
  for (const double t : {333.15, 343.15, 353.15}) {
    SCOPED_TRACE(t);
    const OperatingMargin m = operatingMargin(leanGas(), t, 1.5e7);
    EXPECT_EQ(m.verdict, Verdict::outside_hydrate_region);
    EXPECT_EQ(m.at_temperature.temperature_k, t);
    EXPECT_FALSE(m.at_temperature.converged);
    EXPECT_TRUE(std::isnan(m.at_temperature.pressure_pa));
    EXPECT_EQ(codes(m.at_temperature), "above_data_range ");
    // The formation temperature at the pressure, as formationTemperature
    // gives it, and the subcooling below 0.
    EXPECT_EQ(m.formation.temperature_k, formationTemperature(leanGas(), 1.5e7).temperature_k);
    EXPECT_LT(m.subcooling_k, 0.0);
    const MethanolDose d = methanolDose(leanGas(), t, 1.5e7);
    EXPECT_EQ(d.status, DoseStatus::none_needed);
    EXPECT_EQ(d.methanol_wt_percent, 0.0);
    EXPECT_EQ(codes(d.point), "above_data_range ");
  }
  // Above the hydrate pressure at 330 K nothing follows from the data.
  EXPECT_EQ(operatingMargin(leanGas(), 353.15, 1.2 * edge.pressure_pa).verdict, Verdict::beyond_data_range);
  EXPECT_EQ(methanolDose(leanGas(), 353.15, 1.2 * edge.pressure_pa).status, DoseStatus::beyond_data_range);
  // Below the data range: at risk where the formation temperature lies in
  // the range (1.55 C at 10 bar), no dose computed.
  const OperatingMargin cold = operatingMargin(leanGas(), 120.0, 1.0e6);
  EXPECT_EQ(cold.verdict, Verdict::hydrate_risk);
  EXPECT_GT(cold.subcooling_k, 0.0);
  EXPECT_EQ(codes(cold.at_temperature), "below_data_range ");
  EXPECT_EQ(methanolDose(leanGas(), 120.0, 1.0e6).status, DoseStatus::beyond_data_range);
  // At or below absolute zero: refused.
  EXPECT_EQ(refusal([] { operatingMargin(leanGas(), 0.0, 1.0e6); }),
            "temperature_k = 0 must be above absolute zero (0 K)");
  EXPECT_EQ(refusal([] { methanolDose(leanGas(), -5.0, 1.0e6); }),
            "temperature_k = -5 must be above absolute zero (0 K)");
}

TEST(MethanolDose, LeastDoseReachesThePressure) {
  // 4 C and 70 bar on the lean gas.
  const double t = 277.15;
  const double p = 7.0e6;
  const MethanolDose d = methanolDose(leanGas(), t, p);
  ASSERT_EQ(d.status, DoseStatus::found);
  EXPECT_GE(d.point.pressure_pa, p);
  EXPECT_LT(d.below.pressure_pa, p);
  // The same points from the inhibitor given as a user would give it.
  const HydratePoint at = hydratePoint(leanGas(), t, Inhibitor::methanol(d.methanol_wt_percent));
  const HydratePoint below = hydratePoint(leanGas(), t, Inhibitor::methanol(d.methanol_wt_percent - 0.1));
  EXPECT_EQ(d.point.pressure_pa, at.pressure_pa);
  EXPECT_EQ(d.below.pressure_pa, below.pressure_pa);
  // A salt stays in the water beside the doses: the point is that of the
  // dose with the salt.
  const MethanolDose salted = methanolDose(leanGas(), t, p, Inhibitor::salt(5.0));
  ASSERT_EQ(salted.status, DoseStatus::found);
  EXPECT_NE(salted.methanol_wt_percent, d.methanol_wt_percent);
  EXPECT_EQ(salted.point.pressure_pa,
            hydratePoint(leanGas(), t, Inhibitor(salted.methanol_wt_percent, 5.0)).pressure_pa);
}

TEST(MethanolDose, PhasesNamedAgainstTheIcePointOfTheDose) {
  // At 268 K pure water would be ice, but the dose found (well above 10 wt%,
  // whose water freezes below 265 K) keeps it liquid.
  const MethanolDose d = methanolDose(leanGas(), 268.0, 7.0e6);
  ASSERT_EQ(d.status, DoseStatus::found);
  ASSERT_GT(d.methanol_wt_percent, 10.0);
  EXPECT_LT(tfmeoh(static_cast<float>(d.methanol_wt_percent / 100.0)), 268.0f);
  EXPECT_EQ(d.point.phase.substr(0, 5), "Lw-H-");
  EXPECT_EQ(d.below.phase.substr(0, 5), "Lw-H-");
  EXPECT_EQ(hydratePoint(leanGas(), 268.0).phase.substr(0, 4), "I-H-");
}

TEST(MethanolDose, OtherOutcomes) {
  const Gas methane{{"methane", 1.0}};
  const HydratePoint free = hydratePoint(methane, 280.0);
  const MethanolDose none = methanolDose(methane, 280.0, free.pressure_pa * 0.99);
  EXPECT_EQ(none.status, DoseStatus::none_needed);
  EXPECT_EQ(none.methanol_wt_percent, 0.0);
  EXPECT_EQ(none.point.pressure_pa, free.pressure_pa);
  const MethanolDose more = methanolDose(methane, 280.0, 9.0e8);
  EXPECT_EQ(more.status, DoseStatus::not_enough);
  EXPECT_EQ(more.methanol_wt_percent, 50.0);
  EXPECT_FALSE(more.below.converged);
  EXPECT_TRUE(std::isnan(more.below.pressure_pa));
}

TEST(InhibitorDose, EachAgentReachesThePressureWithAndWithoutSalt) {
  // 4 C and 70 bar on the lean gas: each agent's dose, and the same points
  // from the inhibitor given as a user would give it, bit for bit; the
  // organic agent of the inhibitor given is replaced by the doses.
  const double t = 277.15;
  const double p = 7.0e6;
  for (const Agent a : {Agent::methanol, Agent::meg, Agent::ethanol}) {
    for (const std::optional<double> salt : {std::optional<double>(), std::optional<double>(5.0)}) {
      SCOPED_TRACE(to_string(a) + (salt ? " with salt" : ""));
      const InhibitorDose d = inhibitorDose(leanGas(), t, p, a, Inhibitor(Agent::meg, 30.0, salt));
      ASSERT_EQ(d.status, DoseStatus::found);
      EXPECT_EQ(d.agent, a);
      EXPECT_GE(d.point.pressure_pa, p);
      EXPECT_LT(d.below.pressure_pa, p);
      EXPECT_EQ(d.point.pressure_pa,
                hydratePoint(leanGas(), t, Inhibitor(a, d.wt_percent, salt)).pressure_pa);
      EXPECT_EQ(d.below.pressure_pa,
                hydratePoint(leanGas(), t, Inhibitor(a, d.wt_percent - 0.1, salt)).pressure_pa);
      const bool noted = std::any_of(d.point.notes.begin(), d.point.notes.end(),
                                     [](const Note& n) { return n.code == "water_activity_only"; });
      EXPECT_EQ(noted, a != Agent::methanol);
    }
  }
  // Methanol's dose is methanolDose's.
  EXPECT_EQ(inhibitorDose(leanGas(), t, p, Agent::methanol).wt_percent,
            methanolDose(leanGas(), t, p).methanol_wt_percent);
  // Not enough: the model's limit.
  EXPECT_EQ(inhibitorDose(Gas{{"methane", 1.0}}, 280.0, 9.0e8, Agent::meg).wt_percent, 70.0);
  EXPECT_EQ(inhibitorDose(Gas{{"methane", 1.0}}, 280.0, 9.0e8, Agent::ethanol).wt_percent, 60.0);
}

TEST(Inhibitor, OrganicAgents) {
  const Inhibitor meg(Agent::meg, 30.0, 5.0);
  EXPECT_EQ(meg.kind(), InhibitorKind::meg_and_salt);
  EXPECT_EQ(meg.agent(), Agent::meg);
  EXPECT_EQ(meg.wtPercent(), 30.0);
  EXPECT_FALSE(meg.methanolWtPercent());
  EXPECT_EQ(to_string(meg.kind()), "meg_and_salt");
  EXPECT_EQ(to_string(Agent::ethanol), "ethanol");
  EXPECT_EQ(Inhibitor(Agent::ethanol, 10.0).kind(), InhibitorKind::ethanol);
  EXPECT_EQ(Inhibitor(Agent::methanol, 10.0).methanolWtPercent(), 10.0);
  EXPECT_EQ(Inhibitor(20.0).agent(), Agent::methanol);
  EXPECT_EQ(refusal([] { Inhibitor inh(Agent::meg, 70.5); }),
            "wt_percent = 70.5 must lie between 0 and 70 wt% (MEG)");
  EXPECT_EQ(refusal([] { Inhibitor inh(Agent::ethanol, -1.0); }),
            "wt_percent = -1 must lie between 0 and 60 wt% (ethanol)");
  // A MEG result agrees with the problem layer's to the bit: 20 wt% MEG at
  // 280 K against a fresh state loaded with it.
  const HydratePoint h = hydratePoint(leanGas(), 280.0, Inhibitor(Agent::meg, 20.0));
  const Direct d = directMeg(280.0f, 20.0f);
  ASSERT_EQ(d.noconv, 0);
  EXPECT_NEAR(h.pressure_pa / (static_cast<double>(d.peq) * kPaPerAtm), 1.0, kUnitTol);
}

// ---------------------------------------------------------------------------
// Independence and names.

TEST(Calls, ResultDoesNotDependOnEarlierCalls) {
  // A natural gas whose flash keeps a memory of its previous call in one
  // program state: every call starts afresh.
  const Gas gas{{"methane", 0.80},   {"ethane", 0.06},  {"propane", 0.03},  {"i-butane", 0.01},
                {"n-butane", 0.01},  {"h2s", 0.01},     {"nitrogen", 0.03}, {"co2", 0.03},
                {"n-pentane", 0.01}, {"n-hexane", 0.01}};
  const HydratePoint first = hydratePoint(gas, 275.0);
  hydrateCurve(gas, 274.0, 281.0, 1.0);
  formationTemperature(gas, 5.0e6);
  const HydratePoint again = hydratePoint(gas, 275.0);
  EXPECT_EQ(again.pressure_pa, first.pressure_pa);
  EXPECT_EQ(hydrateCurve(gas, {275.0}).points[0].pressure_pa, first.pressure_pa);
}

// ---------------------------------------------------------------------------
// Values: a moved-from gas or inhibitor is still itself.

TEST(Values, AMovedFromGasOrInhibitorIsUnchanged) {
  Gas a{{"methane", 0.9}, {"ethane", 0.1}};
  const Gas b(std::move(a));
  Gas c{{"propane", 1.0}};
  c = std::move(a);
  for (const Gas* g : std::initializer_list<const Gas*>{&a, &b, &c}) {
    ASSERT_EQ(g->components().size(), 2u);
    EXPECT_EQ(g->components()[1].mole_fraction, 0.1);
  }
  EXPECT_EQ(hydratePoint(a, 280.0).pressure_pa, hydratePoint(b, 280.0).pressure_pa);
  Inhibitor i = Inhibitor::methanol(10.0);
  const Inhibitor j(std::move(i));
  Inhibitor k;
  k = std::move(i);
  for (const Inhibitor* inh : std::initializer_list<const Inhibitor*>{&i, &j, &k})
    EXPECT_EQ(inh->methanolWtPercent(), 10.0);
  EXPECT_EQ(hydratePoint(b, 280.0, i).pressure_pa, hydratePoint(b, 280.0, j).pressure_pa);
  EXPECT_EQ(icePoint(b, i), icePoint(b, k));
}

// A gas or an inhibitor rebuilt from the arguments it was made from is
// equal to it, normalised() and both bases of a mixture included; what it
// reads back after normalising is not those arguments.
TEST(Values, RebuiltFromTheirGivenArgumentsAreEqual) {
  const Gas gas{{"propane", 0.3}, {"CO2", 0.0}, {"methane", 0.5}, {"2", 0.3}};  // sums to 1.1
  ASSERT_TRUE(gas.normalised());
  const Gas again(gas.givenComponents());
  EXPECT_TRUE(again == gas);
  EXPECT_TRUE(again.normalised());
  ASSERT_EQ(gas.givenComponents().size(), 4u);
  EXPECT_EQ(gas.givenComponents()[3].name, "2");
  EXPECT_EQ(gas.givenComponents()[0].mole_fraction, 0.3);
  // The fractions as used, given again, are no longer normalised.
  EXPECT_TRUE(Gas(gas.components()) != gas);

  // 0.3 + 0.3 + 0.4 is not 1 in double: the fractions are divided by their
  // sum, and each basis is derived from the other.
  const Inhibitor mix(10.0, 5.0, {{"NaCl", 0.3}, {"kcl", 0.3}, {"CaCl2", 0.4}}, Basis::weight);
  const Inhibitor rebuilt(mix.methanolWtPercent(), mix.saltWtPercent(), mix.givenSalts(), mix.givenBasis());
  EXPECT_TRUE(rebuilt == mix);
  EXPECT_EQ(mix.givenBasis(), Basis::weight);
  ASSERT_EQ(mix.givenSalts().size(), 3u);
  EXPECT_EQ(mix.givenSalts()[1].name, "kcl");
  EXPECT_TRUE(Inhibitor().givenSalts().empty());
  EXPECT_EQ(Inhibitor().givenBasis(), Basis::mole);
  EXPECT_EQ(hydratePoint(again, 275.0, rebuilt).pressure_pa, hydratePoint(gas, 275.0, mix).pressure_pa);
}

TEST(Values, EqualMeansTheSameCalculation) {
  const Gas lean{{"methane", 0.9}, {"ethane", 0.07}, {"propane", 0.03}};
  struct GasCase {
    const char* what;
    Gas other;
    bool equal;
  };
  const GasCase gases[] = {
      {"itself", lean, true},
      {"codes and formulas", Gas{{1, 0.9}, {"Ethane", 0.07}, {"C3H8", 0.03}}, true},
      // The calculation sums over the components in their order.
      {"another order", Gas{{"propane", 0.03}, {"methane", 0.9}, {"ethane", 0.07}}, false},
      {"a component with fraction 0", Gas{{"methane", 0.9}, {"ethane", 0.07}, {"propane", 0.03}, {"n2", 0.0}},
       true},
      {"one float step more methane",
       Gas{{"methane", static_cast<double>(std::nextafter(0.9f, 1.0f))}, {"ethane", 0.07}, {"propane", 0.03}},
       false},
      {"nitrogen for ethane", Gas{{"methane", 0.9}, {"nitrogen", 0.07}, {"propane", 0.03}}, false},
  };
  for (const GasCase& c : gases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.other == lean, c.equal);
    EXPECT_EQ(c.other != lean, !c.equal);
  }
  struct InhibitorCase {
    const char* what;
    Inhibitor a, b;
    bool equal;
  };
  const InhibitorCase inhibitors[] = {
      {"none", Inhibitor(), Inhibitor(std::nullopt, std::nullopt), true},
      {"methanol alone", Inhibitor::methanol(20.0), Inhibitor(20.0), true},
      {"sodium chloride by default", Inhibitor::salt(5.0), Inhibitor::salt(5.0, {{"nacl", 1.0}}), true},
      {"the same mixture scaled", Inhibitor::salt(5.0, {{"NaCl", 1.0}, {"KCl", 1.0}}),
       Inhibitor::salt(5.0, {{"NaCl", 0.5}, {"KCl", 0.5}}), true},
      {"methanol or none", Inhibitor::methanol(20.0), Inhibitor(), false},
      {"other amounts", Inhibitor::methanol(20.0), Inhibitor::methanol(20.5), false},
      {"salt or methanol", Inhibitor::salt(5.0), Inhibitor::methanol(5.0), false},
      {"other salts", Inhibitor::salt(5.0), Inhibitor::salt(5.0, {{"KCl", 1.0}}), false},
  };
  for (const InhibitorCase& c : inhibitors) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b != c.a, !c.equal);
  }
}

// The checks of a whole list's points refuse what the studies refuse, with
// the same messages, under the name given.
TEST(Checks, RefuseWhatTheStudiesRefuse) {
  const Gas& gas = leanGas();
  EXPECT_EQ(refusal([] { checkOperatingTemperature(-1.0); }),
            refusal([&] { operatingMargin(gas, -1.0, 1e6); }));
  EXPECT_EQ(refusal([] { checkOperatingTemperature(std::nan("")); }),
            refusal([&] { methanolDose(gas, std::nan(""), 1e6); }));
  EXPECT_EQ(refusal([] { checkPressure(0.0); }), refusal([&] { formationTemperature(gas, 0.0); }));
  EXPECT_EQ(refusal([] { checkPressure(1e300); }), refusal([&] { operatingMargin(gas, 280.0, 1e300); }));
  EXPECT_EQ(refusal([] { checkPressure(1e-300); }), refusal([&] { methanolDose(gas, 280.0, 1e-300); }));
  EXPECT_EQ(refusal([] { checkPressure(HUGE_VAL, "pressures_pa[3]"); }),
            "pressures_pa[3] = inf must be greater than 0");
  EXPECT_EQ(refusal([] { checkOperatingTemperature(0.0, "temperatures_k[0]"); }),
            "temperatures_k[0] = 0 must be above absolute zero (0 K)");
  // Outside the data range an operating temperature is taken.
  EXPECT_EQ(refusal([] { checkOperatingTemperature(400.0); }), "");
  EXPECT_EQ(refusal([] { checkPressure(7e6); }), "");
}

// ---------------------------------------------------------------------------
// Under a locale whose decimal separator is a comma, set by the caller.

class ApiCommaLocale : public test::CommaLocaleTest {};

// What a caller reads back from a gas, an inhibitor and a curve.
struct ReadBack {
  std::vector<Component> components;
  std::optional<double> methanol, salt;
  std::vector<Salt> salts;
  std::vector<double> temperatures, pressures;
  std::vector<std::string> notes;
  std::string refusal;
};

ReadBack readBack() {
  const Gas gas{{"methane", 0.9}, {"ethane", 0.1}};
  const Inhibitor inh(20.5, 3.5, {{"NaCl", 0.7}, {"KCl", 0.3}});
  ReadBack r;
  r.components = gas.components();
  r.methanol = inh.methanolWtPercent();
  r.salt = inh.saltWtPercent();
  r.salts = inh.salts(Basis::weight);
  for (const HydratePoint& p : hydrateCurve(gas, 283.15, 168.75, 28.6, inh).points) {
    r.temperatures.push_back(p.temperature_k);
    r.pressures.push_back(p.pressure_pa);
    for (const Note& n : p.notes) r.notes.push_back(n.code + ": " + n.text);
  }
  r.refusal = refusal([&] { hydratePoint(gas, 330.5); });
  return r;
}

TEST_F(ApiCommaLocale, ValuesComeBackAsGivenAndResultsAreTheSame) {
  const ReadBack classic = readBack();
  // The values given, read back as the same decimal numbers.
  EXPECT_EQ(classic.components[0].mole_fraction, 0.9);
  EXPECT_EQ(classic.methanol, 20.5);
  EXPECT_EQ(classic.salt, 3.5);
  EXPECT_EQ(classic.temperatures.front(), 283.15);
  ReadBack inComma;
  {
    const test::CommaLocaleScope scope(comma());
    inComma = readBack();
  }
  for (std::size_t i = 0; i < classic.components.size(); ++i) {
    EXPECT_EQ(inComma.components[i].name, classic.components[i].name);
    EXPECT_EQ(inComma.components[i].mole_fraction, classic.components[i].mole_fraction);
  }
  EXPECT_EQ(inComma.methanol, classic.methanol);
  EXPECT_EQ(inComma.salt, classic.salt);
  ASSERT_EQ(inComma.salts.size(), classic.salts.size());
  for (std::size_t i = 0; i < classic.salts.size(); ++i)
    EXPECT_EQ(inComma.salts[i].fraction, classic.salts[i].fraction);
  EXPECT_EQ(inComma.temperatures, classic.temperatures);
  EXPECT_EQ(inComma.pressures, classic.pressures);
  EXPECT_EQ(inComma.notes, classic.notes);
  EXPECT_EQ(inComma.refusal, "temperature_k = 330.5 lies outside the data range 140 K to 330 K");
  EXPECT_EQ(inComma.refusal, classic.refusal);
}

TEST(Names, TablesAndVersion) {
  const std::vector<std::string> c = componentNames();
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c[0], "methane");
  EXPECT_EQ(c[7], "carbon-dioxide");
  // Every name is taken back, beside a former.
  for (const std::string& name : c) {
    // One spelling: lower case, a hyphen where the table has a blank.
    EXPECT_EQ(name.find_first_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << name;
    const Gas g({{name, 0.5}, {name == "ethane" ? "propane" : "ethane", 0.5}});
    EXPECT_TRUE(g.components()[0].name == name || g.components()[1].name == name) << name;
  }
  const std::vector<std::string> s = saltNames();
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(s[5], "CaCl2");
  EXPECT_EQ(version(), MELDON_VERSION);
}

}  // namespace
}  // namespace meldon::api
