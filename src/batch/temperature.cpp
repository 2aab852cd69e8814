// meldon-batch temperature: the hydrate formation temperature at a
// pressure, or at each pressure of a range or a file, as a sentence or a
// table, a CSV file, a JSON document and a plot.
#include <memory>

#include "batch/chart.h"
#include "batch/output.h"
#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/limits.h"
#include "problem/phase.h"
#include "problem/text.h"
#include "toolkit/error.h"

namespace meldon::batch {

namespace {

struct Result {
  float p = 0.0f;     // user pressure
  float patm = 0.0f;  // atm
  Formation f;
  Notes notes = 0;
};

// The status of a search as a table shows it: its text, "found at step"
// where the hydrate curve steps across the pressure.
std::string statusText(const Formation& f) {
  return std::string(text(f.status)) + (f.status == FormationStatus::found && f.atStep ? " at step" : "");
}

// The pressures asked for: one, a range or a file.
std::vector<float> pressuresOf(const Problem& pb, const Given& g, std::vector<NamedPath>& inputs) {
  const bool range = g.has("--from") || g.has("--to") || g.has("--step");
  const int ways = (g.has("--pressure") ? 1 : 0) + (range ? 1 : 0) + (g.has("--pressures") ? 1 : 0);
  if (ways == 0) throw usageError("", "--pressure is required (or --from, --to and --step, or --pressures)");
  if (ways > 1) throw usageError("", "give one of --pressure, --from/--to/--step and --pressures");
  if (g.has("--pressure")) return {pressureOption("--pressure", g.text("--pressure"), pb.u)};
  if (g.has("--pressures")) {
    const std::string& path = g.text("--pressures");
    inputs.push_back({"--pressures", path});
    std::vector<float> ps;
    for (const PointRow& r : readPointsFile(pb, "--pressures", path, PointsLayout::pressures).rows) {
      ps.push_back(r.p);
    }
    return ps;
  }
  for (const char* option : {"--from", "--to", "--step"}) {
    if (!g.has(option))
      throw usageError("", std::string(option) + " is required with --from, --to and --step");
  }
  return pressureGrid(g.text("--from"), g.text("--to"), g.text("--step"), pb.u);
}

}  // namespace

int runTemperature(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress) {
  std::vector<NamedPath> inputs;
  const std::vector<float> pressures = pressuresOf(pb, g, inputs);
  const std::vector<Output> outputs = checkedOutputs(pb, g, inputs);
  const std::unique_ptr<Model> m = startModel(pb, err);

  std::vector<Result> results;
  Progress bar(err, progress, static_cast<int>(pressures.size()), "pressures", pb.inProcess);
  bool allFound = true;
  for (const float p : pressures) {
    Result r;
    r.p = p;
    r.patm = toAtm(pb.u.p, p);
    r.f = formationTemperature(*m, r.patm);
    r.notes = formationResultNotes(*m, r.f, r.patm);
    allFound = allFound && r.f.status == FormationStatus::found;
    results.push_back(r);
    bar.tick();
  }
  bar.finish();

  const std::string tl(tempLabel(pb.u.t));
  const std::string pl(presLabel(pb.u.p));
  Table table;
  table.columns = {pressureColumn(pb.u, "P_" + pl, 14),
                   numberColumn("T_hyd_" + tl, 12),
                   textColumn("structure", "Structure", 9),
                   textColumn("phase", "Phase", 12),
                   textColumn("status", "Status", 14),
                   documentColumn("at_step"),
                   notesColumn()};
  bool outside = false, failed = false;
  for (const Result& r : results) {
    const bool found = r.f.status == FormationStatus::found;
    Cell th = emptyCell(), st = emptyCell(), ph = emptyCell();
    if (found) {
      th = numberCell(fromKelvin(pb.u.t, r.f.point.temperatureK));
      st = shownAs(textCell(std::string(code(r.f.point.structure))), std::string(text(r.f.point.structure)));
      ph =
          textCell(std::string(code(phaseCondition(r.f.point.fluids, r.f.point.temperatureK, m->icePointK))));
    } else if (r.f.status == FormationStatus::belowRange || r.f.status == FormationStatus::aboveRange) {
      th = shownAs(th, beyondRangeText(pb.u, r.f.status == FormationStatus::belowRange));
      outside = true;
    } else {
      failed = true;
    }
    table.rows.push_back({numberCell(r.p), th, st, ph,
                          shownAs(textCell(std::string(code(r.f.status))), statusText(r.f)),
                          flagCell(found && r.f.atStep), notesCell(r.notes)});
  }

  if (!anyStandardOutput(outputs)) {
    header(out, pb, *m);
    if (g.has("--pressure")) {
      // One pressure: the answer in a sentence.
      const Result& r = results.front();
      std::string text;
      formationText(r.f, pb.u, r.patm, m->icePointK, text);
      out << text << "\n";
      if (r.notes != 0) out << noteLines(r.notes);
    } else {
      out << "\n" << textTable(table);
      if (outside) {
        out << "\n<T: hydrates form only below the data range at that pressure; >T: at every temperature up "
               "to its end\n";
      }
      if (failed) out << (outside ? "" : "\n") << "-: no formation temperature (see the status)\n";
      const Notes all = tableNotes(table);
      if (all != 0) out << "\n" << noteLines(all);
    }
  }

  RunInfo info = runInfo("temperature", pb, *m);
  info.more = [&](JsonWriter& w) { iceJson(w.key("ice_point_" + tl), pb.u, m->icePointK); };
  Documents docs = tableDocuments(info, table);
  docs.svg = [&] {
    Chart chart = chartOf(pb, *m, "Hydrate formation temperatures");
    Series sr;
    sr.label = "formation temperature at each pressure, " + curveLabel(pb.inh);
    sr.tice = m->icePointK;
    sr.dots = true;
    for (const Result& r : results) {
      if (r.f.status != FormationStatus::found) {
        chart.missed.push_back(r.patm);
        continue;
      }
      CurveRow row;
      row.tuser = fromKelvin(pb.u.t, r.f.point.temperatureK);
      row.p = r.f.point;
      row.p.pressureAtm = r.patm;
      row.notes = r.notes;
      sr.rows.push_back(row);
    }
    chart.missedLabel = "no formation temperature in the data range at the pressure crossed on the axis";
    chart.curves.push_back(sr);
    return chartSvg(chart);
  };
  handOver(pb, docs);
  writeDocuments(outputs, docs, out, err);
  return allFound ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
