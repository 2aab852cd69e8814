// meldon-batch curve: the hydrate pressure, structure and phase condition
// over a range of temperatures, as a table, a CSV file and a plot.
#include <memory>
#include <vector>

#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "toolkit/error.h"
#include "toolkit/files.h"

namespace meldon::batch {

int runCurve(const Problem& pb, const CurveArgs& a, std::ostream& out, std::ostream& err, bool progress) {
  const std::vector<float> temps = temperatureGrid(a.from, a.to, a.step, pb.u);
  std::vector<NamedPath> given;
  if (a.hasCsv) given.push_back({"--csv", a.csv});
  if (a.hasSvg) given.push_back({"--svg", a.svg});
  const std::vector<NamedPath> outputs = checkedOutputs(pb, given);

  const std::unique_ptr<Model> m = startModel(pb, err);
  const bool inhibited = pb.inh.methanol || pb.inh.salt;
  const bool reference = inhibited && a.hasSvg;
  const int total = static_cast<int>(temps.size()) * (reference ? 2 : 1);
  int done = 0;
  const auto tick = [&] {
    ++done;
    if (progress && total >= 10)
      err << "\rmeldon-batch: " << done << "/" << total << " temperatures" << std::flush;
  };

  std::vector<CurveRow> rows;
  bool allConverged = true;
  for (const float t : temps) {
    const Point p = hydratePoint(*m, toKelvin(pb.u.t, t));
    rows.push_back({t, p, resultNotes(*m, p)});
    allConverged = allConverged && p.converged;
    tick();
  }
  std::vector<CurveRow> free;
  float ticeFree = kTicePure;
  if (reference) {
    auto m0 = std::make_unique<Model>();
    loadModel(*m0, pb.feed, InhibitorInput{}, err);
    ticeFree = m0->tice;
    for (const float t : temps) {
      const Point p = hydratePoint(*m0, toKelvin(pb.u.t, t));
      free.push_back({t, p, pointNotes(p)});
      tick();
    }
  }
  if (progress && total >= 10) err << "\r" << blanks(48) << "\r" << std::flush;

  if (!anyStdout(outputs)) {
    header(out, *m);
    out << "Ice point: " << tempText(pb.u, m->tice) << "\n\n";
    out << curveTable(pb.u, rows, m->tice);
    if (!allConverged)
      out << "\nno: the hydrate pressure search did not converge; no result at that temperature\n";
    const Notes notes = notesOf(rows);
    if (notes != 0) out << "\n" << noteLines(notes);
  }

  for (const NamedPath& o : outputs) {
    if (o.option == "--csv") {
      writeOutput(o, curveCsv(pb.u, rows, m->tice), out);
      continue;
    }
    Plot plot;
    plot.u = pb.u;
    plot.title = "Hydrate curve";
    plot.subtitle = "Feed: " + describeFeed(m->fresh);
    plot.curve = rows;
    plot.tice = m->tice;
    plot.curveLabel = inhibited ? "with " + describeInhibitor(pb.inh) : "without inhibitor";
    plot.reference = free;
    plot.referenceLabel = "without inhibitor";
    plot.ticeReference = ticeFree;
    writeOutput(o, curveSvg(plot), out);
  }
  return allConverged ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
