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

namespace {

// Width of the position column: its name and its longest entry, with two
// blanks before.
int positionWidth(const std::vector<MarginResult>& rs, const std::string& posName) {
  std::size_t w = posName.size();
  for (const MarginResult& r : rs) w = std::max(w, r.pt.positionText.size());
  return static_cast<int>(w) + 2;
}

}  // namespace

void printMargins(std::ostream& out, const UserUnits& u, const std::vector<MarginResult>& rs,
                  const std::string& posName) {
  const std::string tl(tempLabel(u.t));
  const std::string pl(presLabel(u.p));
  const int wpos = posName.empty() ? 0 : positionWidth(rs, posName);
  if (!posName.empty()) out << rjust(posName, wpos);
  out << rjust("T_" + tl, 10) << rjust("P_" + pl, 14) << rjust("P_hyd_" + pl, 16) << rjust("T_hyd_" + tl, 12)
      << rjust("Subcooling_" + tl, 15) << "  " << ljust("Verdict", 22) << "  Notes\n";
  Notes all = 0;
  for (const MarginResult& r : rs) {
    const Point& here = r.mg.atTemperature;
    const Formation& f = r.mg.formation;
    std::string thyd, dt;
    if (f.status == FormationStatus::found) {
      thyd = fixed(fromKelvin(u.t, f.point.temperatureK), 12, 2);
      // A difference of temperatures: the degrees of the user's scale.
      dt = fixed(r.mg.subcoolingK * degreesPerKelvin(u.t), 15, 2);
    } else if (f.status == FormationStatus::belowRange || f.status == FormationStatus::aboveRange) {
      const bool below = f.status == FormationStatus::belowRange;
      const float bound = fromKelvin(u.t, below ? kTdataMin : kTdataMax);
      const std::string sign = below ? "<" : ">";
      thyd = rjust(sign + std::string(trim(fixed(bound, 12, 2))), 12);
      dt = rjust(sign + std::string(trim(fixed(bound - r.pt.t, 15, 2))), 15);
    } else {
      thyd = rjust("-", 12);
      dt = rjust("-", 15);
    }
    all |= r.notes;
    const std::string phyd = here.converged ? presField(u, here.pressureAtm, 16) : rjust("-", 16);
    const std::string verdict(text(r.mg.verdict));
    if (!posName.empty()) out << rjust(r.pt.positionText, wpos);
    out << fixed(r.pt.t, 10, 2) << presCell(u, r.pt.p, 14) << phyd << thyd << dt << "  "
        << (r.notes != 0 ? ljust(verdict, 22) + "  " + noteMarks(r.notes) : verdict) << "\n";
  }
  if (all != 0) out << "\n" << noteLines(all);
}

std::vector<std::string> marginColumns(const UserUnits& u, const std::string& posName) {
  const std::string tl(tempLabel(u.t));
  const std::string pl(presLabel(u.p));
  std::vector<std::string> columns;
  if (!posName.empty()) columns.push_back(posName);
  for (const std::string& c : {"T_" + tl, "P_" + pl, "P_hyd_" + pl, "T_hyd_" + tl, "subcooling_" + tl,
                               std::string("verdict"), std::string("notes")}) {
    columns.push_back(c);
  }
  return columns;
}

Table marginTable(const UserUnits& u, const std::vector<MarginResult>& rs, const std::string& posName) {
  Table t;
  t.columns = marginColumns(u, posName);
  for (const MarginResult& r : rs) {
    const Formation& f = r.mg.formation;
    const bool found = f.status == FormationStatus::found;
    std::vector<Cell> row;
    if (!posName.empty()) row.push_back(numberCell(r.pt.position));
    row.push_back(numberCell(r.pt.t));
    row.push_back(numberCell(r.pt.p));
    row.push_back(r.mg.atTemperature.converged ? numberCell(fromAtm(u.p, r.mg.atTemperature.pressureAtm))
                                               : emptyCell());
    row.push_back(found ? numberCell(fromKelvin(u.t, f.point.temperatureK)) : emptyCell());
    row.push_back(found ? numberCell(r.mg.subcoolingK * degreesPerKelvin(u.t)) : emptyCell());
    row.push_back(textCell(std::string(code(r.mg.verdict))));
    row.push_back(notesCell(r.notes));
    t.rows.push_back(row);
  }
  return t;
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

  if (!anyStandardOutput(outputs)) {
    header(out, pb, *m);
    out << "\n";
    printMargins(out, pb.u, rs, "");
  }
  const Table table = marginTable(pb.u, rs, "");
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
