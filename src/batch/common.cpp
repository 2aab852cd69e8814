#include <memory>

#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/limits.h"
#include "problem/phase.h"
#include "problem/text.h"

namespace meldon::batch {

std::vector<NamedPath> checkedOutputs(const Problem& pb, std::vector<NamedPath> outputs) {
  checkOutputs(pb.inputs, outputs);
  return outputs;
}

bool anyStdout(const std::vector<NamedPath>& outputs) {
  for (const NamedPath& o : outputs) {
    if (isStdout(o)) return true;
  }
  return false;
}

std::unique_ptr<Model> startModel(const Problem& pb, std::ostream& err) {
  for (const std::string& n : pb.notes) err << "meldon-batch: note: " << n << "\n";
  auto m = std::make_unique<Model>();
  loadModel(*m, pb.feed, pb.inh, err);
  return m;
}

void header(std::ostream& out, const Model& m) {
  out << "Feed: " << describeFeed(m.fresh) << "\n";
  out << "Inhibitor: " << describeInhibitor(m.inh) << "\n";
}

std::string tempText(const UserUnits& u, float tk) {
  return std::string(trim(fixed(fromKelvin(u.t, tk), 12, 2))) + " " + std::string(tempLabel(u.t));
}

std::string presText(const UserUnits& u, float patm) {
  return std::string(trim(presField(u, patm, 16))) + " " + std::string(presLabel(u.p));
}

namespace {

std::string structureText(int istruc) {
  return istruc == 1 ? "structure I" : "structure II";
}

}  // namespace

bool formationText(const Formation& f, const UserUnits& u, float patm, float tice, std::string& text) {
  switch (f.status) {
    case Search::found:
      text = "Hydrate formation temperature at " + presText(u, patm) + ": " + tempText(u, f.at.tempk) + " (" +
             structureText(f.at.istruc) + ", " + std::string(phaseLabel(f.at.iphase, f.at.tempk, tice)) + ")";
      if (f.jump) {
        text += "; the hydrate curve steps across " + presText(u, patm) + " there, from " +
                presText(u, f.at.peq) + " just below to above it just above";
      }
      return true;
    case Search::belowRange:
      text = "No hydrate formation temperature in the data range at " + presText(u, patm) + ": even at " +
             tempText(u, f.at.tempk) + " the hydrate pressure is " + presText(u, f.at.peq) +
             ", so hydrates form only below that temperature (the data range ends at " +
             tempText(u, kTdataMin) + ")";
      return false;
    case Search::aboveRange:
      text = "No hydrate formation temperature in the data range at " + presText(u, patm) + ": at " +
             tempText(u, kTdataMax) + " the hydrate pressure is only " + presText(u, f.at.peq) +
             ", so hydrates form at every temperature up to " + tempText(u, kTdataMax) +
             " (the end of the data range)";
      return false;
    case Search::noConvergence:
      if (f.at.converged) {
        text = "No hydrate formation temperature at " + presText(u, patm) +
               ": the hydrate pressure search does not converge above " + tempText(u, f.tlo) +
               ", where the hydrate pressure is only " + presText(u, f.at.peq);
      } else {
        text = "No hydrate formation temperature at " + presText(u, patm) +
               ": the hydrate pressure search did not converge at " + tempText(u, f.at.tempk);
      }
      return false;
    case Search::limit:
      text = "No hydrate formation temperature at " + presText(u, patm) + ": the search stopped after " +
             std::to_string(f.nEval) + " hydrate-pressure evaluations near " + tempText(u, f.at.tempk) +
             ", where the hydrate curve changes branch too often to follow";
      return false;
  }
  return false;
}

}  // namespace meldon::batch
