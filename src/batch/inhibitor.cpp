// meldon-batch inhibitor: the least methanol dose that keeps an operating
// point out of the hydrate region.
#include <memory>

#include "batch/report.h"
#include "batch/runners.h"
#include "data/screen.h"
#include "problem/text.h"
#include "toolkit/error.h"

namespace meldon::batch {

int runInhibitor(const Problem& pb, const InhibitorArgs& a, std::ostream& out, std::ostream& err) {
  const float t = temperatureOption("--temperature", a.temperature, pb.u);
  const float p = pressureOption("--pressure", a.pressure);
  const std::unique_ptr<Model> m = startModel(pb, err);
  const float tk = toKelvin(pb.u.t, t);
  const float patm = p / presFactor(pb.u.p);
  const Dose d = methanolDose(*m, tk, patm);
  const Notes notes = doseResultNotes(*m, d, tk, patm);
  const std::string noteText = noteLines(notes);
  header(out, *m);
  const std::string at = tempText(pb.u, tk) + " and " + presText(pb.u, patm);
  const auto pct = [](int tenths) {
    return std::string(trim(fixed(static_cast<float>(tenths) / 10.0f, 8, 1)));
  };
  switch (d.status) {
    case DoseStatus::noneNeeded:
      out << "Methanol needed at " << at << ": none; without methanol the hydrate pressure is already "
          << presText(pb.u, d.at.peq) << ", so the point lies outside the hydrate region\n"
          << noteText;
      return kExitOk;
    case DoseStatus::belowMinimum:
      out << "Methanol needed at " << at
          << ": below 2 wt%; 2 wt% in the free water already brings the hydrate "
          << "pressure to " << presText(pb.u, d.at.peq) << " (leaner doses are not computed: the methanol "
          << "solubility correlation is not reliable below 2 wt%)\n"
          << noteText;
      return kExitOk;
    case DoseStatus::found:
      out << "Methanol needed at " << at << ": " << pct(d.tenths) << " wt% in the free water\n";
      out << "  hydrate pressure with " << pct(d.tenths) << " wt%: " << presText(pb.u, d.at.peq) << "\n";
      out << "  hydrate pressure with " << pct(d.tenths - 1) << " wt%: " << presText(pb.u, d.below.peq)
          << "\n"
          << noteText;
      return kExitOk;
    case DoseStatus::notEnough:
      out << "Methanol needed at " << at
          << ": more than 50 wt%; even 50 wt% in the free water brings the hydrate "
          << "pressure only to " << presText(pb.u, d.at.peq) << ", which is not enough\n"
          << noteText;
      return kExitNoResult;
    case DoseStatus::noConvergence:
      out << "Methanol needed at " << at << ": unknown; the hydrate pressure search did not converge with "
          << pct(d.tenths) << " wt% methanol\n"
          << noteText;
      return kExitNoResult;
  }
  return kExitNoResult;
}

}  // namespace meldon::batch
