// What engineers reach for beyond a single answer: compositions in mol %
// and files, gauge pressures, formation temperatures over many pressures,
// families of curves, profiles, doses per point, CSV metadata and JSON,
// --quiet, --version and the progress line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "batch_run.h"
#include "data/screen.h"
#include "problem/inhibitor.h"
#include "problem/margin.h"
#include "problem/phase.h"
#include "problem/text.h"
#include "problem/version.h"
#include "problem_fixture.h"
#include "toolkit/error.h"

namespace meldon::batch {
namespace {

using namespace batchtest;

// Joins the test temporary directory with a suite prefix, so every file here lands under one
// prefix; two calls with the same name give the same path, so a later write replaces an earlier
// file.
std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "batch_features_" + name;
}

// Writes in binary mode so that bytes such as 0xE9 and 0x01 reach the file unchanged, with no
// newline translation; the temporary stream flushes and closes at the end of its statement, so the
// file is complete before its path is handed to the program.
std::string written(const std::string& name, const std::string& body) {
  const std::string path = tempPath(name);
  std::ofstream(path, std::ios::binary) << body;
  return path;
}

// The fields of a CSV record (no quoted commas in these).
std::vector<std::string> fields(const std::string& record) {
  // Each piece between commas becomes one field, so field k of a record is column k of its header;
  // a quoted field holding a comma would be split in two.
  std::vector<std::string> f;
  for (std::string_view v : split(record, ',')) f.emplace_back(v);
  return f;
}

// A field that does not parse fails the test without stopping it and yields 0.0f, so the
// comparison that follows still runs; the offending text is printed with the failure.
float number(const std::string& text) {
  float v = 0.0f;
  EXPECT_TRUE(parseReal(text, v)) << text;
  return v;
}

// ---------------------------------------------------------------------------
// Input people already have.

TEST(Compositions, MolPercentShortNamesAndFilesGiveTheSameAnswer) {
  // Every run is "temperature", then the feed options of the case, then this pressure, so the runs
  // differ only in how the feed is written and their tables can be compared byte for byte.
  const std::vector<std::string> query = {"--pressure", "70"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "temperature");
    args.insert(args.end(), query.begin(), query.end());
    return run(args);
  };
  // The reference run: each spelling below must print exactly this table and nothing on standard
  // error beyond its own note.
  const Outcome ref = with({"--feed", kGas});
  ASSERT_EQ(ref.status, 0) << ref.err;
  EXPECT_EQ(ref.err, "");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* note;  // on standard error, "" for none
  };
  const Case cases[] = {
      {"percent signs", {"--feed", "C1=90%,C2=7%,C3=3%"}, ""},
      {"amounts above 1",
       {"--feed", "C1=90,C2=7,C3=3"},
       "meldon-batch: note: the amounts are read as mol % (C1=90 is above 1, which no mole fraction is)\n"},
      {"composition file",
       {"--feed-file", written("gas.csv", "# lean gas\ncomponent,mol%\nC1,90\nC2,7\nC3,3\n")},
       ""},
      {"composition file of fractions",
       {"--feed-file", written("gas2.csv", "methane,0.9\nethane,0.07\npropane,0.03\n")},
       ""},
  };
  // SCOPED_TRACE prefixes any failure inside the loop with the case name, since the three
  // expectations are shared by all cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = with(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ref.out);
    EXPECT_EQ(r.err, c.note);
  }
  // Percentages that do not sum to 100 are normalised, with a note.
  const Outcome n = with({"--feed", "C1=88%,C2=7%,C3=3%"});
  EXPECT_EQ(n.err, "meldon-batch: note: the amounts sum to 98.0000 mol %; they have been normalised\n");
  // 0.88/0.98 to four places.
  EXPECT_NE(n.out.find("Feed: Methane 0.8980, Ethane 0.0714, Propane 0.0306"), std::string::npos) << n.out;
}

TEST(Compositions, Refusals) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // Each refusal is matched as a substring of standard error, so a program-name prefix in front of
  // the message does not matter.
  const Case cases[] = {
      {"signs on some", {"--feed", "C1=90%,C2=10"}, "--feed: write every amount with a % sign or none"},
      {"ambiguous",
       {"--feed", "C1=0.9,C4=0.1"},
       "--feed: 'C4' is ambiguous: say iC4 (i-butane) or nC4 (n-butane)"},
      {"file line",
       {"--feed-file", written("bad.csv", "C1,0.9\nC2;0.1\n")},
       "--feed-file: " + tempPath("bad.csv") + " line 2: expected two fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The feed options go before a valid pressure, so the only thing left to refuse is the feed
    // itself.
    std::vector<std::string> args{"temperature"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--pressure", "70"});
    const Outcome r = run(args);
    // Status 2 is the refusal status throughout this file, and a refused run prints no table on
    // standard output.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(GaugePressure, ReadAgainstOneAtmosphereAndNamedInEveryHeader) {
  // 68.98675 barg is 70 bar absolute, 1.01325 bar being the atmosphere.
  const std::string csv = tempPath("gauge.csv");
  // Gauge input 68.98675 plus the 1.01325 bar atmosphere gives exactly 70 bar absolute, the
  // pressure whose formation temperature is checked below.
  const Outcome r = run({"margin", "--feed", kGas, "--pressure-unit", "barg", "--temperature", "10",
                         "--pressure", "68.98675", "--csv", csv});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("P_barg      P_hyd_barg"), std::string::npos) << r.out;
  // records leaves out the "# " metadata lines: the header is rows[0] even though the file also
  // holds the units line checked just after, so two records means the header and the single point.
  const std::vector<std::string> rows = records(slurp(csv));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "T_C,P_barg,P_hyd_barg,T_hyd_C,subcooling_C,verdict,notes");
  EXPECT_NE(
      slurp(csv).find("# units: temperature C, pressure barg (gauge, against an atmosphere of 1.01325 bar = "
                      "1.01325 bar)\n"),
      std::string::npos);
  // The hydrate pressure at 10 C, in bar absolute from the calculation,
  // less the atmosphere; and the formation temperature at 70 bar absolute.
  auto m = leanModel();
  // 283.15 K is the 10 C operating temperature given on the command line.
  const Point p = hydratePoint(*m, 283.15f);
  const std::vector<std::string> f = fields(rows[1]);
  // The model reports pressure in atm; multiplying by 1.01325 gives bar absolute, and subtracting
  // the atmosphere gives bar gauge, the unit of the P_hyd_barg column. The tolerance is 3e-4 bar.
  EXPECT_NEAR(static_cast<double>(number(f[2])), 1.01325 * static_cast<double>(p.pressureAtm) - 1.01325,
              1e-5 * 30.0);
  // 70 bar absolute divided by 1.01325 is the same pressure in atm, the unit formationTemperature
  // takes.
  const Formation ft = formationTemperature(*m, 70.0f / 1.01325f);
  EXPECT_NEAR(number(f[3]), ft.point.temperatureK - 273.15f, 0.011f);

  // -15 psig plus 14.696 psia is about -0.3 psia, not above zero, so the run is refused with
  // status 2 before anything is computed.
  const Outcome vacuum = run({"temperature", "--feed", kGas, "--pressure-unit", "psig", "--pressure", "-15"});
  EXPECT_EQ(vacuum.status, 2);
  EXPECT_EQ(vacuum.err,
            "meldon-batch temperature: --pressure: -15 psig is 0 or below 0 psia absolute (gauge pressures "
            "are read "
            "against an atmosphere of 1.01325 bar, 14.696 psia)\n");
}

