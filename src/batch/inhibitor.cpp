// meldon-batch inhibitor: the least dose of methanol, MEG or ethanol that
// keeps an operating point out of the hydrate region; for one point, each
// point of a file, or each point of a profile.
#include <cctype>
#include <memory>

#include "batch/output.h"
#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/limits.h"
#include "problem/text.h"
#include "toolkit/error.h"

namespace meldon::batch {

namespace {

struct DoseResult {
  PointRow pt;
  float tk = 0.0f, patm = 0.0f;
  Dose d;
  Notes notes = 0;
};

std::string pct(int tenths) {
  return std::string(trim(fixed(static_cast<float>(tenths) / 10.0f, 8, 1)));
}

// The dose of agent a as the table shows it: "26.1", "0", ">50", "-".
std::string doseShown(Agent a, const Dose& d) {
  switch (d.status) {
    case DoseStatus::noneNeeded:
      return "0";
    case DoseStatus::found:
      return pct(d.tenths);
    case DoseStatus::notEnough:
      return ">" + shortest(agentMaxPct(a));
    case DoseStatus::noConvergence:
    case DoseStatus::beyondDataRange:
      return "-";
  }
  return "-";
}

bool doseOk(const Dose& d) {
  return d.status != DoseStatus::notEnough && d.status != DoseStatus::noConvergence &&
         d.status != DoseStatus::beyondDataRange;
}

// "Methanol", "MEG", "Ethanol": the agent at the head of a sentence.
std::string headed(Agent a) {
  std::string s(text(a));
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// The answer for one point in sentences, as it always was.
void printOne(std::ostream& out, const UserUnits& u, Agent a, const DoseResult& r) {
  const Dose& d = r.d;
  const std::string name(text(a));
  const std::string needed = headed(a) + " needed at ";
  const std::string limit = shortest(agentMaxPct(a)) + " wt%";
  const std::string noteText = noteLines(r.notes);
  const std::string at = tempText(u, r.tk) + " and " + presText(u, r.patm);
  switch (d.status) {
    case DoseStatus::noneNeeded:
      if (!d.point.converged) {
        // Above the data range: no hydrate pressure computed at T.
        out << needed << at << ": none; the point lies above the data range (above " << tempText(u, kTdataMax)
            << "), outside the hydrate region\n"
            << noteText;
        return;
      }
      out << needed << at << ": none; without " << name << " the hydrate pressure is already "
          << presText(u, d.point.pressureAtm) << ", so the point lies outside the hydrate region\n"
          << noteText;
      return;
    case DoseStatus::found:
      out << needed << at << ": " << pct(d.tenths) << " wt% in the free water\n";
      out << "  hydrate pressure with " << pct(d.tenths) << " wt%: " << presText(u, d.point.pressureAtm)
          << "\n";
      out << "  hydrate pressure with " << pct(d.tenths - 1) << " wt%: " << presText(u, d.below.pressureAtm)
          << "\n"
          << noteText;
      return;
    case DoseStatus::notEnough:
      out << needed << at << ": more than " << limit << "; even " << limit
          << " in the free water brings the hydrate "
          << "pressure only to " << presText(u, d.point.pressureAtm) << ", which is not enough\n"
          << noteText;
      return;
    case DoseStatus::noConvergence:
      out << needed << at << ": unknown; the hydrate pressure search did not converge with " << pct(d.tenths)
          << " wt% " << name << "\n"
          << noteText;
      return;
    case DoseStatus::beyondDataRange:
      out << needed << at << ": unknown; the point lies " << (r.tk > kTdataMax ? "above" : "below")
          << " the data range (" << tempText(u, kTdataMin) << " to " << tempText(u, kTdataMax) << ")\n"
          << noteText;
      return;
  }
}

// The columns of the doses, the positions first when posName is not empty.
// The text table shows the dose as "26.1", "0", ">50" or "-", and the
// result after the hydrate pressure.
std::vector<Column> doseColumns(const UserUnits& u, Agent a, const std::string& posName) {
  const std::string tl(tempLabel(u.t));
  const std::string pl(presLabel(u.p));
  std::vector<Column> columns;
  if (!posName.empty()) columns.push_back(numberColumn(posName, 0));
  Column dose = numberColumn(std::string(code(a)) + "_wt_percent", 14, 1);
  dose.heading = headed(a) + "_wt%";
  for (const Column& c : {numberColumn("T_" + tl, 10), pressureColumn(u, "P_" + pl, 14), dose,
                          documentColumn("status"), pressureColumn(u, "P_hyd_" + pl, 16),
                          textColumn("", "Result", 17), documentColumn("P_hyd_below_" + pl), notesColumn()}) {
    columns.push_back(c);
  }
  return columns;
}

}  // namespace

int runInhibitor(const Problem& pb, const Given& g, std::ostream& out, std::ostream& err, bool progress) {
  const GivenPoints given = givenPoints(pb, g, true);
  const std::vector<PointRow>& pts = given.rows;
  const std::string& posName = given.positionName;
  const Agent agent = pb.inh.agent;
  if (!posName.empty()) checkPositionName(given.file, posName, columnNames(doseColumns(pb.u, agent, "")), {});
  const bool one = given.single;
  const std::vector<Output> outputs = checkedOutputs(pb, g, given.inputs);
  const std::unique_ptr<Model> m = startModel(pb, err);

  std::vector<DoseResult> rs;
  Progress bar(err, progress, static_cast<int>(pts.size()), "points", pb.inProcess);
  bool ok = true;
  for (const PointRow& pt : pts) {
    DoseResult r;
    r.pt = pt;
    r.tk = toKelvin(pb.u.t, pt.t);
    r.patm = toAtm(pb.u.p, pt.p);
    r.d = inhibitorDose(*m, r.tk, r.patm);
    r.notes = doseResultNotes(*m, r.d, r.tk, r.patm);
    ok = ok && doseOk(r.d);
    rs.push_back(r);
    bar.tick();
  }
  bar.finish();

  Table table;
  table.columns = doseColumns(pb.u, agent, posName);
  for (const DoseResult& r : rs) {
    std::vector<Cell> row;
    if (!posName.empty()) row.push_back(shownAs(numberCell(r.pt.position), r.pt.positionText));
    row.push_back(numberCell(r.pt.t));
    row.push_back(numberCell(r.pt.p));
    const DoseStatus s = r.d.status;
    const Cell dose = s == DoseStatus::found        ? numberCell(static_cast<float>(r.d.tenths) / 10.0f)
                      : s == DoseStatus::noneNeeded ? numberCell(0.0f)
                                                    : emptyCell();
    row.push_back(shownAs(dose, doseShown(agent, r.d)));
    row.push_back(textCell(std::string(code(s))));
    row.push_back(r.d.point.converged ? numberCell(fromAtm(pb.u.p, r.d.point.pressureAtm)) : emptyCell());
    row.push_back(textCell(std::string(text(s))));
    // The hydrate pressure 0.1 wt% below the dose found, which shows that
    // dose is the least one (the table of one point shows it too).
    const bool below = s == DoseStatus::found && r.d.below.converged;
    row.push_back(below ? numberCell(fromAtm(pb.u.p, r.d.below.pressureAtm)) : emptyCell());
    row.push_back(notesCell(r.notes));
    table.rows.push_back(row);
  }

  if (!anyStandardOutput(outputs)) {
    header(out, pb, *m);
    if (one) {
      printOne(out, pb.u, agent, rs.front());
    } else {
      out << "\n" << textTable(table);
      const DoseResult* most = nullptr;
      for (const DoseResult& r : rs) {
        if (most == nullptr || doseRank(agent, r.d) > doseRank(agent, most->d)) most = &r;
      }
      if (most != nullptr && doseRank(agent, most->d) >= 0) {
        const std::string where = posName.empty()
                                      ? tempText(pb.u, most->tk) + " and " + presText(pb.u, most->patm)
                                      : positionText(posName, most->pt);
        out << "\nLargest dose needed: ";
        switch (most->d.status) {
          case DoseStatus::noneNeeded:
            out << "none; every point lies outside the hydrate region without " << text(agent) << "\n";
            break;
          case DoseStatus::found:
            out << pct(most->d.tenths) << " wt% in the free water, at " << where << "\n";
            break;
          default:
            out << "more than " << shortest(agentMaxPct(agent)) << " wt%, at " << where << "\n";
            break;
        }
      }
      const std::string limit = shortest(agentMaxPct(agent));
      out << "\n"
          << headed(agent) << "_wt%: the least dose in the free water, to 0.1 wt% (>" << limit << ": "
          << limit << " wt% is not enough); P_hyd: the hydrate pressure with that dose\n";
      const Notes all = tableNotes(table);
      if (all != 0) out << "\n" << noteLines(all);
    }
  }

  const RunInfo info = runInfo("inhibitor", pb, *m);
  const Documents docs = tableDocuments(info, table);
  handOver(pb, docs);
  writeDocuments(outputs, docs, out, err);
  return ok ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
