// The validation tool's own logic: reading the data file, the mixtures, the
// deviations and their statistics, the tables and the chart.
#include "validate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "problem/inhibitor.h"
#include "svgplot.h"
#include "toolkit/error.h"

namespace mv = meldon::validate;

namespace {

// Relative tolerance for float results against double-precision references.
constexpr float kRelTol = 1e-4f;

// The message of the ToolError that f throws; empty when it throws none.
template <class F>
std::string refusal(F f) {
  try {
    f();
  } catch (const meldon::ToolError& e) {
    return e.message;
  }
  return "";
}

TEST(ReadMeasurements, ReadsTheColumnsOfTheDataFile) {
  std::istringstream in(
      "System,composition,inhibitor,inhibitor_wt_percent,T_K,P_MPa,source\n"
      "methane Lw-H-V,CH4=1,none,0,278.1,4.249,measured data compilation\n"
      "\n"
      "CO2 Lw-H-V in brine,CO2=1,NaCl:5.00,5.0,277.97,3.004,\"A, B (1993), J. 38, 650\"\n");
  std::vector<mv::Measurement> m;
  m = mv::readMeasurements(in);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].system, "methane Lw-H-V");
  EXPECT_EQ(m[0].composition, "CH4=1");
  EXPECT_EQ(m[0].inhibitor, "none");
  EXPECT_EQ(m[0].inhWtPercent, 0.0f);
  EXPECT_EQ(m[0].T_K, 278.1f);
  EXPECT_EQ(m[0].P_MPa, 4.249f);
  EXPECT_EQ(m[0].lineNo, 2);
  EXPECT_EQ(m[1].inhibitor, "NaCl:5.00");
  EXPECT_EQ(m[1].inhWtPercent, 5.0f);
  EXPECT_EQ(m[1].source, "A, B (1993), J. 38, 650");
  EXPECT_EQ(m[1].lineNo, 4);
}