// ---------------------------------------------------------------------------
// Questions: many pressures, families of curves, profiles, doses per point.

TEST(Temperatures, ARangeOrAFileOfPressures) {
  auto m = leanModel();
  const std::string csv = tempPath("temps.csv");
  // 20 to 80 in steps of 30 gives the three pressures 20, 50 and 80 bar. The second argument to
  // run is true here, as in every test that checks the progress line.
  const Outcome r =
      run({"temperature", "--feed", kGas, "--from", "20", "--to", "80", "--step", "30", "--csv", csv}, true);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("\rmeldon-batch: 3/3 pressures"), std::string::npos);
  const std::vector<std::string> rows = records(slurp(csv));
  // The header and one record per pressure.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "P_bar,T_hyd_C,structure,phase,status,at_step,notes");
  const float bars[] = {20.0f, 50.0f, 80.0f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(bars[i]);
    const Formation f = formationTemperature(*m, bars[i] / 1.01325f);
    ASSERT_EQ(f.status, FormationStatus::found);
    const std::vector<std::string> c = fields(rows[static_cast<std::size_t>(i) + 1]);
    // Exact float equality: the CSV must print each number so that parsing the text gives back the
    // very float the model computed.
    EXPECT_EQ(number(c[0]), bars[i]);
    EXPECT_EQ(number(c[1]), f.point.temperatureK - 273.15f);
    EXPECT_EQ(c[2], f.point.structure == Structure::I ? "I" : "II");
    EXPECT_EQ(c[4], "found");
    EXPECT_EQ(c[5], f.atStep ? "yes" : "no");
    // The table shows the same temperature to 0.01.
    EXPECT_NE(r.out.find(fixed(bars[i], 14, 4) + fixed(f.point.temperatureK - 273.15f, 12, 2)),
              std::string::npos)
        << r.out;
  }
  // The same pressures from a file give the same rows.
  const std::string csv2 = tempPath("temps2.csv");
  // The pressure file has a header and a "#" line between the values; both are skipped, so it
  // yields the same three pressures and the same records as the range.
  const Outcome fromFile = run({"temperature", "--feed", kGas, "--pressures",
                                written("pressures.csv", "P_bar\n20\n# skipped\n50\n80\n"), "--csv", csv2});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_EQ(records(slurp(csv2)), rows);
  // A pressure beyond what the data range reaches: a row that says so, status 1.
  const Outcome low =
      run({"temperature", "--feed", "methane=1", "--from", "0.001", "--to", "10.001", "--step", "10"});
  EXPECT_EQ(low.status, 1);
  EXPECT_NE(low.out.find("<-133.15  -          -             below range"), std::string::npos) << low.out;
}

