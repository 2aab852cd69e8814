// meldon-batch margin: how far operating points lie from the hydrate
// region: the hydrate pressure at their temperature, the formation
// temperature at their pressure, the subcooling and the verdict.
#include "problem/margin.h"

#include <memory>
#include <sstream>
#include <vector>

#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/limits.h"
#include "problem/text.h"
#include "toolkit/csv.h"
#include "toolkit/error.h"
#include "toolkit/files.h"

namespace meldon::batch {

namespace {

struct OperatingPoint {
  float t = 0.0f;  // user units
  float p = 0.0f;  // user units
};

// Operating points of a CSV file, one "temperature,pressure" line each in the
// user's units; a header line and lines starting with # are skipped.
std::vector<OperatingPoint> readPoints(const std::string& path, const UserUnits& u) {
  std::istringstream in(readInputFile({"--points", path}));
  std::vector<OperatingPoint> pts;
  std::string rec;
  int n = 0;
  bool first = true;
  while (std::getline(in, rec)) {
    ++n;
    const std::string_view body = trim(rec);
    if (body.empty() || body.front() == '#') continue;
    const std::vector<std::string_view> f = split(body, ',');
    float t = 0.0f, p = 0.0f;
    const bool numeric = f.size() == 2 && parseReal(f[0], t) && parseReal(f[1], p);
    const std::string where = path + " line " + std::to_string(n);
    if (!numeric && first && f.size() == 2 && !parseReal(f[0], t)) {
      first = false;  // a header line such as T_C,P_bar
      continue;
    }
    first = false;
    if (f.size() != 2)
      throw usageError("--points", where + ": expected two columns, temperature and pressure");
    if (!parseReal(f[0], t)) {
      throw usageError("--points", where + ": '" + std::string(trim(f[0])) + "' is not a temperature");
    }
    if (!parseReal(f[1], p)) {
      throw usageError("--points", where + ": '" + std::string(trim(f[1])) + "' is not a pressure");
    }
    const float lo = fromKelvin(u.t, kTdataMin);
    const float hi = fromKelvin(u.t, kTdataMax);
    if (t < lo || t > hi) {
      throw usageError("--points", where + ": temperature " + std::string(trim(f[0])) +
                                       " is outside the data range (140 K to 330 K)");
    }
    if (!(p > 0.0f)) throw usageError("--points", where + ": the pressure must be greater than 0");
    pts.push_back({t, p});
  }
  if (pts.empty()) throw usageError("--points", path + " holds no operating point");
  return pts;
}

}  // namespace

int runMargin(const Problem& pb, const MarginArgs& a, std::ostream& out, std::ostream& err) {
  std::vector<OperatingPoint> pts;
  std::vector<NamedPath> inputs = pb.inputs;
  if (a.hasPoints) {
    pts = readPoints(a.points, pb.u);
    inputs.push_back({"--points", a.points});
  } else {
    if (!a.hasTemperature) throw usageError("", "--temperature is required (or --points)");
    if (!a.hasPressure) throw usageError("", "--pressure is required (or --points)");
    OperatingPoint op;
    op.t = temperatureOption("--temperature", a.temperature, pb.u);
    op.p = pressureOption("--pressure", a.pressure);
    pts.push_back(op);
  }
  std::vector<NamedPath> outputs;
  if (a.hasCsv) outputs.push_back({"--csv", a.csv});
  checkOutputs(inputs, outputs);
  const bool table = !anyStdout(outputs);

  const std::unique_ptr<Model> m = startModel(pb, err);
  const std::string tl(tempLabel(pb.u.t));
  const std::string pl(presLabel(pb.u.p));
  const float pf = presFactor(pb.u.p);
  if (table) {
    header(out, *m);
    out << "\n";
    out << rjust("T_" + tl, 10) << rjust("P_" + pl, 14) << rjust("P_hyd_" + pl, 16)
        << rjust("T_hyd_" + tl, 12) << rjust("Subcooling_" + tl, 15) << "  " << ljust("Verdict", 22)
        << "  Notes\n";
  }
  std::string csv =
      csvRow({"T_" + tl, "P_" + pl, "P_hyd_" + pl, "T_hyd_" + tl, "subcooling_" + tl, "verdict", "notes"});
  bool complete = true;
  Notes all = 0;
  for (const OperatingPoint& op : pts) {
    const float tk = toKelvin(pb.u.t, op.t);
    const float patm = op.p / pf;
    const Margin mg = operatingMargin(*m, tk, patm);
    const Point& here = mg.here;
    const Formation& f = mg.formation;
    const std::string verdict = mg.verdict == Verdict::risk      ? "HYDRATE RISK"
                                : mg.verdict == Verdict::outside ? "OUTSIDE HYDRATE REGION"
                                                                 : "NO CONVERGENCE";
    std::string thyd, dt, csvThyd, csvDt;
    if (f.status == Search::found) {
      const float th = fromKelvin(pb.u.t, f.at.tempk);
      // A difference of temperatures: the degrees of the user's scale.
      const float d = mg.subcooling * degreesPerKelvin(pb.u.t);
      thyd = fixed(th, 12, 2);
      dt = fixed(d, 15, 2);
      csvThyd = shortest(th);
      csvDt = shortest(d);
    } else if (f.status == Search::belowRange || f.status == Search::aboveRange) {
      const bool below = f.status == Search::belowRange;
      const float bound = fromKelvin(pb.u.t, below ? kTdataMin : kTdataMax);
      const std::string sign = below ? "<" : ">";
      thyd = rjust(sign + std::string(trim(fixed(bound, 12, 2))), 12);
      dt = rjust(sign + std::string(trim(fixed(bound - op.t, 15, 2))), 15);
    } else {
      thyd = rjust("-", 12);
      dt = rjust("-", 15);
      complete = false;
    }
    if (!here.converged) complete = false;
    const Notes notes = marginNotes(*m, mg, patm);
    all |= notes;
    const std::string phyd = here.converged ? presField(pb.u, here.peq, 16) : rjust("-", 16);
    if (table) {
      out << fixed(op.t, 10, 2) << fixed(op.p, 14, presDecimals(pb.u.p)) << phyd << thyd << dt << "  "
          << (notes != 0 ? ljust(verdict, 22) + "  " + noteMarks(notes) : verdict) << "\n";
    }
    csv += csvRow({shortest(op.t), shortest(op.p), here.converged ? shortest(pf * here.peq) : "", csvThyd,
                   csvDt, verdict, noteCodes(notes)});
  }
  if (table && all != 0) out << "\n" << noteLines(all);
  for (const NamedPath& o : outputs) writeOutput(o, csv, out);
  return complete ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
