// meldon-batch profile: a pipeline or well profile (position, temperature
// and pressure along it) against the hydrate region: the margin at each
// point, where the profile first enters the region, and a plot of the
// profile over the hydrate curve with the stretches inside it marked.
#include "problem/profile.h"

#include <algorithm>
#include <memory>

#include "batch/margins.h"
#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/numbers.h"
#include "problem/text.h"
#include "toolkit/error.h"

namespace meldon::batch {

namespace {

// The interpolated position of an entry, to one decimal more than the two
// positions it lies between carry.
std::string interpolatedText(const PointRow& a, const PointRow& b, float share) {
  const int d = std::min(6, std::max(decimalsWritten(a.positionText), decimalsWritten(b.positionText)) + 1);
  return fixedDecimals(static_cast<double>(positionAt(a.position, b.position, share)), d);
}

// The members of the profile's entry in the JSON document besides the
// position, which is keyed by the name of the position column. row_index:
// the index of the entry's row in the document's rows, from 0 as every
// language that reads JSON counts an array; the name says it is an index,
// not the row's number in the profile file.
const std::vector<std::string> kEntryMembers = {"row_index", "starts_inside", "after", "interpolated"};
enum EntryMember { kRowIndex, kStartsInside, kAfter, kInterpolated };

// "4.00 C, 70.0000 bar, subcooling 1.20 C" for a point at risk.
std::string pointWords(const UserUnits& u, const MarginResult& r) {
  std::string s = tempText(u, r.tk) + ", " + presText(u, r.patm);
  if (r.mg.formation.status == FormationStatus::found) {
    s += ", subcooling " + std::string(trim(fixed(r.mg.subcoolingK * degreesPerKelvin(u.t), 12, 2))) + " " +
         std::string(tempLabel(u.t));
  }
  return s;
}

}  // namespace

int runProfile(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress) {
  const std::string& path = g.text("--profile");
  const PointsText pts = readPointsFile(pb, "--profile", path, PointsLayout::profile);
  const std::string name = positionName(pts);
  checkPositionName({"--profile", path, pts.headerLine}, name, columnNames(marginColumns(pb.u, "")),
                    kEntryMembers);
  const std::vector<Output> outputs = checkedOutputs(pb, g, {{"--profile", path}});

  const std::unique_ptr<Model> m = startModel(pb, err);
  const int total = static_cast<int>(pts.rows.size()) + (g.has("--svg") ? kChartCurvePoints : 0);
  Progress bar(err, progress, total, "points", pb.inProcess);
  const std::vector<MarginResult> rs = computeMargins(*m, pb.u, pts.rows, bar);
  const Series curve = g.has("--svg") ? backgroundCurve(*m, pb, rs, bar) : Series{};
  bar.finish();

  std::vector<Margin> margins;
  for (const MarginResult& r : rs) margins.push_back(r.mg);
  const ProfileEntry entry = profileEntry(margins);
  const MarginResult* first = entry.found ? &rs[entry.index] : nullptr;
  const MarginResult* before = entry.found && entry.index > 0 ? &rs[entry.index - 1] : nullptr;
  const bool interpolated = before != nullptr && entry.share >= 0.0f;

  // The entry in words.
  std::string words;
  if (!entry.found) {
    words = "No point of the profile lies in the hydrate region.";
  } else {
    words = "First point in the hydrate region: " + positionText(name, first->pt) + " (" +
            pointWords(pb.u, *first) + ").";
    if (entry.index == 0) {
      words += "\nThe profile starts in the hydrate region.";
    } else if (interpolated) {
      words += "\nThe profile enters it between " + positionText(name, before->pt) + " and " +
               first->pt.positionText + ", at about " + interpolatedText(before->pt, first->pt, entry.share) +
               " (the subcooling interpolated linearly).";
    } else {
      words += "\nThe profile enters it between " + positionText(name, before->pt) + " and " +
               first->pt.positionText + ".";
    }
  }

  const Table table = marginTable(pb.u, rs, name);
  if (!anyStandardOutput(outputs)) {
    header(out, pb, *m);
    out << "\n";
    printMargins(out, table);
    out << "\n" << words << "\n";
  }

  RunInfo info = runInfo("profile", pb, *m);
  info.more = [&](JsonWriter& w) {
    w.key("position_column").string(name);
    w.key("entry");
    if (!entry.found) {
      w.null();
      return;
    }
    w.beginObject();
    w.key(kEntryMembers[kRowIndex]).number(static_cast<int>(entry.index));
    w.key(name).number(first->pt.position);
    w.key(kEntryMembers[kStartsInside]).boolean(entry.index == 0);
    if (before != nullptr) {
      w.key(kEntryMembers[kAfter]).number(before->pt.position);
      w.key(kEntryMembers[kInterpolated]);
      if (interpolated) {
        w.number(positionAt(before->pt.position, first->pt.position, entry.share));
      } else {
        w.null();
      }
    }
    w.endObject();
  };
  Documents docs = tableDocuments(info, table);
  docs.svg = [&] {
    Chart chart = chartOf(pb, *m, "Profile and the hydrate curve");
    chart.curves.push_back(curve);
    chart.points = chartPoints(rs);
    chart.profile = true;
    for (std::size_t i = 0; i + 1 < margins.size(); ++i)
      chart.shares.push_back(crossingShare(margins[i], margins[i + 1]));
    chart.firstLabel = positionText(name, rs.front().pt);
    chart.lastLabel = positionText(name, rs.back().pt);
    if (entry.found) {
      chart.entry = static_cast<int>(entry.index);
      chart.entryShare = entry.share;
      chart.entryLabel =
          "enters the hydrate region" +
          (entry.index == 0 ? std::string(" at its start")
           : interpolated   ? " at about " + name + " " + interpolatedText(before->pt, first->pt, entry.share)
                            : " at " + positionText(name, first->pt));
    }
    return chartSvg(chart);
  };
  handOver(pb, docs);
  writeDocuments(outputs, docs, out, err);
  return marginsComplete(rs) ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