TEST(Temperatures, Refusals) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  };
  // Each case adds to a valid "temperature --feed" run, so the single missing or conflicting
  // option is the only cause of the refusal.
  const Case cases[] = {
      {"nothing", {}, "--pressure is required (or --from, --to and --step, or --pressures)"},
      {"two ways",
       {"--pressure", "5", "--from", "1"},
       "give one of --pressure, --from/--to/--step and --pressures"},
      {"no step", {"--from", "1", "--to", "5"}, "--step is required with --from, --to and --step"},
      {"a zero pressure",
       {"--from", "0", "--to", "5", "--step", "1"},
       "--from: must be greater than 0 (got 0)"},
      {"too many",
       {"--from", "1", "--to", "20000", "--step", "1"},
       "--step: the range holds 20000 pressures; at most 10000"},
      {"a methanol list",
       {"--methanol", "0,10", "--pressure", "5"},
       "--methanol: a list of amounts is taken by curve only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"temperature", "--feed", kGas};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(Families, OneCurvePerDoseTheInhibitorFreeOneIncluded) {
  struct Case {
    const char* name;
    std::vector<std::string> option;
    std::vector<float> methanol, salt;  // of each curve, in order
  };
  const Case cases[] = {
      {"methanol with 0", {"--methanol", "0,20"}, {0.0f, 20.0f}, {0.0f, 0.0f}},
      {"methanol without 0", {"--methanol", "10,20"}, {0.0f, 10.0f, 20.0f}, {0.0f, 0.0f, 0.0f}},
      {"salt beside methanol", {"--salt", "5", "--methanol", "10"}, {10.0f}, {5.0f}},
      {"salt list", {"--salt", "0,10"}, {0.0f, 0.0f}, {0.0f, 10.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only a run of several curves is a family; a single curve keeps the plain header and no dose
    // columns, and its case ends after the header check.
    const bool family = c.methanol.size() > 1;
    // Every case writes to the same two paths, so each run replaces the files of the case before
    // it.
    const std::string csv = tempPath("family.csv");
    const std::string svg = tempPath("family.svg");
    std::vector<std::string> args{"curve",  "--feed", kGas,    "--from", "-5",    "--to", "5",
                                  "--step", "5",      "--csv", csv,      "--svg", svg};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = records(slurp(csv));
    // -5 to 5 in steps of 5 gives three temperatures per curve, after one header record.
    ASSERT_EQ(rows.size(), 1 + 3 * c.methanol.size());
    if (!family) {
      EXPECT_EQ(rows[0], "T_C,P_bar,structure,phase,converged,notes");
      continue;
    }
    EXPECT_EQ(rows[0], "methanol_wt_percent,salt_wt_percent,T_C,P_bar,structure,phase,converged,notes");
    for (std::size_t k = 0; k < c.methanol.size(); ++k) {
      // The model is rebuilt with this curve's methanol and salt, so the expected pressures come
      // from the same inhibitor the program used for that curve.
      auto m = leanModel(test::inhibitorOf(c.methanol[k], c.salt[k]));
      for (int i = 0; i < 3; ++i) {
        const float t = -5.0f + 5.0f * static_cast<float>(i);
        // The row of curve k at temperature i is 1 + 3k + i; for example k = 1, i = 2 is row 6,
        // the second curve at 5 C.
        const std::vector<std::string> f = fields(rows[1 + 3 * k + static_cast<std::size_t>(i)]);
        EXPECT_EQ(number(f[0]), c.methanol[k]);
        EXPECT_EQ(number(f[1]), c.salt[k]);
        EXPECT_EQ(number(f[2]), t);
        const Point p = hydratePoint(*m, t + 273.15f);
        // The CSV's pressure is the model's atm value times 1.01325, reproduced in float and
        // compared exactly.
        EXPECT_EQ(number(f[3]), 1.01325f * p.pressureAtm);
        EXPECT_EQ(f[5], code(phaseCondition(p.fluids, p.temperatureK, m->icePointK)));
      }
    }
    // One path per curve, each in its own colour, named in the legend.
    const std::string doc = slurp(svg);
    // The SVG must hold no "<path " other than the curves, one per curve.
    EXPECT_EQ(count(doc, "<path "), static_cast<int>(c.methanol.size()));
    EXPECT_NE(doc.find(">without inhibitor</text>"), std::string::npos);
    EXPECT_EQ(count(doc, "stroke=\"#238b45\" stroke-width=\"2.5\""),
              2);  // the second curve and its legend line
    // The table: a section per curve.
    EXPECT_EQ(count(r.out, "\nCurve "), static_cast<int>(c.methanol.size()));
  }
}

// A brine far beyond saturation carries the freezing-point correlation below
// absolute zero: that ice point is said to lie beyond the data range, never
// printed as a temperature.
TEST(Families, AnIcePointBeyondTheDataRangeIsNotPrintedAsATemperature) {
  const std::string json = tempPath("brine.json");
  // --from 0 --to 0 --step 1 asks for the single temperature 0 C, and --quiet keeps notes off
  // standard error without changing what the checks below read.
  const Outcome r = run({"curve", "--feed", kGas, "--salt", "0,50", "--from", "0", "--to", "0", "--step", "1",
                         "--json", json, "--quiet"});
  EXPECT_EQ(r.status, 1);  // 50 wt% NaCl: no converged pressure
  EXPECT_NE(r.out.find("Curve with 50 wt% salt (NaCl); ice point below -133.15 C (beyond the data range)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Curve without inhibitor; ice point 0.00 C\n"), std::string::npos) << r.out;
  const std::string doc = slurp(json);
  // The brine curve's JSON entry carries null for T_C rather than a number below absolute zero.
  EXPECT_NE(doc.find("\"curve\": \"with 50 wt% salt (NaCl)\", \"T_C\": null"), std::string::npos) << doc;
}

TEST(Families, Refusals) {
  struct Case {
    const char* name;
    std::vector<std::string> option;
    const char* message;
  };
  // Each case is refused with status 2; unlike the other refusal tests, standard output is not
  // checked here.
  const Case cases[] = {
      {"two lists",
       {"--methanol", "0,10", "--salt", "0,5"},
       "--salt: only one of --methanol and --salt may be a list"},
      {"nine curves", {"--methanol", "1,2,3,4,5,6,7,8,9"}, "--methanol: lists 9 amounts; at most 8 curves"},
      {"twice", {"--methanol", "10,10"}, "--methanol: 10 wt% is listed twice"},
      {"out of range", {"--methanol", "0,60"}, "--methanol: must lie between 0 and 50 wt% (got 60)"},
      {"an empty amount", {"--salt", "5,"}, "--salt: '' is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"curve", "--feed", kGas, "--from", "0", "--to", "1", "--step", "1"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A pipeline from 30 C at 100 bar down to 5 C at 60 bar: the lean gas
// forms hydrate below about 18 C at these pressures, so the profile enters
// the hydrate region between its second and third points.
const char* const kPipeline = "distance_km,T_C,P_bar\n0,30,100\n10,20,90\n20,10,80\n30,5,60\n";

TEST(Profile, MarginsEntryAndPlot) {
  auto m = leanModel();
  const float t[] = {30.0f, 20.0f, 10.0f, 5.0f};
  const float p[] = {100.0f, 90.0f, 80.0f, 60.0f};
  std::vector<Margin> mg;
  // Margins computed directly from the model: temperatures from C to K by adding 273.15, pressures
  // from bar to atm by dividing by 1.01325.
  for (int i = 0; i < 4; ++i) mg.push_back(operatingMargin(*m, t[i] + 273.15f, p[i] / 1.01325f));
  // These two verdicts are the premise of the entry checks: the profile must cross from outside to
  // at risk between 10 and 20 km.
  ASSERT_EQ(mg[1].verdict, Verdict::outsideHydrateRegion);
  ASSERT_EQ(mg[2].verdict, Verdict::hydrateRisk);
  // Where the subcooling passes through zero between 10 and 20 km.
  const double s1 = static_cast<double>(mg[1].subcoolingK), s2 = static_cast<double>(mg[2].subcoolingK);
  // A linear zero crossing between distances 10 and 20. Outside points have negative subcooling,
  // so with, for instance, s1 = -6 and s2 = 4 the entry is 10 + 10 * 6 / 10 = 16.0 km.
  const double entry = 10.0 + 10.0 * (0.0 - s1) / (s2 - s1);
  char at[32];
  // One decimal place, the precision the output prints for the entry.
  std::snprintf(at, sizeof at, "%.1f", entry);

  const std::string csv = tempPath("profile.csv");
  const std::string svg = tempPath("profile.svg");
  const Outcome r = run({"profile", "--feed", kGas, "--profile", written("pipeline.csv", kPipeline), "--csv",
                         csv, "--svg", svg});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  distance_km       T_C         P_bar"), std::string::npos) << r.out;
  EXPECT_NE(
      r.out.find("\nFirst point in the hydrate region: distance_km 20 (10.00 C, 80.0000 bar, subcooling " +
                 std::string(trim(fixed(mg[2].subcoolingK, 12, 2))) + " C).\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("The profile enters it between distance_km 10 and 20, at about " + std::string(at) +
                       " (the subcooling interpolated linearly).\n"),
            std::string::npos)
      << r.out;
  const std::vector<std::string> rows = records(slurp(csv));
  // The header and one record per profile point.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "distance_km,T_C,P_bar,P_hyd_bar,T_hyd_C,subcooling_C,verdict,notes");
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::string> f = fields(rows[static_cast<std::size_t>(i) + 1]);
    // The position column echoes the file's distances, 0, 10, 20 and 30.
    EXPECT_EQ(number(f[0]), 10.0f * static_cast<float>(i));
    EXPECT_EQ(number(f[5]), mg[static_cast<std::size_t>(i)].subcoolingK);
    EXPECT_EQ(f[6], code(mg[static_cast<std::size_t>(i)].verdict));
  }
  // The plot: the hydrate curve behind, four points, the entry ringed and named.
  const std::string doc = slurp(svg);
  EXPECT_NE(doc.find("enters the hydrate region at about distance_km " + std::string(at)), std::string::npos);
  EXPECT_NE(doc.find(">distance_km 0</text>"), std::string::npos);
  EXPECT_NE(doc.find(">distance_km 30</text>"), std::string::npos);
  // Red filled markers are the two at-risk points (20 and 30 km) plus the legend's swatch; the
  // green ones below are the two outside points plus theirs.
  EXPECT_EQ(count(doc, "fill=\"#d7301f\" stroke=\"white\""), 2 + 1);  // two points at risk and the legend's
  EXPECT_EQ(count(doc, "fill=\"#1a9850\" stroke=\"white\""), 2 + 1);

  // A profile that never enters it.
  const Outcome warm =
      run({"profile", "--feed", kGas, "--profile", written("warm.csv", "km,T_C,P_bar\n0,40,50\n5,35,50\n")});
  ASSERT_EQ(warm.status, 0);
  EXPECT_NE(warm.out.find("\nNo point of the profile lies in the hydrate region.\n"), std::string::npos);
}

// A profile's header names the position column, which keys the rows of the
// JSON document and heads the CSV column: a name that another column (or,
// for a profile, a member of the entry) already has is refused before
// anything is computed, in every format, never written as a duplicate key.
TEST(Profile, HeaderNamesThatWouldKeyTwoColumnsAreRefused) {
  struct Case {
    const char* name;
    std::string subcommand, header, unit, message;
  };
  // The ending shared by every case whose name collides with a results column; "member" below
  // covers names that collide only with the entry's members in the JSON document.
  const std::string column = "the results have another column of that name (rename it, e.g. distance_km)";
  const std::string member =
      "the JSON document's entry has another member of that name (rename it, e.g. distance_km)";
  const Case cases[] = {
      {"a column named twice", "profile", "T_C,T_C,P_bar", "C", "the header names the column 'T_C' twice"},
      {"named twice, for doses", "inhibitor", "km,km,P_bar", "C", "the header names the column 'km' twice"},
      {"notes", "profile", "notes,T_C,P_bar", "C", "the position column cannot be named 'notes': " + column},
      {"the verdict", "profile", "verdict,T,P", "C",
       "the position column cannot be named 'verdict': " + column},
      {"a temperature in the run's unit", "profile", "T_K,T,P", "K",
       "the position column cannot be named 'T_K': " + column},
      {"the subcooling", "profile", "subcooling_C,T,P", "C",
       "the position column cannot be named 'subcooling_C': " + column},
      {"the entry's row", "profile", "row_index,T,P", "C",
       "the position column cannot be named 'row_index': " + member},
      {"the entry's interpolated", "profile", "interpolated,T,P", "C",
       "the position column cannot be named 'interpolated': " + member},
      {"the dose's status", "inhibitor", "status,T,P", "C",
       "the position column cannot be named 'status': " + column},
      {"the dose", "inhibitor", "methanol_wt_percent,T,P", "C",
       "the position column cannot be named 'methanol_wt_percent': " + column},
      {"the pressure a step below the dose", "inhibitor", "P_hyd_below_bar,T,P", "C",
       "the position column cannot be named 'P_hyd_below_bar': " + column},
  };
  const std::string json = tempPath("named.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The JSON file is removed first, so the check at the end of the loop proves that this refused
    // run created no file, rather than finding one left by an earlier case.
    std::remove(json.c_str());
    // 278.15 K and 5 C are the same temperature, so the data row describes the same point in
    // either unit.
    const std::string t = c.unit == "K" ? "278.15" : "5";
    const std::string file = written("named.csv", "# a flowline\n" + c.header + "\n0," + t + ",70\n");
    // --csv "-" sends the table to standard output, which must stay empty because the refusal
    // comes before anything is computed.
    const Outcome r = run({c.subcommand, "--feed", kGas, "--temperature-unit", c.unit, "--profile", file,
                           "--json", json, "--csv", "-"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "meldon-batch " + c.subcommand + ": --profile: " + file + " line 2: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::ifstream(json).good());
  }
  // The same names where nothing else bears them.
  for (const std::vector<std::string>& ok :
       {std::vector<std::string>{"profile", "T_K,T,P"}, std::vector<std::string>{"inhibitor", "row,T,P"}}) {
    SCOPED_TRACE(ok[1]);
    const Outcome r =
        run({ok[0], "--feed", kGas, "--profile", written("named.csv", ok[1] + "\n0,5,70\n"), "--csv", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    // For "T_K,T,P" the comma is at 3, so the first 7 characters of the header, "T_K,T_C", must be
    // the position name followed by ",T_C".
    EXPECT_EQ(records(r.out).front().substr(0, ok[1].find(',') + 4),
              ok[1].substr(0, ok[1].find(',')) + ",T_C");
  }
}

// Text from a file goes into every document as UTF-8 and escaped for it: a
// Latin-1 byte (0xE9) becomes U+FFFD everywhere, a control character (0x01)
// stays in the CSV (where UTF-8 takes it), is escaped in the JSON document
// and replaced in the SVG (where XML takes no such character).
TEST(Profile, TextOfTheFileIsValidUtf8InEveryDocument) {
  // The header's position name carries the Latin-1 byte 0xE9 and the control byte 0x01.
  const std::string file = written("latin1.csv", "dist\xE9\x01km,T_C,P_bar\n0,5,70\n10,25,70\n");
  const std::string csv = tempPath("latin1_out.csv"), json = tempPath("latin1_out.json"),
                    svg = tempPath("latin1_out.svg");
  const Outcome r =
      run({"profile", "--feed", kGas, "--profile", file, "--csv", csv, "--json", json, "--svg", svg});
  ASSERT_EQ(r.status, 0) << r.err;
  // 15 bytes: "dist" (4), the three-byte UTF-8 form of U+FFFD, 0x01 kept as it is, "km", then
  // ",T_C,".
  EXPECT_EQ(records(slurp(csv)).front().substr(0, 15), "dist\xEF\xBF\xBD\x01km,T_C,");
  EXPECT_NE(slurp(json).find("\"position_column\": \"dist\\ufffd\\u0001km\""), std::string::npos);
  EXPECT_NE(slurp(json).find("{\"dist\\ufffd\\u0001km\": 0, \"T_C\": 5,"), std::string::npos);
  // In the SVG both odd bytes become U+FFFD, so the label shows two replacement characters.
  EXPECT_NE(slurp(svg).find(">dist\xEF\xBF\xBD\xEF\xBF\xBDkm 0</text>"), std::string::npos);
#ifdef MELDON_PYTHON3
  // Python's own strict decoders and parsers read all three.
  const std::string py = written("latin1_check.py",
                                 "import csv, json, sys, xml.etree.ElementTree as E\n"
                                 "for f in sys.argv[1:]: open(f, encoding='utf-8', errors='strict').read()\n"
                                 "json.load(open(sys.argv[2], encoding='utf-8'))\n"
                                 "E.parse(sys.argv[3])\n");
  // The script exits non-zero if strict UTF-8 decoding of any of the three files, the JSON parse
  // or the XML parse raises.
  EXPECT_EQ(
      std::system((std::string(MELDON_PYTHON3) + " " + py + " " + csv + " " + json + " " + svg).c_str()), 0);
#endif
}

TEST(Doses, ForEachPointOfAFileOrAProfile) {
  auto m = leanModel();
  const std::string csv = tempPath("doses.csv");
  const Outcome r =
      run({"inhibitor", "--feed", kGas, "--profile", written("pipeline2.csv", kPipeline), "--csv", csv});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = records(slurp(csv));
  // The header and one record per point of the pipeline.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "distance_km,T_C,P_bar,methanol_wt_percent,status,P_hyd_bar,P_hyd_below_bar,notes");
  const float t[] = {30.0f, 20.0f, 10.0f, 5.0f};
  const float p[] = {100.0f, 90.0f, 80.0f, 60.0f};
  int most = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The same point converted as in the other tests: C to K, bar to atm.
    const Dose d = inhibitorDose(*m, t[i] + 273.15f, p[i] / 1.01325f);
    const std::vector<std::string> f = fields(rows[static_cast<std::size_t>(i) + 1]);
    if (d.status == DoseStatus::noneNeeded) {
      EXPECT_EQ(f[4], "none_needed");
      // No dose needed is printed as 0 wt%, and the step-below pressure field is left empty.
      EXPECT_EQ(number(f[3]), 0.0f);
      EXPECT_EQ(f[6], "");  // no dose, no step below it
    } else {
      ASSERT_EQ(d.status, DoseStatus::found);
      EXPECT_EQ(f[4], "found");
      // The dose is kept in tenths of a wt%: for example, 123 tenths is printed as 12.3.
      EXPECT_EQ(number(f[3]), static_cast<float>(d.tenths) / 10.0f);
      EXPECT_EQ(number(f[5]), 1.01325f * d.point.pressureAtm);
      // 0.1 wt% less methanol: the hydrate pressure below the operating one.
      EXPECT_EQ(number(f[6]), 1.01325f * d.below.pressureAtm);
      // With 0.1 wt% less methanol the hydrate pressure must fall below the operating pressure of
      // the point.
      EXPECT_LT(number(f[6]), p[i]);
      // Tracks the largest dose over the points that needed one, for the summary line.
      most = std::max(most, d.tenths);
    }
  }
  char largest[64];
  // most is in tenths, so dividing by 10.0 and printing one decimal matches the summary; %% prints
  // a literal percent sign.
  std::snprintf(largest, sizeof largest, "Largest dose needed: %.1f wt%% in the free water", most / 10.0);
  EXPECT_NE(r.out.find(largest), std::string::npos) << r.out;

  // Operating points: the same doses as the single-point form.
  const Outcome pts = run({"inhibitor", "--feed", kGas, "--points",
                           written("two.csv", "T_C,P_bar\n4,70\n25,10\n"), "--csv", "-"});
  ASSERT_EQ(pts.status, 0) << pts.err;
  const std::vector<std::string> two = records(pts.out);
  ASSERT_EQ(two.size(), 3u);
  // The 4 C, 70 bar point run through the model directly; its dose must equal the file row's.
  const Dose d = inhibitorDose(*m, 4.0f + 273.15f, 70.0f / 1.01325f);
  EXPECT_EQ(number(fields(two[1])[2]), static_cast<float>(d.tenths) / 10.0f);
  EXPECT_EQ(fields(two[2])[3], "none_needed");
}

// A flowline from a 80 C wellhead: the points above the data range (330 K,
// 56.85 C) are outside the hydrate region, the run is not refused and
// exits 0 with a verdict on every row.
const char* const kHotPipeline =
    "distance_km,T_C,P_bar\n0,80,150\n2,70,145\n4,60,140\n6,45,135\n10,20,120\n20,8,100\n";

TEST(Profile, HotPointsBeyondTheDataRangeAreOutside) {
  auto m = leanModel();
  // The premise of the verdict: at 330 K the hydrate pressure of the gas
  // lies far above these pressures, and it rises with temperature.
  const Point edge = hydratePoint(*m, 330.0f);
  ASSERT_TRUE(edge.converged);
  ASSERT_GT(edge.pressureAtm, 150.0f / 1.01325f);

  const std::string csv = tempPath("hot_profile.csv");
  const std::string svg = tempPath("hot_profile.svg");
  const Outcome r = run(
      {"profile", "--feed", kGas, "--profile", written("hot.csv", kHotPipeline), "--csv", csv, "--svg", svg});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> rows = records(slurp(csv));
  // The header and one record per each of the six points.
  ASSERT_EQ(rows.size(), 7u);
  const float t[] = {80.0f, 70.0f, 60.0f};
  const float p[] = {150.0f, 145.0f, 140.0f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(t[i]);
    const std::vector<std::string> f = fields(rows[static_cast<std::size_t>(i) + 1]);
    // Points above the data range have no hydrate pressure at their temperature, but they still
    // get a formation temperature at their pressure and a subcooling.
    EXPECT_EQ(f[3], "");  // no hydrate pressure at the temperature
    // The formation temperature at the pressure, and the subcooling below 0.
    const Formation fm = formationTemperature(*m, p[i] / 1.01325f);
    ASSERT_EQ(fm.status, FormationStatus::found);
    EXPECT_EQ(number(f[4]), fm.point.temperatureK - 273.15f);
    // Subcooling is negative, as for any point outside the hydrate region.
    EXPECT_LT(number(f[5]), 0.0f);
    EXPECT_EQ(f[6], "outside_hydrate_region");
    EXPECT_EQ(f[7], "above_data_range");
  }
  // The points in the data range are as before: 45 C outside, 20 and 8 C at risk.
  EXPECT_EQ(fields(rows[4])[6], "outside_hydrate_region");
  EXPECT_EQ(fields(rows[5])[6], "hydrate_risk");
  EXPECT_EQ(fields(rows[6])[6], "hydrate_risk");
  EXPECT_NE(r.out.find("Note 8: operating temperature above the data range (330 K, 56.85 C, 134.33 F)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("First point in the hydrate region: distance_km 10 "), std::string::npos) << r.out;
  // The chart draws all six points.
  const std::string doc = slurp(svg);
  // Four green markers, the points at 80, 70, 60 and 45 C, plus the legend's swatch.
  EXPECT_EQ(count(doc, "fill=\"#1a9850\" stroke=\"white\""), 4 + 1);
}

TEST(Doses, HotPointsNeedNoneColdPointsHaveNoAnswer) {
  const std::string csv = tempPath("hot_doses.csv");
  const Outcome r =
      run({"inhibitor", "--feed", kGas, "--profile", written("hot2.csv", kHotPipeline), "--csv", csv});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> rows = records(slurp(csv));
  ASSERT_EQ(rows.size(), 7u);
  // Records 1 to 3 are the 80, 70 and 60 C points, all above the data range.
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::vector<std::string> f = fields(rows[i]);
    // The dose is the exact text "0", while both hydrate pressure fields stay empty because none
    // exists at those temperatures.
    EXPECT_EQ(f[3], "0");
    EXPECT_EQ(f[4], "none_needed");
    EXPECT_EQ(f[5], "");
    EXPECT_EQ(f[6], "");
    EXPECT_EQ(f[7], "above_data_range");
  }
  // One point: a sentence that says why.
  const Outcome one = run({"inhibitor", "--feed", kGas, "--temperature", "90", "--pressure", "200"});
  ASSERT_EQ(one.status, kExitOk) << one.err;
  EXPECT_NE(one.out.find("Methanol needed at 90.00 C and 200.0000 bar: none; the point lies above the data "
                         "range (above 56.85 C), outside the hydrate region\nNote 8: "),
            std::string::npos)
      << one.out;

  // Below the data range (140 K, -133.15 C) no dose is computed: exit 1,
  // and the file is not refused.
  const Outcome cold = run({"inhibitor", "--feed", kGas, "--points",
                            written("cold.csv", "T_C,P_bar\n-150,10\n4,70\n"), "--csv", "-"});
  EXPECT_EQ(cold.status, kExitNoResult) << cold.err;
  const std::vector<std::string> two = records(cold.out);
  ASSERT_EQ(two.size(), 3u);
  // With no position column, status is field 3 and notes field 6.
  EXPECT_EQ(fields(two[1])[3], "beyond_data_range");
  EXPECT_EQ(fields(two[1])[6], "below_data_range");
  EXPECT_EQ(fields(two[2])[3], "found");
}

TEST(Margins, ColdPointsBelowTheDataRange) {
  // A pure-methane feed, the same one whose low-pressure rows fall below range in the temperature
  // tests.
  auto m = test::modelOf(test::feedListed("methane=1"));
  // At 10 bar methane forms hydrates below a temperature in the data range:
  // a point at -150 C (123.15 K) is at risk, with the subcooling from it;
  // at 0.001 bar hydrates form only below 140 K, and there is no verdict.
  const Formation f10 = formationTemperature(*m, 10.0f / 1.01325f);
  ASSERT_EQ(f10.status, FormationStatus::found);
  const Formation flow = formationTemperature(*m, 0.001f / 1.01325f);
  // This premise makes the second point below have no verdict at all.
  ASSERT_EQ(flow.status, FormationStatus::belowRange);
  const Outcome r = run({"margin", "--feed", "methane=1", "--points",
                         written("cold2.csv", "T_C,P_bar\n-150,10\n-150,0.001\n"), "--csv", "-"});
  EXPECT_EQ(r.status, kExitNoResult) << r.err;
  const std::vector<std::string> rows = records(r.out);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> a = fields(rows[1]);
  // At -150 C the temperature is below the data range, so there is no hydrate pressure at it; the
  // formation temperature at 10 bar still gives a verdict.
  EXPECT_EQ(a[2], "");
  EXPECT_EQ(number(a[3]), f10.point.temperatureK - 273.15f);
  // The operating temperature in K as the tools convert it.
  const float tk = -150.0f + 273.15f;
  EXPECT_EQ(number(a[4]), f10.point.temperatureK - tk);
  EXPECT_EQ(a[5], "hydrate_risk");
  EXPECT_EQ(a[6], "below_data_range");
  const std::vector<std::string> b = fields(rows[2]);
  EXPECT_EQ(b[5], "beyond_data_range");
  EXPECT_NE(b[6].find("below_data_range"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Output machines and people can use.

TEST(Metadata, CommentLinesBeforeTheHeader) {
  const std::string csv = tempPath("meta.csv");
  const Outcome r =
      run({"curve", "--feed", "methane=0.9,ethane=0.2", "--salt", "30", "--temperature-unit", "K",
           "--pressure-unit", "psia", "--from", "250", "--to", "250", "--step", "1", "--csv", csv});
  ASSERT_EQ(r.status, 0) << r.err;
  // lines keeps the "# " lines that records drops, so the metadata order can be checked line by
  // line.
  const std::vector<std::string> l = lines(slurp(csv));
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0], "# meldon-batch " + std::string(programVersion()) + " curve");
  EXPECT_EQ(l[1], "# feed (mole fractions): Methane 0.8182, Ethane 0.1818");
  EXPECT_EQ(l[2], "# inhibitor: 30 wt% salt (NaCl)");
  EXPECT_EQ(l[3], "# units: temperature K, pressure psia (absolute)");
  // rfind at position 0 returning 0 means the line starts with this text; the rest of the note is
  // not pinned.
  EXPECT_EQ(l[4].rfind("# note salt_above_solubility: more salt than water dissolves at 25 C", 0), 0u);
  EXPECT_EQ(l[5], "T_K,P_psia,structure,phase,converged,notes");
}

TEST(Version, OneStringEverywhere) {
  const Outcome r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "meldon-batch " + std::string(programVersion()) + "\n");
  const Outcome j = run({"temperature", "--feed", kGas, "--pressure", "70", "--json", "-"});
  // The JSON document is indented by two spaces, and its version is the same string that --version
  // prints.
  EXPECT_NE(j.out.find("\n  \"version\": \"" + std::string(programVersion()) + "\",\n"), std::string::npos);
}

TEST(Quiet, NoNotesAndNoProgress) {
  const std::vector<std::string> args = {
      "curve", "--feed", "methane=0.9,ethane=0.2", "--from", "0", "--to", "3", "--step", "1"};
  const Outcome loud = run(args, true);
  EXPECT_NE(loud.err.find("note: the mole fractions sum to 1.1000"), std::string::npos);
  EXPECT_NE(loud.err.find("\rmeldon-batch: 4/4 temperatures"), std::string::npos);
  std::vector<std::string> q = args;
  q.push_back("--quiet");
  const Outcome quiet = run(q, true);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  // --quiet changes only standard error; the table is identical.
  EXPECT_EQ(quiet.out, loud.out);
  // Errors still are said.
  q.push_back("--csv");
  q.push_back("");
  // An empty --csv path is still reported on standard error under --quiet.
  EXPECT_NE(run(q).err.find("--csv: the path is empty"), std::string::npos);
}

TEST(Progress, EveryRunOfSeveralResults) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* last;
  };
  const std::string points = written("progress.csv", "5,70\n10,70\n");
  const Case cases[] = {
      {"margin points", {"margin", "--feed", kGas, "--points", points}, "\rmeldon-batch: 2/2 points"},
      {"margin plot",
       {"margin", "--feed", kGas, "--points", points, "--svg", tempPath("p.svg")},
       "\rmeldon-batch: 63/63 points"},
      {"doses", {"inhibitor", "--feed", kGas, "--points", points}, "\rmeldon-batch: 2/2 points"},
      {"family",
       {"curve", "--feed", kGas, "--methanol", "0,10", "--from", "0", "--to", "1", "--step", "1"},
       "\rmeldon-batch: 4/4 temperatures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run(c.args, true);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.last), std::string::npos) << r.err;
    // The line is blanked at the end.
    EXPECT_EQ(r.err.back(), '\r');
    // Without the second argument to run, the same run writes nothing to standard error.
    EXPECT_EQ(run(c.args).err, "");
  }
  // One result: no progress line.
  EXPECT_EQ(run({"temperature", "--feed", kGas, "--pressure", "70"}, true).err, "");
}

#ifdef MELDON_PYTHON3
// Turns std::system's wait status into the command's exit code, or -1 when the command did not
// exit normally, for example when killed by a signal.
int shell(const std::string& cmd) {
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Each subcommand's JSON document, read by Python's json module: one
// document with the program, its version, the subcommand, the units, the
// feed and the inhibitor, and rows that hold what the CSV file holds.
TEST(Json, EverySubcommandMatchesItsCsv) {
  const std::string points = written("json_points.csv", "T_C,P_bar\n4,70\n25,10\n");
  const std::string profile = written("json_profile.csv", kPipeline);
  // Commands that name no feed get kGas inserted after the subcommand; the second one normalises
  // C1 0.9 and C2 0.2, which sum to 1.1.
  const std::vector<std::vector<std::string>> commands = {
      {"curve", "--from", "-2", "--to", "2", "--step", "2", "--methanol", "0,10"},
      {"curve", "--feed-file", written("json_gas.csv", "C1,0.9\nC2,0.2\n"), "--from", "0", "--to", "0",
       "--step", "1", "--salt", "5", "--salts", "NaCl=0.5,KCl=0.5"},
      {"temperature", "--from", "10", "--to", "30", "--step", "10", "--pressure-unit", "barg"},
      {"temperature", "--feed", "methane=1", "--pressure", "0.001"},
      {"margin", "--points", points, "--temperature-unit", "C"},
      {"profile", "--profile", profile},
      {"inhibitor", "--profile", profile},
      {"inhibitor", "--temperature", "4", "--pressure", "70"},
  };
  // The script drops the "# " metadata lines, then checks the document header, the feed summing to
  // 1, the columns matching the CSV header and the row count matching; in every row it compares
  // numbers as floats and other values through text(): null as empty, true and false as yes and
  // no, lists joined by spaces.
  const std::string script =
      "import csv, json, sys\n"
      "doc = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "rows = list(csv.reader(l for l in open(sys.argv[2]) if not l.startswith('# ')))\n"
      "assert doc['program'] == 'meldon-batch' and doc['version'] == sys.argv[3], doc['version']\n"
      "assert doc['subcommand'] == sys.argv[4]\n"
      "assert set(doc['units']) >= {'temperature', 'pressure', 'pressure_basis'}\n"
      "assert abs(sum(c['mole_fraction'] for c in doc['feed']['components']) - 1) < 1e-3\n"
      "assert 'description' in doc['inhibitor']\n"
      "assert doc['columns'] == rows[0], (doc['columns'], rows[0])\n"
      "assert len(doc['rows']) == len(rows) - 1 > 0\n"
      "def text(v):\n"
      "    if v is None: return ''\n"
      "    if v is True: return 'yes'\n"
      "    if v is False: return 'no'\n"
      "    if isinstance(v, list): return ' '.join(v)\n"
      "    return str(v)\n"
      "for obj, rec in zip(doc['rows'], rows[1:]):\n"
      "    assert list(obj) == rows[0]\n"
      "    for k, field in zip(rows[0], rec):\n"
      "        v = obj[k]\n"
      "        if isinstance(v, (int, float)) and not isinstance(v, bool):\n"
      "            assert float(field) == v, (k, field, v)\n"
      "        else:\n"
      "            assert text(v) == field, (k, field, v)\n"
      "print('ok')\n";
  const std::string py = written("json_check.py", script);
  for (const auto& cmd : commands) {
    // The trace names the subcommand and its first option, which is enough to tell the eight
    // commands apart.
    SCOPED_TRACE(cmd.front() + " " + cmd[1]);
    std::vector<std::string> args = cmd;
    // A command that names neither --feed nor --feed-file gets the default gas.
    if (std::find(args.begin(), args.end(), "--feed-file") == args.end() &&
        std::find(args.begin(), args.end(), "--feed") == args.end()) {
      args.insert(args.begin() + 1, {"--feed", kGas});
    }
    const std::string json = tempPath("doc.json");
    const std::string csv = tempPath("doc.csv");
    args.insert(args.end(), {"--json", json, "--csv", csv});
    const Outcome r = run(args);
    // Status 1 is accepted because pure methane at 0.001 bar gives no result but still writes both
    // documents.
    ASSERT_LE(r.status, 1) << r.err;
    const std::string out = tempPath("json_check.out");
    // The script's output and errors go to a file, printed together with the JSON document when
    // the script fails.
    EXPECT_EQ(shell(std::string(MELDON_PYTHON3) + " " + py + " " + json + " " + csv + " " +
                    std::string(programVersion()) + " " + cmd.front() + " > " + out + " 2>&1"),
              0)
        << slurp(out) << slurp(json);
  }
}
#endif

}  // namespace
}  // namespace meldon::batch
