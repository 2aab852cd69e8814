#include <memory>

#include "batch/output.h"
#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/limits.h"
#include "problem/phase.h"
#include "problem/text.h"
#include "toolkit/error.h"

namespace meldon::batch {

std::vector<Output> checkedOutputs(const Problem& pb, const Given& g,
                                   const std::vector<NamedPath>& moreInputs) {
  // In process the documents are handed over, never written.
  if (pb.inProcess != nullptr) return {};
  std::vector<NamedPath> outputs;
  for (const char* option : {"--csv", "--json", "--svg"}) {
    if (g.has(option)) outputs.push_back({option, g.text(option)});
  }
  std::vector<NamedPath> inputs = pb.inputs;
  inputs.insert(inputs.end(), moreInputs.begin(), moreInputs.end());
  return checkOutputs(inputs, outputs);
}

std::unique_ptr<Model> startModel(const Problem& pb, std::ostream& err) {
  if (!pb.quiet) {
    for (const std::string& n : pb.notes) err << "meldon-batch: note: " << n << "\n";
  }
  return modelWith(pb, pb.inh, err);
}

std::unique_ptr<Model> modelWith(const Problem& pb, const InhibitorInput& inh, std::ostream& err) {
  auto m = std::make_unique<Model>();
  loadModel(*m, pb.feed, inh, err);
  return m;
}

PointsText readPointsFile(const Problem& pb, const std::string& option, const std::string& path,
                          PointsLayout layout) {
  const std::string text = inputText(pb.inProcess, {option, path});
  PointsText pts;
  if (Refusal r = parsePoints(text, layout, pb.u, pts)) {
    throw usageError(option, path + " " + r.why);
  }
  return pts;
}

void checkPositionName(const PointsFile& file, const std::string& name,
                       const std::vector<std::string>& columns, const std::vector<std::string>& members) {
  const auto refuse = [&](const std::string& why) {
    throw usageError(file.option, file.path + " line " + std::to_string(file.headerLine) +
                                      ": the position column cannot be named '" + name + "': " + why);
  };
  for (const std::string& c : columns) {
    if (c == name) refuse("the results have another column of that name (rename it, e.g. distance_km)");
  }
  for (const std::string& m : members) {
    if (m == name)
      refuse("the JSON document's entry has another member of that name (rename it, e.g. distance_km)");
  }
}

GivenPoints givenPoints(const Problem& pb, const Given& g, bool profileAllowed) {
  GivenPoints pts;
  const bool hasPoints = g.has("--points");
  const bool hasProfile = g.has("--profile");
  if (hasPoints && hasProfile) throw usageError("", "give one of --points and --profile");
  if (hasPoints) {
    pts.rows = readPointsFile(pb, "--points", g.text("--points"), PointsLayout::points).rows;
    pts.inputs.push_back({"--points", g.text("--points")});
  } else if (hasProfile && profileAllowed) {
    const std::string& path = g.text("--profile");
    const PointsText p = readPointsFile(pb, "--profile", path, PointsLayout::profile);
    pts.rows = p.rows;
    pts.positionName = positionName(p);
    pts.inputs.push_back({"--profile", path});
    pts.file = {"--profile", path, p.headerLine};
  } else {
    const std::string others = profileAllowed ? " (or --points or --profile)" : " (or --points)";
    if (!g.has("--temperature")) throw usageError("", "--temperature is required" + others);
    if (!g.has("--pressure")) throw usageError("", "--pressure is required" + others);
    PointRow op;
    op.t = operatingTemperatureOption("--temperature", g.text("--temperature"), pb.u);
    op.p = pressureOption("--pressure", g.text("--pressure"), pb.u);
    pts.rows.push_back(op);
    pts.single = true;
  }
  return pts;
}

void handOver(const Problem& pb, const Documents& docs) {
  if (pb.inProcess != nullptr && pb.inProcess->documents) pb.inProcess->documents(docs);
}

Documents tableDocuments(const RunInfo& info, const Table& table) {
  Documents docs;
  docs.csv = [&info, &table] { return csvDocument(info, table); };
  docs.json = [&info, &table] { return jsonDocument(info, table); };
  return docs;
}

std::string positionText(const std::string& name, const PointRow& row) {
  return name + " " + row.positionText;
}

void header(std::ostream& out, const Problem& pb, const Model& m) {
  out << "Feed: " << describeFeed(m.fresh) << "\n";
  out << "Inhibitor: " << runInhibitorText(pb) << "\n";
}

std::string tempText(const UserUnits& u, float tk) {
  return std::string(trim(fixed(fromKelvin(u.t, tk), 12, 2))) + " " + std::string(tempLabel(u.t));
}

std::string iceText(const UserUnits& u, float tice) {
  if (icePointKnown(tice)) return tempText(u, tice);
  return "below " + tempText(u, kTdataMin) + " (beyond the data range)";
}

void iceJson(JsonWriter& w, const UserUnits& u, float tice) {
  if (icePointKnown(tice)) {
    w.number(fromKelvin(u.t, tice));
  } else {
    w.null();
  }
}

std::string presText(const UserUnits& u, float patm) {
  return std::string(trim(presField(u, patm, 16))) + " " + std::string(presLabel(u.p));
}

bool formationText(const Formation& f, const UserUnits& u, float patm, float tice, std::string& sentence) {
  switch (f.status) {
    case FormationStatus::found:
      sentence = "Hydrate formation temperature at " + presText(u, patm) + ": " +
                 tempText(u, f.point.temperatureK) + " (" + "structure " +
                 std::string(text(f.point.structure)) + ", " +
                 std::string(code(phaseCondition(f.point.fluids, f.point.temperatureK, tice))) + ")";
      if (f.atStep) {
        sentence += "; the hydrate curve steps across " + presText(u, patm) + " there, from " +
                    presText(u, f.point.pressureAtm) + " just below to above it just above";
      }
      return true;
    case FormationStatus::belowRange:
      sentence = "No hydrate formation temperature in the data range at " + presText(u, patm) + ": even at " +
                 tempText(u, f.point.temperatureK) + " the hydrate pressure is " +
                 presText(u, f.point.pressureAtm) +
                 ", so hydrates form only below that temperature (the data range ends at " +
                 tempText(u, kTdataMin) + ")";
      return false;
    case FormationStatus::aboveRange:
      sentence = "No hydrate formation temperature in the data range at " + presText(u, patm) + ": at " +
                 tempText(u, kTdataMax) + " the hydrate pressure is only " +
                 presText(u, f.point.pressureAtm) + ", so hydrates form at every temperature up to " +
                 tempText(u, kTdataMax) + " (the end of the data range)";
      return false;
    case FormationStatus::noConvergence:
      if (f.point.converged) {
        sentence = "No hydrate formation temperature at " + presText(u, patm) +
                   ": the hydrate pressure search does not converge above " + tempText(u, f.tlo) +
                   ", where the hydrate pressure is only " + presText(u, f.point.pressureAtm);
      } else {
        sentence = "No hydrate formation temperature at " + presText(u, patm) +
                   ": the hydrate pressure search did not converge at " + tempText(u, f.point.temperatureK);
      }
      return false;
    case FormationStatus::searchLimit:
      sentence = "No hydrate formation temperature at " + presText(u, patm) + ": the search stopped after " +
                 std::to_string(f.evaluations) + " hydrate-pressure evaluations near " +
                 tempText(u, f.point.temperatureK) +
                 ", where the hydrate curve changes branch too often to follow";
      return false;
  }
  return false;
}

}  // namespace meldon::batch
