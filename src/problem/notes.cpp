/*
 * Builds the notes attached to results: bit flags for conditions a user should know of, each with
 * a mark number, a code, a label and a text in kNoteInfo. The long texts are assembled once when
 * statics are initialised, from the limits and tables they cite, so they follow those constants.
 * The *Notes functions inspect inhibitors, points, formations, doses and margins and OR their bits
 * together, some by rerunning the model without salt to compare. noteCodes and noteMarks render a
 * set in kNoteInfo order.
 */
#include "problem/notes.h"

#include <cctype>
#include <cmath>
#include <memory>

#include "data/constants.h"
#include "data/tables.h"
#include "hydrate/langmuir.h"
#include "hydrate/solver.h"
#include "problem/limits.h"
#include "problem/text.h"
#include "problem/units.h"

namespace meldon {

namespace {

// "330 K, 56.85 C, 134.33 F": a temperature of the data range in every
// unit of the tools.
std::string inEveryUnit(float tk) {
  // Each converted value gets two decimals, trimmed, while the kelvin value goes through shortest,
  // so 330 K shows as "330" rather than "330.00".
  const auto in = [tk](TempUnit u, const char* label) {
    return std::string(trim(fixed(fromKelvin(u, tk), 12, 2))) + " " + label;
  };
  return shortest(tk) + " K, " + in(TempUnit::C, "C") + ", " + in(TempUnit::F, "F");
}

// The upper quadruple points of the component table that lie in the data
// range: "ethane 289.04 K, propane 278.61 K, ...".
std::string quadruplePointList() {
  std::string s;
  for (const SubstanceRow& row : kSubstances) {
    // Only substances with a stated upper quadruple point (hastmd) inside the data range are
    // listed, in table order.
    if (!row.hastmd || !inDataRange(row.tmd)) continue;
    std::string name(row.name);
    // tolower is given the byte as unsigned char, as it requires for bytes above 127.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty()) s += ", ";
    s += name + " " + shortest(row.tmd) + " K";
  }
  return s;
}

// Initialised once at start-up, so the component list in it is fixed for the life of the program.
const std::string kQuadruplePointText =
    "the pure former is liquid here, at or above its upper quadruple point, where its hydrate curve meets "
    "its vapour-pressure curve (at every pressure above the component table's temperature: " +
    quadruplePointList() +
    "): the hydrate is in equilibrium with the liquid former at steeply rising pressure, and where the "
    "model finds no such equilibrium there is no hydrate pressure";

const std::string kAboveDataRangeText =
    "operating temperature above the data range (" + inEveryUnit(kTdataMax) +
    "): no hydrate pressure is computed there. No natural-gas hydrate is stable above " +
    shortest(kTdataMax) +
    " K at pipeline pressures, and the hydrate pressure rises with temperature: the point lies outside the "
    "hydrate region when its pressure is below the hydrate pressure at " +
    shortest(kTdataMax) + " K or, where that search does not converge, at most " +
    shortest(kMeasuredPmaxMpa) + " MPa (the measured range); otherwise it has no verdict";

// "methanol 50 wt%, MEG 70 wt%, ethanol 60 wt%": the limits of the agents.
std::string agentLimits() {
  // Follows the order of kAgentNames, and asks agentMaxPct, so MEG and ethanol show their models'
  // wmax rounded to tenths.
  std::string s;
  for (const Named<Agent>& a : kAgentNames) {
    if (!s.empty()) s += ", ";
    s += std::string(a.text) + " " + shortest(agentMaxPct(a.value)) + " wt%";
  }
  return s;
}

const std::string kWaterActivityOnlyText =
    "MEG or ethanol in the free water: no measured hydrate points with glycols or ethanol lie behind the "
    "model (data/hydrate_measurements.csv holds none), so the validation of this result rests on the water "
    "activity of the solution alone, fitted to its measured freezing points and vapour pressures "
    "(docs/inhibitors.md)";

// "1e9" for a power of ten.
std::string powerOfTen(float v) {
  // The exponent is log10 rounded to the nearest integer, so 3e9 also prints as "1e9".
  return "1e" + std::to_string(std::lround(std::log10(v)));
}

const std::string kSolubilityLabel = "salt above its solubility at " + shortest(kSaltSolubilityC) + " C";
const std::string kSolubilityText = "more salt than water dissolves at " + shortest(kSaltSolubilityC) +
                                    " C: the brine model is used beyond saturation";

const std::string kLangmuirCappedText = "a Langmuir constant was capped (integral of " +
                                        powerOfTen(kSimpOverflow) + " or more replaced by " +
                                        shortest(kSimpHuge) +
                                        "): the hydrate pressure jumps with it, and rich gases zigzag "
                                        "between structures at low temperature";

const std::string kAboveMeasuredPressureText = "pressure above the measured range (" +
                                               shortest(kMeasuredPmaxMpa) +
                                               " MPa, the highest point of data/hydrate_measurements.csv)";

// The evaluation count shown is one more than kSecantMaxIter.
const std::string kSearchLimitText =
    "a search stopped at its limit: the hydrate pressure search of a structure at " +
    std::to_string(kSecantMaxIter + 1) +
    " evaluations, the formation temperature at the end of the data range or at its evaluation cap, or the "
    "dose of an inhibitor at the limit of its model (" +
    agentLimits() + ")";

const std::string kBelowDataRangeText =
    "operating temperature below the data range (" + inEveryUnit(kTdataMin) +
    "): no hydrate pressure is computed there; the point is at risk when the formation temperature at its "
    "pressure lies in the data range or above it, and has no verdict otherwise";

}  // namespace

// Each row holds the bit, the mark shown to users, the code, a short label and the long text.
// noteCodes and noteMarks walk this array, so row order is the order in which codes and marks
// appear; marks run 2 to 11 and are not the bit values.
const NoteInfo kNoteInfo[kNoteCount] = {
    {kNoteSaltRaisesMethanol, 2, "salt_raises_methanol", "salt raises the methanol needed",
     "methanol with salt: here the salt lowers the hydrate pressure, so that adding it raises the "
     "methanol needed: it keeps the water liquid where without it the water would be ice, and just above "
     "the depressed ice point the liquid-water branch lies below the ice branch"},
    {kNoteSaltAboveSolubility, 3, "salt_above_solubility", kSolubilityLabel, kSolubilityText},
    {kNoteLangmuirCapped, 4, "langmuir_capped", "Langmuir constant capped", kLangmuirCappedText},
    {kNoteAboveMeasuredPressure, 5, "pressure_above_data", "pressure above the measured range",
     kAboveMeasuredPressureText},
    {kNoteSearchLimit, 6, "search_limit", "search stopped at its limit", kSearchLimitText},
    {kNoteAboveQuadruplePoint, 7, "above_quadruple_point", "pure former liquid above its quadruple point",
     kQuadruplePointText},
    {kNoteAboveDataRange, 8, "above_data_range", "temperature above the data range", kAboveDataRangeText},
    {kNoteBelowDataRange, 9, "below_data_range", "temperature below the data range", kBelowDataRangeText},
    {kNoteSplitMissed, 10, "split_missed", "fluid split missed by the flash",
     "the fluid splits into vapour and hydrocarbon liquid here (by the tangent-plane stability test), but "
     "the "
     "flash of the pressure search stopped at two equal phases, its trivial solution: the hydrate pressure "
     "is "
     "computed with the fugacities of the fluid taken as one phase, and the phases shown are those of the "
     "split "
     "found afterwards"},
    {kNoteWaterActivityOnly, 11, "water_activity_only", "MEG or ethanol: validated on water activity only",
     kWaterActivityOnlyText},
};

// Bits without a row are dropped, and an empty set gives an empty string.
std::string noteCodes(Notes n) {
  std::string s;
  for (const NoteInfo& i : kNoteInfo) {
    if ((n & i.bit) == 0) continue;
    if (!s.empty()) s += ' ';
    s += i.code;
  }
  return s;
}

// The same walk joined by commas; e.g. the Langmuir cap and search-limit bits give "4,6".
std::string noteMarks(Notes n) {
  std::string s;
  for (const NoteInfo& i : kNoteInfo) {
    if ((n & i.bit) == 0) continue;
    if (!s.empty()) s += ',';
    s += std::to_string(i.mark);
  }
  return s;
}

// Divides the MPa limit by kMpaPerAtm on every call.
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
  // Ids outside 1..kMaxSalt give 0, which saltAboveSolubility skips; other ids index the table at
  // id - 1.
  if (id < 1 || id > kMaxSalt) return 0.0f;
  return kSolubilityPct[id - 1];
}

