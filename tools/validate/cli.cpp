// The command line of meldon-validate: predicts every measured point of a
// data file and reports how far the predictions lie from the measurements,
// per system and per phase region, and draws measured points and predicted
// curves as SVG where --svg asks for it.
//
//   meldon-validate [--summary] [--markdown] [--svg FILE] MEASUREMENTS.csv
#include "cli.h"

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "svgplot.h"
#include "toolkit/error.h"
#include "toolkit/files.h"
#include "toolkit/tool.h"
#include "validate.h"

namespace meldon::validate {

namespace mv = meldon::validate;

namespace {

// Points on a predicted curve across a panel.
constexpr int kCurveSteps = 240;

// Builds the legend text for one series. Without a salt and without a positive organic amount the
// series is "no inhibitor". Otherwise the label is the amount as fixed text with its leading
// spaces stripped, then either methanol or the inhibitor name cut at the first colon. With no
// colon, find gives npos and the whole name is kept, so "NaCl:x" and "NaCl" both give "NaCl".
std::string seriesLabel(const mv::Measurement& m, const mv::Mixture& mix) {
  const bool methanol = mix.inh.organic && mix.inh.organicWtPercent > 0.0f;
  if (!mix.inh.salt && !methanol) return "no inhibitor";
  const std::string name = m.inhibitor.substr(0, m.inhibitor.find(':'));
  std::string pct = meldon::fixed(m.inhWtPercent, 8, 2);
  pct.erase(0, pct.find_first_not_of(' '));
  return pct + " wt% " + (methanol ? std::string("methanol") : name);
}

// Parses the options and reads the file. It predicts each point and summarises the points by
// system, by phase region and overall, then writes the tables. When --svg is given it also builds
// one chart panel per system and writes the SVG.
int run(int argc, const char* const* argv, std::ostream& os, std::ostream& err) {
  CLI::App app{"Predicts measured three-phase hydrate conditions and reports the deviations.",
               "meldon-validate"};
  std::string csvPath;
  std::string svgPath;
  bool summary = false;
  bool markdown = false;
  app.add_option("measurements", csvPath, "CSV of measured points (System,composition,inhibitor,...)")
      ->required()
      ->type_name("FILE");
  CLI::Option* oSvg = app.add_option("--svg", svgPath, "Draw the chart as SVG to FILE ('-': standard output)")
                          ->type_name("FILE");
  app.add_flag("--summary", summary, "leave out the list of every point");
  app.add_flag("--markdown", markdown,
               "write the report as Markdown, the list of every point folded in a <details> block "
               "(make validate puts it into docs/accuracy.md)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A help request reaches here as a parse error whose exit code is Success. Its text is printed
    // to standard output and the run counts as successful.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      std::ostringstream help, none;
      app.exit(e, help, none);
      os << help.str();
      return meldon::kExitOk;
    }
    // Any other parse error becomes a usage error carrying CLI11's message and a hint to run
    // --help.
    throw meldon::usageError("", std::string(e.what()) + "\nRun 'meldon-validate --help' for the options.");
  }

  meldon::refuseEmptyAssignments(argc, argv);
  const meldon::NamedPath input{"", csvPath};
  std::vector<meldon::NamedPath> named;
  // The SVG path is checked as an output only when --svg was given, so an empty svgPath is never
  // treated as a file.
  if (oSvg->count() > 0) named.push_back({"--svg", svgPath});
  std::istringstream in(meldon::readInputFile(input));
  const std::vector<meldon::Output> outputs = meldon::checkOutputs({input}, named);
  // When any output goes to standard output, as with "--svg -", the tables and the closing note
  // are suppressed so that the stream holds only the SVG.
  const bool report = !meldon::anyStandardOutput(outputs);
  std::vector<mv::Measurement> meas;
  std::vector<mv::Mixture> mixes;
  try {
    meas = mv::readMeasurements(in);
    // mixes is kept index-parallel to meas; readers' errors are rethrown with the file path in
    // front and their original status.
    for (const mv::Measurement& m : meas) mixes.push_back(mv::parseMixture(m));
  } catch (const meldon::ToolError& e) {
    throw meldon::ToolError{e.status, csvPath + ": " + e.message};
  }

  std::vector<mv::Evaluated> pts;
  std::vector<std::string> systemKeys, regionKeys;
  // pts, systemKeys and regionKeys are all indexed by point, so the groups' member indices refer
  // into pts, meas and mixes alike.
  for (std::size_t i = 0; i < meas.size(); ++i) {
    pts.push_back(mv::evaluate(meas[i], mixes[i]));
    systemKeys.push_back(mv::systemName(meas[i], mixes[i]));
    regionKeys.push_back(meas[i].system);
  }
  const std::vector<mv::Group> systems = mv::groupBy(systemKeys);
  const std::vector<mv::Group> regions = mv::groupBy(regionKeys);

  std::vector<mv::GroupStats> bySystem, byRegion;
  std::vector<int> all;
  for (const mv::Group& g : systems) bySystem.push_back(mv::summarise(g.name, pts, g.members));
  // The "all points" row comes after every system row and lists every index in file order.
  for (std::size_t i = 0; i < pts.size(); ++i) all.push_back(static_cast<int>(i));
  bySystem.push_back(mv::summarise("all points", pts, all));
  for (const mv::Group& g : regions) byRegion.push_back(mv::summarise(g.name, pts, g.members));

