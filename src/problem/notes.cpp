#include "problem/notes.h"

#include <memory>

#include "data/constants.h"
#include "problem/units.h"

namespace meldon {

const NoteInfo kNoteInfo[kNoteCount] = {
    {kNoteSaltRaisesMethanol, 2, "salt-raises-methanol", "salt raises the methanol needed",
     "methanol with salt: here the salt lowers the hydrate pressure, so that adding it raises the "
     "methanol needed: it keeps the water liquid where without it the water would be ice, and just above "
     "the depressed ice point the liquid-water branch lies below the ice branch"},
    {kNoteSaltAboveSolubility, 3, "salt-above-solubility", "salt above its solubility at 25 C",
     "more salt than water dissolves at 25 C: the brine model is used beyond saturation"},
    {kNoteLangmuirCapped, 4, "langmuir-capped", "Langmuir constant capped",
     "a Langmuir constant was capped (integral above 1e9 replaced by 50): the hydrate pressure jumps "
     "with it, and rich gases zigzag between structures at low temperature"},
    {kNoteAboveMeasuredPressure, 5, "pressure-above-data", "pressure above the measured range",
     "pressure above the measured range (74.291 MPa, the highest point of data/hydrate_measurements.csv)"},
    {kNoteSearchLimit, 6, "search-limit", "search stopped at its limit",
     "a search stopped at its limit: the hydrate pressure search of a structure at 1001 evaluations, the "
     "formation "
     "temperature at the end of the data range or at its evaluation cap, or the methanol dose at 50 wt%"},
};

std::string noteCodes(Notes n) {
  std::string s;
  for (const NoteInfo& i : kNoteInfo) {
    if ((n & i.bit) == 0) continue;
    if (!s.empty()) s += ' ';
    s += i.code;
  }
  return s;
}

std::string noteMarks(Notes n) {
  std::string s;
  for (const NoteInfo& i : kNoteInfo) {
    if ((n & i.bit) == 0) continue;
    if (!s.empty()) s += ',';
    s += std::to_string(i.mark);
  }
  return s;
}

float measuredPmaxAtm() {
  return kMeasuredPmaxMpa / kMpaPerAtm;
}

float saltSolubilityPct(int id) {
  // Solubility in water at 25 C as mass percent of the saturated solution,
  // 100 m_salt / (m_salt + m_water), from the table "Aqueous Solubility of
  // Inorganic Compounds at Various Temperatures" of the CRC Handbook of
  // Chemistry and Physics. In grams per 100 g of water, r = 100 w / (100 - w):
  // NaCl 36.0, Na2SO4 28.1, NaF 4.1, KBr 67.8, KCl 35.5, CaCl2 81.3,
  // MgCl2 56.0, SrCl2 55.0.
  constexpr float kSolubilityPct[kMaxSalt] = {
      26.45f,  // 1 NaCl
      21.94f,  // 2 Na2SO4
      3.98f,   // 3 NaF
      40.40f,  // 4 KBr
      26.22f,  // 5 KCl
      44.83f,  // 6 CaCl2
      35.90f,  // 7 MgCl2
      35.48f,  // 8 SrCl2
  };
  if (id < 1 || id > kMaxSalt) return 0.0f;
  return kSolubilityPct[id - 1];
}

bool saltAboveSolubility(const InhibitorInput& inh) {
  if (!inh.salt || !(inh.wsalt > 0.0f)) return false;
  if (inh.wsalt >= 100.0f) return true;
  // Grams of salt per 100 g of water in the brine, shared by weight.
  const double r = 100.0 * static_cast<double>(inh.wsalt) / (100.0 - static_cast<double>(inh.wsalt));
  double share = 0.0;
  for (int k = 1; k <= inh.nsalt; ++k) {
    const double w = static_cast<double>(saltSolubilityPct(inh.isalt(k)));
    if (!(w > 0.0)) continue;
    const double rsat = 100.0 * w / (100.0 - w);
    share += r * static_cast<double>(inh.swtp(k)) / rsat;
  }
  return share > 1.0;
}

Notes inhibitorNotes(const InhibitorInput& inh) {
  Notes n = 0;
  if (saltAboveSolubility(inh)) n |= kNoteSaltAboveSolubility;
  return n;
}

Notes pointNotes(const Point& p) {
  Notes n = 0;
  if (p.ncapped > 0) n |= kNoteLangmuirCapped;
  if (p.converged) n |= pressureNotes(p.peq);
  if (p.atLimit) n |= kNoteSearchLimit;
  return n;
}

Notes pressureNotes(float patm) {
  return patm > measuredPmaxAtm() ? kNoteAboveMeasuredPressure : 0u;
}

Notes formationNotes(const Formation& f) {
  Notes n = pointNotes(f.at);
  if (f.status == Search::belowRange || f.status == Search::aboveRange || f.status == Search::limit) {
    n |= kNoteSearchLimit;
  }
  return n;
}

Notes saltMethanolNotes(Model& m, const Point& p) {
  const bool both = m.inh.methanol && m.inh.wmeohPct > 0.0f && m.inh.salt && m.inh.wsalt > 0.0f;
  if (!both || !p.converged) return 0;
  const Point plain = hydratePointWithoutSalt(m, p.tempk);
  return plain.converged && p.peq < plain.peq ? kNoteSaltRaisesMethanol : 0u;
}

Notes resultNotes(Model& m, const Point& p) {
  return inhibitorNotes(m.inh) | pointNotes(p) | saltMethanolNotes(m, p);
}

namespace {

// Doses in order of the methanol they call for: none, the dose found, more
// than 50 wt%; -1 when unknown.
int doseRank(const Dose& d) {
  switch (d.status) {
    case DoseStatus::noneNeeded:
      return 0;
    case DoseStatus::found:
      return d.tenths;
    case DoseStatus::notEnough:
      return kDoseMaxTenths + 1;
    case DoseStatus::noConvergence:
      return -1;
  }
  return -1;
}

}  // namespace

Notes doseNotes(Model& m, const Dose& d, float tempk, float patm) {
  Notes n = inhibitorNotes(m.inh) | pointNotes(d.at);
  if (d.status == DoseStatus::notEnough) n |= kNoteSearchLimit;
  if (m.inh.salt && m.inh.wsalt > 0.0f) {
    const Dose plain = methanolDoseWithoutSalt(m, tempk, patm);
    const int with = doseRank(d);
    const int without = doseRank(plain);
    if (with >= 0 && without >= 0 && with > without) n |= kNoteSaltRaisesMethanol;
  }
  return n;
}

Notes formationResultNotes(Model& m, const Formation& f, float patm) {
  Notes n = inhibitorNotes(m.inh) | formationNotes(f) | pressureNotes(patm);
  if (f.status == Search::found) n |= saltMethanolNotes(m, f.at);
  return n;
}

Notes marginNotes(Model& m, const Margin& mg, float patm) {
  return inhibitorNotes(m.inh) | pointNotes(mg.here) | formationNotes(mg.formation) | pressureNotes(patm) |
         saltMethanolNotes(m, mg.here);
}

Notes doseResultNotes(Model& m, const Dose& d, float tempk, float patm) {
  return doseNotes(m, d, tempk, patm) | pressureNotes(patm);
}

}  // namespace meldon