TEST(ReadMeasurements, MalformedLinesAreNamed) {
  const std::string head = "System,composition,inhibitor,inhibitor_wt_percent,T_K,P_MPa,source\n";
  struct Row {
    const char* name;
    const char* line;
    const char* err;
  };
  const Row rows[] = {
      {"too few fields", "m,CH4=1,none,0,278.1,4.2\n", "line 2: expected 7 fields, found 6"},
      {"temperature not a number", "m,CH4=1,none,0,hot,4.2,s\n", "line 2: T_K is not a positive number"},
      {"pressure zero", "m,CH4=1,none,0,278.1,0,s\n", "line 2: P_MPa is not a positive number"},
      {"negative inhibitor", "m,CH4=1,none,-1,278.1,4.2,s\n",
       "line 2: inhibitor_wt_percent is not a number >= 0"},
      {"unbalanced quotes", "m,CH4=1,none,0,278.1,4.2,\"s\n", "line 2: unbalanced quotes"},
      // Rows no measurement can be: refused as meldon-batch refuses its
      // inputs, with the line.
      {"5 K", "m,CH4=1,none,0,5,4.2,s\n", "line 2: T_K = 5 lies outside the data range 140 K to 330 K"},
      {"1e30 K", "m,CH4=1,none,0,1e30,4.2,s\n",
       "line 2: T_K = 1e30 lies outside the data range 140 K to 330 K"},
      {"T beyond the float range", "m,CH4=1,none,0,1e39,4.2,s\n",
       "line 2: T_K: '1e39' is out of range: numbers are taken up to 3.4028235e+38 in size"},
      {"P beyond the float range", "m,CH4=1,none,0,278.1,1e308,s\n",
       "line 2: P_MPa: '1e308' is out of range: numbers are taken up to 3.4028235e+38 in size"},
      {"amount beyond the float range", "m,CO2=1,NaCl,1e39,278.1,4.2,s\n",
       "line 2: inhibitor_wt_percent: '1e39' is out of range: numbers are taken up to 3.4028235e+38 in size"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::istringstream in(head + r.line);
    EXPECT_EQ(refusal([&] { mv::readMeasurements(in); }), r.err);
  }
  std::istringstream empty("");
  EXPECT_EQ(refusal([&] { mv::readMeasurements(empty); }), "the file is empty");
}

// ---------------------------------------------------------------- mixtures

mv::Measurement point(const char* composition, const char* inhibitor, float wt) {
  mv::Measurement m;
  m.system = "test";
  m.composition = composition;
  m.inhibitor = inhibitor;
  m.inhWtPercent = wt;
  m.T_K = 280.0f;
  m.P_MPa = 1.0f;
  m.lineNo = 7;
  return m;
}

TEST(ParseMixture, GasesAndInhibitors) {
  struct Row {
    const char* name;
    const char* composition;
    const char* inhibitor;
    float wt;
    int ncomp, code1, code2;
    float z1;
    int isalt;
    float wsalt, wmeoh;
  };
  const Row rows[] = {
      {"methane", "CH4=1", "none", 0.0f, 1, 1, 0, 1.0f, 0, 0.0f, 0.0f},
      {"propane", "C3H8=1", "none", 0.0f, 1, 3, 0, 1.0f, 0, 0.0f, 0.0f},
      {"CO2 in NaCl", "CO2=1", "NaCl:5.00", 5.0f, 1, 8, 0, 1.0f, 1, 5.0f, 0.0f},
      {"CO2 in KCl", "CO2=1", "KCl", 3.0f, 1, 8, 0, 1.0f, 5, 3.0f, 0.0f},
      {"methane in methanol", "CH4=1", "MeOH:10", 10.0f, 1, 1, 0, 1.0f, 0, 0.0f, 0.1f},
      // Read as mol % (3 exceeds 1), then 3/(3+1) after normalisation.
      {"two gases normalised", "CH4=3; C2H6=1", "none", 0.0f, 2, 1, 2, 0.75f, 0, 0.0f, 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const mv::Mixture mix = mv::parseMixture(point(r.composition, r.inhibitor, r.wt));
    EXPECT_EQ(mix.feed.ncomp, r.ncomp);
    EXPECT_EQ(mix.feed.icode(1), r.code1);
    if (r.ncomp > 1) {
      EXPECT_EQ(mix.feed.icode(2), r.code2);
    }
    EXPECT_FLOAT_EQ(mix.feed.zfeed(1), r.z1);
    EXPECT_EQ(mix.inh.salt ? mix.inh.saltIds(1) : 0, r.isalt);
    EXPECT_FLOAT_EQ(mix.inh.salt ? mix.inh.saltWtPercent : 0.0f, r.wsalt);
    EXPECT_FLOAT_EQ(mix.inh.organic ? meldon::methanolFraction(mix.inh.organicWtPercent) : 0.0f, r.wmeoh);
  }
}

TEST(ParseMixture, RefusesWhatItCannotPredict) {
  struct Row {
    const char* name;
    const char* composition;
    const char* inhibitor;
    float wt;
    const char* err;
  };
  const Row rows[] = {
      {"unknown gas", "Ar=1", "none", 0.0f, "line 7: composition: unknown component 'Ar'"},
      {"no fraction", "CH4", "none", 0.0f, "line 7: composition: 'CH4' is not of the form name=amount"},
      {"no hydrate former", "C10H22=1", "none", 0.0f, "line 7: composition: unknown component 'C10H22'"},
      {"unknown inhibitor", "CH4=1", "glycol:10", 10.0f, "line 7: unknown inhibitor \"glycol\""},
      {"amount without inhibitor", "CH4=1", "none", 5.0f,
       "line 7: inhibitor_wt_percent given without an inhibitor"},
      {"too much methanol", "CH4=1", "MeOH", 60.0f, "line 7: the methanol must lie between 0 and 50 wt%"},
      {"salt 1e30 wt%", "CO2=1", "NaCl", 1e30f, "line 7: the salt must lie between 0 and 100 wt%"},
      {"salt 100 wt%", "CO2=1", "KCl", 100.0f, "line 7: the salt must lie between 0 and 100 wt%"},
      {"amounts beyond 100 mol %", "CH4=3e38;C2H6=3e38", "none", 0.0f,
       "line 7: composition: the mol % of CH4 must lie between 0 and 100 (got 3e38)"},
      {"no hydrate former of I or II", "n-hexane=1", "none", 0.0f,
       "line 7: composition: the feed holds no hydrate former of structure I or II"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(refusal([&] { mv::parseMixture(point(r.composition, r.inhibitor, r.wt)); }), r.err);
  }
}

TEST(SystemName, GasAndInhibitor) {
  mv::Mixture none;
  mv::Mixture salt;
  salt.inh.salt = true;
  mv::Mixture meoh;
  meoh.inh.organic = true;
  meoh.inh.organicWtPercent = 10.0f;
  mv::Measurement m;
  m.system = "methane Q1 I-Lw-H-V";
  EXPECT_EQ(mv::systemName(m, none), "methane");
  m.system = "CO2 Lw-H-V in brine";
  EXPECT_EQ(mv::systemName(m, salt), "CO2 in NaCl brine");
  m.system = "methane Lw-H-V";
  EXPECT_EQ(mv::systemName(m, meoh), "methane in methanol solution");
}

TEST(IsQuadruplePoint, MarkedByAWordQn) {
  EXPECT_TRUE(mv::isQuadruplePoint("methane Q1 I-Lw-H-V"));
  EXPECT_TRUE(mv::isQuadruplePoint("propane Q2 Lw-H-V-LHC"));
  EXPECT_FALSE(mv::isQuadruplePoint("methane Lw-H-V"));
  EXPECT_FALSE(mv::isQuadruplePoint("Quartz Lw-H-V"));
  EXPECT_FALSE(mv::isQuadruplePoint("methane Q"));
}

TEST(GroupBy, KeepsTheOrderOfFirstAppearance) {
  const std::vector<mv::Group> g = mv::groupBy({"b", "a", "b", "c", "a"});
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].name, "b");
  EXPECT_EQ(g[0].members, (std::vector<int>{0, 2}));
  EXPECT_EQ(g[1].name, "a");
  EXPECT_EQ(g[1].members, (std::vector<int>{1, 4}));
  EXPECT_EQ(g[2].members, (std::vector<int>{3}));
}

// ---------------------------------------------------------------- deviations

// On a curve ln P = a + b T the slope is b everywhere, and a prediction
// that lies d kelvin off along the curve is d kelvin off: closed form.
TEST(TempDeviation, ExactOnAnExponentialCurve) {
  const double a = -30.0, b = 0.11;
  auto P = [&](double t) { return static_cast<float>(std::exp(a + b * t)); };
  const float t = 280.0f, h = 0.1f;
  const float slope = mv::logSlope(t - h, P(t - h), t + h, P(t + h));
  EXPECT_NEAR(slope, b, 1e-3 * b);
  for (float d : {-1.5f, -0.2f, 0.3f, 2.0f}) {
    SCOPED_TRACE(d);
    // The model reaches the measured pressure P(t) at t - d when it
    // predicts P(t + d) at t: closed form, deviation d.
    const float dt = mv::tempDeviation(P(t + d), P(t), slope);
    EXPECT_NEAR(dt, d, 2e-3f * std::fabs(d) + 1e-4f);
  }
}

TEST(LocalSlope, CentralOneSidedOrNone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    float below, above;
    bool high;
    mv::SlopeSide side;
    float value;
  };
  const Row rows[] = {
      // (0.10 + 0.11) / 2
      {"smooth", 0.10f, 0.11f, true, mv::SlopeSide::central, 0.105f},
      {"kink, prediction high: below", 0.03f, 1.2f, true, mv::SlopeSide::below, 0.03f},
      {"kink, prediction low: above", 0.03f, 1.2f, false, mv::SlopeSide::above, 1.2f},
      {"failed above, prediction high", 0.2f, nan, true, mv::SlopeSide::below, 0.2f},
      {"failed above, prediction low", 0.2f, nan, false, mv::SlopeSide::none, 0.0f},
      {"falling below, prediction high", -16.0f, 48.0f, true, mv::SlopeSide::none, 0.0f},
      {"just within the kink ratio", 0.1f, 0.15f, false, mv::SlopeSide::central, 0.125f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const mv::LocalSlope s = mv::localSlope(r.below, r.above, r.high);
    EXPECT_EQ(s.side, r.side);
    if (r.side != mv::SlopeSide::none) {
      EXPECT_NEAR(s.value, r.value, kRelTol * r.value);
    }
  }
}

TEST(Statistics, MedianAndMean) {
  EXPECT_EQ(mv::median({}), 0.0f);
  EXPECT_EQ(mv::median({3.0f}), 3.0f);
  EXPECT_EQ(mv::median({5.0f, 1.0f, 3.0f}), 3.0f);
  // (2 + 3) / 2
  EXPECT_EQ(mv::median({4.0f, 1.0f, 3.0f, 2.0f}), 2.5f);
  EXPECT_EQ(mv::mean({}), 0.0f);
  // (1 + 2 + 6) / 3
  EXPECT_EQ(mv::mean({1.0f, 2.0f, 6.0f}), 3.0f);
}

mv::Evaluated evaluated(float t, float pMeas, bool ok, float pPred, mv::SlopeSide side, float dT) {
  mv::Evaluated e;
  e.meas.system = "gas Lw-H-V";
  e.meas.T_K = t;
  e.meas.P_MPa = pMeas;
  e.pred.ok = ok;
  e.pred.P_MPa = pPred;
  e.pred.istruc = 1;
  e.dP_pct = 100.0f * (pPred - pMeas) / pMeas;
  e.slope = side;
  e.dT_K = dT;
  return e;
}

TEST(Summarise, AbsoluteDeviationsFailuresAndWorstPoint) {
  const std::vector<mv::Evaluated> pts = {
      evaluated(270.0f, 1.0f, true, 1.1f, mv::SlopeSide::central, 0.8f),   // +10 %
      evaluated(275.0f, 2.0f, true, 1.6f, mv::SlopeSide::central, -2.0f),  // -20 %
      evaluated(280.0f, 4.0f, false, 0.0f, mv::SlopeSide::none, 0.0f),     // failed
      evaluated(285.0f, 8.0f, true, 8.4f, mv::SlopeSide::none, 0.0f),      // +5 %, no slope
  };
  const mv::GroupStats g = mv::summarise("gas", pts, {0, 1, 2, 3});
  EXPECT_EQ(g.points, 4);
  EXPECT_EQ(g.failed, 1);
  // |dP| of 10, 20 and 5 %: median 10, mean 35/3.
  EXPECT_NEAR(g.medianDP, 10.0f, kRelTol * 10.0f);
  EXPECT_NEAR(g.meanDP, 35.0f / 3.0f, kRelTol * 12.0f);
  // |dT| of 0.8 and 2.0 K.
  EXPECT_EQ(g.withDT, 2);
  EXPECT_NEAR(g.medianDT, 1.4f, kRelTol);
  EXPECT_NEAR(g.meanDT, 1.4f, kRelTol);
  EXPECT_EQ(g.worst, 1);

  const mv::GroupStats none = mv::summarise("failed only", pts, {2});
  EXPECT_EQ(none.failed, 1);
  EXPECT_EQ(none.worst, -1);
}

// The table as the tool prints it, laid out by hand: every column as wide
// as its longest cell, numbers right-aligned.
TEST(WriteTable, MarkdownAlignedForTheTerminal) {
  const std::vector<mv::Evaluated> pts = {
      evaluated(280.0f, 2.0f, true, 2.2f, mv::SlopeSide::central, 0.5f),
      evaluated(270.0f, 1.0f, false, 0.0f, mv::SlopeSide::none, 0.0f),
  };
  const std::vector<mv::GroupStats> rows = {mv::summarise("gas", pts, {0, 1}),
                                            mv::summarise("none", pts, {1})};
  std::ostringstream os;
  mv::writeTable(os, "system", rows, pts);
  const std::string expected =
      "| system | points | failed | median abs ΔP % | mean abs ΔP % | median abs ΔT K | mean abs ΔT K | "
      "worst: T K | P meas MPa | P pred MPa |  ΔP % |  ΔT K |\n"
      "| ------ | -----: | -----: | --------------: | ------------: | --------------: | ------------: | "
      "---------: | ---------: | ---------: | ----: | ----: |\n"
      "| gas    |      2 |      1 |            10.0 |          10.0 |            0.50 |          0.50 | "
      "    280.00 |      2.000 |      2.200 | +10.0 | +0.50 |\n"
      "| none   |      1 |      1 |               - |             - |               - |             - | "
      "         - |          - |          - |     - |     - |\n";
  EXPECT_EQ(os.str(), expected);
}

// The sources, laid out by hand: a source once however many points share it,
// counted, with the System labels of its points once each, in the file's order.
TEST(WriteSources, CountedWithTheirSystemLabels) {
  auto point = [](std::string system, std::string source) {
    mv::Measurement m;
    m.system = std::move(system);
    m.source = std::move(source);
    return m;
  };
  const std::vector<mv::Measurement> meas = {
      point("methane I-H-V", "compilation (primary source not recorded)"),
      point("CO2 Lw-H-V", "A & B (1993)"),
      point("methane Lw-H-V", "compilation (primary source not recorded)"),
      point("methane I-H-V", "compilation (primary source not recorded)"),
  };
  std::ostringstream os;
  mv::writeSources(os, meas);
  const std::string expected =
      "| source                                    | points | System labels                 |\n"
      "| ----------------------------------------- | -----: | ----------------------------- |\n"
      "| compilation (primary source not recorded) |      3 | methane I-H-V, methane Lw-H-V |\n"
      "| A & B (1993)                              |      1 | CO2 Lw-H-V                    |\n";
  EXPECT_EQ(os.str(), expected);
}

// ---------------------------------------------------------------- chart

TEST(Axes, TemperatureAndDecades) {
  const mv::LinearAxis t = mv::temperatureAxis(190.15f, 302.1f);
  EXPECT_EQ(t.step, 20.0f);
  EXPECT_EQ(t.lo, 180.0f);
  EXPECT_EQ(t.hi, 320.0f);
  const mv::LinearAxis c = mv::temperatureAxis(273.1f, 283.0f);
  EXPECT_EQ(c.step, 2.0f);
  EXPECT_EQ(c.lo, 272.0f);
  EXPECT_EQ(c.hi, 284.0f);
  const mv::DecadeAxis p = mv::pressureAxis(0.089f, 74.291f);
  EXPECT_EQ(p.lo, -2);
  EXPECT_EQ(p.hi, 2);
  const mv::DecadeAxis q = mv::pressureAxis(1.256f, 4.499f);
  EXPECT_EQ(q.lo, 0);
  EXPECT_EQ(q.hi, 1);
}

TEST(Axes, LogarithmicMapping) {
  // sqrt(10) lies half-way up a decade; 2 lies log10(2) of the way up.
  EXPECT_NEAR(mv::axisMap(std::sqrt(10.0f), 1.0f, 10.0f, 300.0f, 100.0f, true), 200.0f, 1e-3f);
  EXPECT_NEAR(mv::axisMap(2.0f, 1.0f, 10.0f, 0.0f, 1000.0f, true), 1000.0f * std::log10(2.0f), 1e-2f);
  EXPECT_NEAR(mv::axisMap(275.0f, 270.0f, 280.0f, 0.0f, 400.0f, false), 200.0f, 1e-3f);
}

// Tags of an XML text balance: every element opened is closed in order.
bool balanced(const std::string& xml, std::string& why) {
  std::vector<std::string> open;
  std::size_t i = 0;
  while ((i = xml.find('<', i)) != std::string::npos) {
    const std::size_t end = xml.find('>', i);
    if (end == std::string::npos) {
      why = "unterminated tag";
      return false;
    }
    const std::string tag = xml.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    if (tag.back() == '/') continue;
    if (tag[0] == '/') {
      const std::string name = tag.substr(1);
      if (open.empty() || open.back() != name) {
        why = "</" + name + "> closes " + (open.empty() ? std::string("nothing") : open.back());
        return false;
      }
      open.pop_back();
      continue;
    }
    open.push_back(tag.substr(0, tag.find(' ')));
  }
  if (!open.empty()) why = "<" + open.back() + "> never closed";
  return open.empty();
}

TEST(SvgChart, WellFormedWithBrokenCurvesAndEscapedText) {
  mv::PlotPanel a;
  a.title = "gas <A> & B";
  a.seriesLabels = {"no inhibitor"};
  a.points = {{270.0f, 1.0f, false, 0}, {280.0f, 3.0f, true, 0}};
  // A failed prediction (pressure 0) in the middle breaks the line in two.
  a.curves = {{0, {268.0f, 272.0f, 276.0f, 280.0f, 284.0f}, {0.9f, 1.2f, 0.0f, 3.0f, 4.0f}}};
  mv::PlotPanel b = a;
  b.title = "brine";
  b.seriesLabels = {"5 wt% NaCl", "10 wt% NaCl"};
  b.points[1].series = 1;
  b.curves.push_back({1, {270.0f, 280.0f}, {2.0f, std::numeric_limits<float>::infinity()}});
  const std::string svg = mv::svgChart("title", "note", {a, b, b});

  std::string why;
  EXPECT_TRUE(balanced(svg, why)) << why;
  EXPECT_EQ(svg.find("<A>"), std::string::npos);
  EXPECT_NE(svg.find("gas &lt;A&gt; &amp; B"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  // Panel a: 2 pieces; each panel b: 2 pieces of series 0 and none of
  // series 1, whose second point is unusable. Each piece is one path of
  // two-point segments: no polyline (which some renderers close) and no
  // clip path (which not every renderer honours).
  std::size_t lines = 0;
  for (std::size_t i = 0; (i = svg.find("<path ", i)) != std::string::npos; ++i) ++lines;
  EXPECT_EQ(lines, 6u);
  EXPECT_EQ(svg.find("<polyline"), std::string::npos);
  EXPECT_EQ(svg.find("clip-path"), std::string::npos);
  EXPECT_EQ(svg.find("rotate("), std::string::npos);
  // Three panels, two to a row: two rows.
  EXPECT_NE(svg.find("height=\"796\""), std::string::npos);
}

}  // namespace