  std::ostringstream tables;
  tables
      << "Predicted against measured three-phase hydrate conditions, " << csvPath << ", " << pts.size()
      << " points.\n"
      << "ΔP = (P_pred - P_meas) / P_meas. ΔT = (ln P_pred - ln P_meas) / (d ln P_pred/dT), the slope from\n"
      << "predictions " << meldon::fixed(mv::kSlopeStep, 3, 1)
      << " K below and above the point (at a kink of the predicted curve, the side towards the\n"
      << "measured pressure). Positive: the predicted curve lies at higher pressure, that is at lower\n"
      << "temperature, than the measurement. Medians and means are of absolute values; the worst point\n"
      << "has the largest abs ΔP. Failed predictions are counted, not averaged.\n\n"
      << "By system (gas and inhibitor; every phase region and quadruple point of the gas together):\n\n";
  mv::writeTable(tables, "system", bySystem, pts);
  tables << "\nBy phase region (the System label of the file):\n\n";
  mv::writeTable(tables, "phase region", byRegion, pts);
  tables << "\nBy source (the source column of the file):\n\n";
  mv::writeSources(tables, meas);
  // --summary drops only the per-point list; the group and source tables are always written.
  if (!summary) {
    constexpr std::string_view everyPoint =
        "Every point (slope: the side of the point its ΔT was taken along)";
    if (markdown) {
      tables << "\n<details>\n<summary>" << everyPoint << "</summary>\n\n";
      mv::writePoints(tables, pts);
      tables << "\n</details>\n";
    } else {
      tables << "\n" << everyPoint << ":\n\n";
      mv::writePoints(tables, pts);
    }
  }

  if (report) os << tables.str();
  // With no output to write, the tables are the whole result.
  if (outputs.empty()) return meldon::kExitOk;

  // One panel per system; one series (colour, curve) per inhibitor amount.
  std::vector<mv::PlotPanel> panels;
  for (const mv::Group& g : systems) {
    mv::PlotPanel panel;
    panel.title = g.name;
    std::vector<std::string> seriesKeys;
    std::vector<int> seriesFirst;
    float tMin = 0.0f, tMax = 0.0f;
    // A series is one inhibitor at one amount. The key joins the inhibitor with to_string of the
    // percentage, so 10 and 10.5 wt% of the same inhibitor become two series. A point's series is
    // its key's position, found by linear search in first-seen order.
    for (int i : g.members) {
      const mv::Measurement& m = meas[static_cast<std::size_t>(i)];
      const std::string key = m.inhibitor + "@" + std::to_string(m.inhWtPercent);
      int s = 0;
      while (s < static_cast<int>(seriesKeys.size()) && seriesKeys[static_cast<std::size_t>(s)] != key) ++s;
      if (s == static_cast<int>(seriesKeys.size())) {
        seriesKeys.push_back(key);
        seriesFirst.push_back(i);
        panel.seriesLabels.push_back(seriesLabel(m, mixes[static_cast<std::size_t>(i)]));
      }
      panel.points.push_back({m.T_K, m.P_MPa, mv::isQuadruplePoint(m.system), s});
      // The group's first member seeds both bounds, so no sentinel temperature is needed.
      if (i == g.members.front() || m.T_K < tMin) tMin = m.T_K;
      if (i == g.members.front() || m.T_K > tMax) tMax = m.T_K;
    }
    const mv::LinearAxis ta = mv::temperatureAxis(tMin, tMax);
    // Its ends are whole steps (0.5 K or more), exact in a float.
    const float lo = static_cast<float>(ta.lo), hi = static_cast<float>(ta.hi);
    // Each series draws one predicted curve, using the mixture parsed from the first point that
    // opened that series.
    for (std::size_t s = 0; s < seriesFirst.size(); ++s) {
      mv::PlotCurve c;
      c.series = static_cast<int>(s);
      const mv::Mixture& mix = mixes[static_cast<std::size_t>(seriesFirst[s])];
      for (int k = 0; k <= kCurveSteps; ++k) {
        // With kCurveSteps = 240, k = 0 gives lo and k = 240 gives hi exactly, which makes 241
        // samples across the axis.
        const float t = lo + (hi - lo) * static_cast<float>(k) / static_cast<float>(kCurveSteps);
        const mv::Predicted p = mv::predict(mix, t);
        c.T_K.push_back(t);
        // A failed prediction is stored as 0 MPa, so the curve keeps one pressure for every
        // temperature.
        c.P_MPa.push_back(p.ok ? p.P_MPa : 0.0f);
      }
      panel.curves.push_back(std::move(c));
    }
    panels.push_back(std::move(panel));
  }
  const std::string svg = mv::svgChart("MELDON: predicted and measured three-phase hydrate equilibria",
                                       "Markers: measured points of " + csvPath +
                                           ". Lines: predicted, the structure chosen "
                                           "as in the interactive program. Regenerate with make validate.",
                                       panels);
  // One content string is passed, matching the single named output that --svg adds.
  meldon::writeOutputs(outputs, {svg}, os, err);
  // The note goes to the same stream as the tables and is suppressed together with them.
  if (report) os << "\nChart written to " << svgPath << ".\n";
  return meldon::kExitOk;
}

}  // namespace

// Runs the command inside guardedRun. A ToolError is printed as "meldon-validate: " plus its
// message and its status is returned. After a normal run, checkStream is called on the output
// stream before the status is returned.
int runValidate(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  return meldon::guardedRun("meldon-validate", err, [&] {
    try {
      const int status = run(argc, argv, out, err);
      meldon::checkStream(out, "standard output");
      return status;
    } catch (const meldon::ToolError& e) {
      err << "meldon-validate: " << e.message << "\n";
      return e.status;
    }
  });
}

}  // namespace meldon::validate
