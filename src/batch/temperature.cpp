// meldon-batch temperature: the hydrate formation temperature at a pressure.
#include <memory>

#include "batch/report.h"
#include "batch/runners.h"
#include "toolkit/error.h"

namespace meldon::batch {

int runTemperature(const Problem& pb, const TemperatureArgs& a, std::ostream& out, std::ostream& err) {
  const float p = pressureOption("--pressure", a.pressure);
  const std::unique_ptr<Model> m = startModel(pb, err);
  const float patm = p / presFactor(pb.u.p);
  const Formation f = formationTemperature(*m, patm);
  std::string text;
  const bool ok = formationText(f, pb.u, patm, m->tice, text);
  const Notes notes = formationResultNotes(*m, f, patm);
  header(out, *m);
  out << text << "\n";
  if (notes != 0) out << noteLines(notes);
  return ok ? kExitOk : kExitNoResult;
}

}  // namespace meldon::batch