// The salts share the water: each adds r times its weight fraction over its own saturation rsat,
// and a total above 1 is beyond saturation. Example: 20 wt% of salt 1 alone gives r = 25, rsat
// about 35.96, share about 0.70, not above; 30 wt% gives r about 42.86 and share about 1.19,
// above. NaN fails the first test.
bool saltAboveSolubility(const InhibitorInput& inh) {
  if (!inh.salt || !(inh.saltWtPercent > 0.0f)) return false;
  // Returned early because r divides by 100 minus the percent, which is zero or negative from here
  // on.
  if (inh.saltWtPercent >= 100.0f) return true;
  // Grams of salt per 100 g of water in the brine, shared by weight.
  const double r =
      100.0 * static_cast<double>(inh.saltWtPercent) / (100.0 - static_cast<double>(inh.saltWtPercent));
  double share = 0.0;
  for (int k = 1; k <= inh.saltCount; ++k) {
    const double w = static_cast<double>(saltSolubilityPct(inh.saltIds(k)));
    // A zero solubility would make rsat 0 and divide by it, so such a salt adds nothing.
    if (!(w > 0.0)) continue;
    const double rsat = 100.0 * w / (100.0 - w);
    share += r * static_cast<double>(inh.saltWeightFractions(k)) / rsat;
  }
  return share > 1.0;
}

