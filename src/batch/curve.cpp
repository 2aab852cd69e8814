// meldon-batch curve: the hydrate pressure, structure and phase condition
// over a range of temperatures, as a table, a CSV file and a plot.
#include <fstream>
#include <memory>
#include <vector>

#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "toolkit/error.h"

namespace meldon::batch {

namespace {

// Opens an output file before anything is computed, so that a path that
// cannot be written refuses the command line.
void openOutput(const std::string& option, const std::string& path, std::ofstream& f) {
  f.open(path, std::ios::out | std::ios::trunc);
  if (!f) throw usageError(option, "cannot write " + path);
}

}  // namespace

int runCurve(const Problem& pb, const CurveArgs& a, std::ostream& out, std::ostream& err, bool progress) {
  const std::vector<float> temps = temperatureGrid(a.from, a.to, a.step, pb.u);
  std::ofstream csv, svg;
  if (!a.csv.empty()) openOutput("--csv", a.csv, csv);
  if (!a.svg.empty()) openOutput("--svg", a.svg, svg);

  const std::unique_ptr<Model> m = startModel(pb, err);
  const bool inhibited = pb.inh.methanol || pb.inh.salt;
  const bool reference = inhibited && svg.is_open();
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
    rows.push_back({t, hydratePoint(*m, toKelvin(pb.u.t, t))});
    allConverged = allConverged && rows.back().p.converged;
    tick();
  }
  std::vector<CurveRow> free;
  float ticeFree = kTicePure;
  if (reference) {
    auto m0 = std::make_unique<Model>();
    loadModel(*m0, pb.feed, InhibitorInput{}, err);
    ticeFree = m0->tice;
    for (const float t : temps) {
      free.push_back({t, hydratePoint(*m0, toKelvin(pb.u.t, t))});
      tick();
    }
  }
  if (progress && total >= 10) err << "\r" << blanks(48) << "\r" << std::flush;

  header(out, *m);
  out << "Ice point: " << tempText(pb.u, m->tice) << "\n\n";
  out << curveTable(pb.u, rows, m->tice);
  if (!allConverged)
    out << "\nno: the hydrate pressure search did not converge; no result at that temperature\n";

  if (csv.is_open()) {
    csv << curveCsv(pb.u, rows, m->tice);
    csv.close();
  }
  if (svg.is_open()) {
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
    svg << curveSvg(plot);
    svg.close();
  }
  return allConverged ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
