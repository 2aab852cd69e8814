// meldon-batch curve: the hydrate pressure, structure and phase condition
// over a range of temperatures, as a table, a CSV file, a JSON document and
// a plot; with a list of doses, a family of curves, the inhibitor-free one
// included.
#include <memory>
#include <vector>

#include "batch/chart.h"
#include "batch/output.h"
#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/phase.h"
#include "problem/text.h"
#include "toolkit/error.h"
#include "toolkit/files.h"

namespace meldon::batch {

namespace {

// One curve of the run.
struct Curve {
  InhibitorInput inh;
  std::string label;  // "without inhibitor", "with 20 wt% methanol"
  float tice = kTicePure;
  std::vector<CurveRow> rows;
  bool shown = true;  // in the table and the files (a reference drawn for the plot alone is not)
};

// The table of a curve: a row per temperature; a family adds, in the
// documents, the amounts that tell its curves apart, that of the organic
// agent a under its name.
Table curveTable(const UserUnits& u, const Curve& cv, bool family, Agent a) {
  Table t;
  if (family) {
    t.columns = {documentColumn(std::string(code(a)) + "_wt_percent"), documentColumn("salt_wt_percent")};
  }
  for (const Column& c :
       {numberColumn("T_" + std::string(tempLabel(u.t)), 10),
        pressureColumn(u, "P_" + std::string(presLabel(u.p)), 14), textColumn("structure", "Structure", 9),
        textColumn("phase", "Phase", 12), textColumn("converged", "Converged", 9), notesColumn()}) {
    t.columns.push_back(c);
  }
  for (const CurveRow& r : cv.rows) {
    std::vector<Cell> row;
    if (family) {
      row.push_back(numberCell(cv.inh.organic ? cv.inh.organicWtPercent : 0.0f));
      row.push_back(numberCell(cv.inh.salt ? cv.inh.saltWtPercent : 0.0f));
    }
    row.push_back(numberCell(r.tuser));
    if (r.p.converged) {
      row.push_back(numberCell(fromAtm(u.p, r.p.pressureAtm)));
      row.push_back(shownAs(textCell(std::string(code(r.p.structure))), std::string(text(r.p.structure))));
      row.push_back(textCell(std::string(code(phaseCondition(r.p.fluids, r.p.temperatureK, cv.tice)))));
    } else {
      row.insert(row.end(), {emptyCell(), emptyCell(), emptyCell()});
    }
    row.push_back(flagCell(r.p.converged));
    row.push_back(notesCell(r.notes));
    t.rows.push_back(row);
  }
  return t;
}

}  // namespace

int runCurve(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress) {
  const std::vector<float> temps = temperatureGrid(g.text("--from"), g.text("--to"), g.text("--step"), pb.u);
  const std::vector<Output> outputs = checkedOutputs(pb, g);

  const std::unique_ptr<Model> m = startModel(pb, err);
  // The curves: the family, or the run's inhibitor with (for the plot) the
  // inhibitor-free reference beside it.
  std::vector<Curve> curves;
  if (pb.family) {
    for (const InhibitorInput& inh : inhibitorFamily(pb.inh, pb.familyOf, pb.familyAmounts)) {
      curves.push_back({inh, curveLabel(inh), kTicePure, {}, true});
    }
  } else {
    curves.push_back({pb.inh, curveLabel(pb.inh), kTicePure, {}, true});
    if (!inhibitorFree(pb.inh) && g.has("--svg"))
      curves.push_back({InhibitorInput{}, curveLabel(InhibitorInput{}), kTicePure, {}, false});
  }

  Progress bar(err, progress, static_cast<int>(temps.size() * curves.size()), "temperatures", pb.inProcess);
  bool allConverged = true;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    Curve& cv = curves[k];
    const std::unique_ptr<Model> own = k == 0 && !pb.family ? nullptr : modelWith(pb, cv.inh, err);
    Model& mk = own ? *own : *m;
    cv.tice = mk.icePointK;
    for (const float t : temps) {
      const Point p = hydratePoint(mk, toKelvin(pb.u.t, t));
      // The reference of a plot carries its own point notes only.
      cv.rows.push_back({t, p, cv.shown ? resultNotes(mk, p) : pointNotes(p)});
      if (cv.shown) allConverged = allConverged && p.converged;
      bar.tick();
    }
  }
  bar.finish();

  // The table of each curve; the documents hold those shown, one after the
  // other.
  std::vector<Table> tables;
  Table table;
  for (const Curve& cv : curves) {
    tables.push_back(curveTable(pb.u, cv, pb.family, pb.inh.agent));
    table.columns = tables.back().columns;
    if (cv.shown) table.rows.insert(table.rows.end(), tables.back().rows.begin(), tables.back().rows.end());
  }

  if (!anyStandardOutput(outputs)) {
    header(out, pb, *m);
    if (!pb.family) {
      out << "Ice point: " << iceText(pb.u, m->icePointK) << "\n\n";
      out << textTable(tables.front());
    } else {
      for (std::size_t k = 0; k < curves.size(); ++k) {
        out << "\nCurve " << curves[k].label << "; ice point " << iceText(pb.u, curves[k].tice) << "\n\n";
        out << textTable(tables[k]);
      }
    }
    if (!allConverged)
      out << "\nno: the hydrate pressure search did not converge; no result at that temperature\n";
    const Notes notes = tableNotes(table);
    if (notes != 0) out << "\n" << noteLines(notes);
  }

  RunInfo info = runInfo("curve", pb, *m);
  info.more = [&](JsonWriter& w) {
    w.key("ice_points").beginArray();
    for (const Curve& cv : curves) {
      if (!cv.shown) continue;
      w.beginObject(true).key("curve").string(cv.label);
      iceJson(w.key("T_" + std::string(tempLabel(pb.u.t))), pb.u, cv.tice);
      w.endObject();
    }
    w.endArray();
  };
  Documents docs = tableDocuments(info, table);
  docs.svg = [&] {
    Chart chart = chartOf(pb, *m, pb.family ? "Hydrate curves" : "Hydrate curve");
    for (std::size_t k = 0; k < curves.size(); ++k) {
      Series sr;
      sr.label = curves[k].label;
      sr.rows = curves[k].rows;
      sr.tice = curves[k].tice;
      if (pb.family) {
        sr.colour = familyColour(static_cast<int>(k));
      } else if (k > 0) {
        sr.colour = "#636363";
        sr.dashed = true;
      }
      chart.curves.push_back(sr);
    }
    return chartSvg(chart);
  };
  handOver(pb, docs);
  writeDocuments(outputs, docs, out, err);
  return allConverged ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
