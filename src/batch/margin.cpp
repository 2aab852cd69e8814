// meldon-batch margin: how far operating points lie from the hydrate
// region: the hydrate pressure at their temperature, the formation
// temperature at their pressure, the subcooling and the verdict.
#include "problem/margin.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "batch/margins.h"
#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/limits.h"
#include "problem/text.h"
#include "toolkit/error.h"
#include "toolkit/files.h"

namespace meldon::batch {

std::vector<MarginResult> computeMargins(Model& m, const UserUnits& u, const std::vector<PointRow>& pts,
                                         Progress& bar) {
  std::vector<MarginResult> rs;
  for (const PointRow& pt : pts) {
    MarginResult r;
    r.pt = pt;
    r.tk = toKelvin(u.t, pt.t);
    r.patm = toAtm(u.p, pt.p);
    r.mg = operatingMargin(m, r.tk, r.patm);
    r.notes = marginNotes(m, r.mg, r.patm);
    rs.push_back(r);
    bar.tick();
  }
  return rs;
}

bool marginsComplete(const std::vector<MarginResult>& rs) {
  for (const MarginResult& r : rs) {
    // Beyond the data range the verdict is the result.
    if (!inDataRange(r.tk)) {
      if (r.mg.verdict != Verdict::hydrateRisk && r.mg.verdict != Verdict::outsideHydrateRegion) return false;
      continue;
    }
    const FormationStatus s = r.mg.formation.status;
    if (!r.mg.atTemperature.converged || !(s == FormationStatus::found || s == FormationStatus::belowRange ||
                                           s == FormationStatus::aboveRange)) {
      return false;
    }
  }
  return true;
}

std::vector<Column> marginColumns(const UserUnits& u, const std::string& posName) {
  const std::string tl(tempLabel(u.t));
  const std::string pl(presLabel(u.p));
  std::vector<Column> columns;
  // The positions as written in the text, two blanks wider than the widest.
  if (!posName.empty()) columns.push_back(numberColumn(posName, 0));
  Column subcooling = numberColumn("subcooling_" + tl, 15);
  subcooling.heading = "Subcooling_" + tl;
  for (const Column& c :
       {numberColumn("T_" + tl, 10), pressureColumn(u, "P_" + pl, 14), pressureColumn(u, "P_hyd_" + pl, 16),
        numberColumn("T_hyd_" + tl, 12), subcooling, textColumn("verdict", "Verdict", 22), notesColumn()}) {
    columns.push_back(c);
  }
  return columns;
}

Table marginTable(const UserUnits& u, const std::vector<MarginResult>& rs, const std::string& posName) {
  Table t;
  t.columns = marginColumns(u, posName);
  for (const MarginResult& r : rs) {
    const Formation& f = r.mg.formation;
    Cell thyd = emptyCell(), dt = emptyCell();
    if (f.status == FormationStatus::found) {
      thyd = numberCell(fromKelvin(u.t, f.point.temperatureK));
      // A difference of temperatures: the degrees of the user's scale.
      dt = numberCell(r.mg.subcoolingK * degreesPerKelvin(u.t));
    } else if (f.status == FormationStatus::belowRange || f.status == FormationStatus::aboveRange) {
      // The text shows the bound of the data range the formation
      // temperature lies beyond; the documents have no number.
      const bool below = f.status == FormationStatus::belowRange;
      thyd = shownAs(thyd, beyondRangeText(u, below));
      dt = shownAs(dt, beyondRangeText(u, below, r.pt.t));
    }
    std::vector<Cell> row;
    if (!posName.empty()) row.push_back(shownAs(numberCell(r.pt.position), r.pt.positionText));
    row.push_back(numberCell(r.pt.t));
    row.push_back(numberCell(r.pt.p));
    row.push_back(r.mg.atTemperature.converged ? numberCell(fromAtm(u.p, r.mg.atTemperature.pressureAtm))
                                               : emptyCell());
    row.push_back(thyd);
    row.push_back(dt);
    row.push_back(shownAs(textCell(std::string(code(r.mg.verdict))), std::string(text(r.mg.verdict))));
    row.push_back(notesCell(r.notes));
    t.rows.push_back(row);
  }
  return t;
}

void printMargins(std::ostream& out, const Table& t) {
  out << textTable(t);
  const Notes all = tableNotes(t);
  if (all != 0) out << "\n" << noteLines(all);
}

Series backgroundCurve(Model& m, const Problem& pb, const std::vector<MarginResult>& rs, Progress& bar) {
  float lo = kTdataMax, hi = kTdataMin;
  for (const MarginResult& r : rs) {
    lo = std::min(lo, r.tk);
    hi = std::max(hi, r.tk);
    if (r.mg.formation.status == FormationStatus::found) {
      lo = std::min(lo, r.mg.formation.point.temperatureK);
      hi = std::max(hi, r.mg.formation.point.temperatureK);
    }
  }
  const float pad = std::max(2.0f, 0.1f * (hi - lo));
  lo = std::max(kTdataMin, lo - pad);
  hi = std::min(kTdataMax, hi + pad);
  Series sr;
  sr.label = "hydrate curve, " + curveLabel(pb.inh);
  sr.tice = m.icePointK;
  for (int i = 0; i < kChartCurvePoints; ++i) {
    const float tk = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(kChartCurvePoints - 1);
    const Point p = hydratePoint(m, tk);
    sr.rows.push_back({fromKelvin(pb.u.t, tk), p, pointNotes(p)});
    bar.tick();
  }
  return sr;
}

std::vector<ChartPoint> chartPoints(const std::vector<MarginResult>& rs) {
  std::vector<ChartPoint> pts;
  for (const MarginResult& r : rs) pts.push_back({r.pt.t, r.patm, r.mg.verdict});
  return pts;
}

int runMargin(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress) {
  const GivenPoints given = givenPoints(pb, g, false);
  const std::vector<PointRow>& pts = given.rows;
  const std::vector<Output> outputs = checkedOutputs(pb, g, given.inputs);

  const std::unique_ptr<Model> m = startModel(pb, err);
  const int total = static_cast<int>(pts.size()) + (g.has("--svg") ? kChartCurvePoints : 0);
  Progress bar(err, progress, total, "points", pb.inProcess);
  const std::vector<MarginResult> rs = computeMargins(*m, pb.u, pts, bar);
  const Series curve = g.has("--svg") ? backgroundCurve(*m, pb, rs, bar) : Series{};
  bar.finish();

  const Table table = marginTable(pb.u, rs, "");
  if (!anyStandardOutput(outputs)) {
    header(out, pb, *m);
    out << "\n";
    printMargins(out, table);
  }
  const RunInfo info = runInfo("margin", pb, *m);
  Documents docs = tableDocuments(info, table);
  docs.svg = [&] {
    Chart chart = chartOf(pb, *m, "Operating points and the hydrate curve");
    chart.curves.push_back(curve);
    chart.points = chartPoints(rs);
    return chartSvg(chart);
  };
  handOver(pb, docs);
  writeDocuments(outputs, docs, out, err);
  return marginsComplete(rs) ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