namespace {

// The note of every result with MEG or ethanol.
Notes agentNotes(Agent a, bool present) {
  // present comes from the caller: a positive amount in inhibitorNotes, any dose other than
  // noneNeeded in doseNotes.
  return present && a != Agent::methanol ? kNoteWaterActivityOnly : 0u;
}

}  // namespace

Notes inhibitorNotes(const InhibitorInput& inh) {
  Notes n = agentNotes(inh.agent, inh.organic && inh.organicWtPercent > 0.0f);
  if (saltAboveSolubility(inh)) n |= kNoteSaltAboveSolubility;
  return n;
}

// The pressure and split-missed notes are raised only for a converged point; capped Langmuir
// constants and a search at its limit are noted in any case.
Notes pointNotes(const Point& p) {
  Notes n = 0;
  if (p.ncapped > 0) n |= kNoteLangmuirCapped;
  if (p.converged) n |= pressureNotes(p.pressureAtm);
  if (p.atLimit) n |= kNoteSearchLimit;
  if (p.converged && p.splitMissed) n |= kNoteSplitMissed;
  return n;
}

Notes pressureNotes(float patm) {
  return patm > measuredPmaxAtm() ? kNoteAboveMeasuredPressure : 0u;
}

// A formation temperature pinned at either end of the range or stopped by its search counts as a
// search limit, on top of its point's own notes.
Notes formationNotes(const Formation& f) {
  Notes n = pointNotes(f.point);
  if (f.status == FormationStatus::belowRange || f.status == FormationStatus::aboveRange ||
      f.status == FormationStatus::searchLimit) {
    n |= kNoteSearchLimit;
  }
  return n;
}

// Needs methanol and salt both with positive amounts and a converged point. The hydrate point is
// then computed again at the same temperature without salt, and the note is raised when the salt
// gives the lower pressure.
Notes saltMethanolNotes(Model& m, const Point& p) {
  const bool both = m.inh.organic && m.inh.agent == Agent::methanol && m.inh.organicWtPercent > 0.0f &&
                    m.inh.salt && m.inh.saltWtPercent > 0.0f;
  if (!both || !p.converged) return 0;
  const Point plain = hydratePointWithoutSalt(m, p.temperatureK);
  return plain.converged && p.pressureAtm < plain.pressureAtm ? kNoteSaltRaisesMethanol : 0u;
}

Notes quadrupleNotes(Model& m, const Point& p) {
  return pastQuadruplePoint(m, p) ? kNoteAboveQuadruplePoint : 0u;
}

// Example: 350 K is above, 120 K below; NaN fails both comparisons and gives no note.
Notes rangeNotes(float tk) {
  return tk > kTdataMax ? kNoteAboveDataRange : tk < kTdataMin ? kNoteBelowDataRange : 0u;
}

Notes resultNotes(Model& m, const Point& p) {
  return inhibitorNotes(m.inh) | pointNotes(p) | saltMethanolNotes(m, p) | quadrupleNotes(m, p);
}

// Outside the data range only the general and range notes are returned. Inside it, notEnough
// counts as a search limit, and with methanol and salt the dose is searched again without salt and
// the two compared by doseRank; a negative rank on either side skips the comparison.
Notes doseNotes(Model& m, const Dose& d, float tempk, float patm) {
  Notes n = inhibitorNotes(m.inh) | pointNotes(d.point) | rangeNotes(tempk) | quadrupleNotes(m, d.point);
  if (!inDataRange(tempk)) return n;
  if (d.status == DoseStatus::notEnough) n |= kNoteSearchLimit;
  const Agent a = m.inh.agent;
  n |= agentNotes(a, d.status != DoseStatus::noneNeeded);
  if (a == Agent::methanol && m.inh.salt && m.inh.saltWtPercent > 0.0f) {
    const Dose plain = doseWithoutSalt(m, tempk, patm);
    const int with = doseRank(a, d);
    const int without = doseRank(a, plain);
    if (with >= 0 && without >= 0 && with > without) n |= kNoteSaltRaisesMethanol;
  }
  return n;
}

// The salt-methanol comparison runs only when a formation point was found.
Notes formationResultNotes(Model& m, const Formation& f, float patm) {
  Notes n = inhibitorNotes(m.inh) | formationNotes(f) | pressureNotes(patm) | quadrupleNotes(m, f.point);
  if (f.status == FormationStatus::found) n |= saltMethanolNotes(m, f.point);
  return n;
}

// The range note reads atTemperature.temperatureK, which operatingMargin sets to tempk outside the
// data range.
Notes marginNotes(Model& m, const Margin& mg, float patm) {
  return inhibitorNotes(m.inh) | pointNotes(mg.atTemperature) | formationNotes(mg.formation) |
         pressureNotes(patm) | saltMethanolNotes(m, mg.atTemperature) | quadrupleNotes(m, mg.atTemperature) |
         rangeNotes(mg.atTemperature.temperatureK);
}

// Adds the note of the operating pressure to doseNotes, which tests only the pressure of the dose
// point.
Notes doseResultNotes(Model& m, const Dose& d, float tempk, float patm) {
  return doseNotes(m, d, tempk, patm) | pressureNotes(patm);
}

}  // namespace meldon
