// Where a result comes from a weak spot of the model. The calculation has
// known limits; a front end reports these notes next to the number rather
// than print it as if it were sound. Each note has a fixed code (for the CSV
// files), a number (for the marks of the tables) and a sentence.
#pragma once

#include <string>
#include <string_view>

#include "problem/inhibitor.h"
#include "problem/margin.h"
#include "problem/study.h"

namespace meldon {

// One bit per note; a result carries the set of its notes. A note's mark is
// its bit's position plus one, so that a mark keeps its meaning: bit 0
// (mark 1) was the methanol-below-2wt note, which the methanol model no
// longer needs.
enum Note : unsigned {
  kNoteSaltRaisesMethanol = 1u << 1,     // salt raises the methanol needed
  kNoteSaltAboveSolubility = 1u << 2,    // more salt than water dissolves at 25 C
  kNoteLangmuirCapped = 1u << 3,         // a Langmuir constant was capped
  kNoteAboveMeasuredPressure = 1u << 4,  // pressure above the measured range
  kNoteSearchLimit = 1u << 5,            // a search stopped at its limit
  kNoteAboveQuadruplePoint = 1u << 6,    // a pure former liquid, above its upper quadruple point
  kNoteAboveDataRange = 1u << 7,         // an operating temperature above the data range
  kNoteBelowDataRange = 1u << 8,         // an operating temperature below the data range
  kNoteSplitMissed = 1u << 9,            // the flash took a fluid that splits as one phase
  kNoteWaterActivityOnly = 1u << 10,     // MEG or ethanol: validated on the water activity alone
};
using Notes = unsigned;
inline constexpr int kNoteCount = 10;

struct NoteInfo {
  Note bit;
  int mark;                // 2..kNoteCount + 1, shown in the tables
  std::string_view code;   // shown in the CSV files
  std::string_view label;  // a few words, for a legend
  std::string_view text;   // one sentence
};
// The notes in the order of their marks.
extern const NoteInfo kNoteInfo[kNoteCount];

// The codes of a set of notes, in mark order, separated by blanks; "" for none.
std::string noteCodes(Notes n);
// The marks of a set of notes, "1,4"; "" for none.
std::string noteMarks(Notes n);

// Highest pressure of the measured three-phase points behind the model's
// validation (data/hydrate_measurements.csv: methane Lw-H-V at 302.1 K,
// 74.291 MPa), MPa; measuredPmaxAtm in atm. Above it no measurement checks
// the prediction.
inline constexpr float kMeasuredPmaxMpa = 74.291f;
float measuredPmaxAtm();

// Temperature of the salt solubilities below, C.
inline constexpr float kSaltSolubilityC = 25.0f;
// Solubility of salt id 1..8 in water at 25 C, wt% of the saturated
// solution; 0 for another id.
float saltSolubilityPct(int id);
// Whether the salt (or salt mixture) of inh exceeds what water dissolves at
// 25 C. A mixture is taken as saturated when the shares of the water's
// capacity that its salts take add up to more than one:
// sum_i r_i / rsat_i > 1, with r_i the grams of salt i per 100 g of water
// and rsat_i that of its saturated solution.
bool saltAboveSolubility(const InhibitorInput& inh);

// The notes that belong to single points of a curve rather than to the
// whole problem.
inline constexpr Notes kPointNotes = kNoteSaltRaisesMethanol | kNoteLangmuirCapped |
                                     kNoteAboveMeasuredPressure | kNoteSearchLimit |
                                     kNoteAboveQuadruplePoint | kNoteAboveDataRange | kNoteBelowDataRange;

// Notes that hold for every result of a problem: salt above its solubility,
// MEG or ethanol in the water (no measured hydrate point behind them).
Notes inhibitorNotes(const InhibitorInput& inh);
// Notes of one hydrate point: a capped Langmuir constant in the reported
// structure, a hydrate pressure above the measured range, the pressure
// search of a structure stopped at its evaluation limit, a fluid that
// splits taken as one phase by the flash.
Notes pointNotes(const Point& p);
// A pressure (atm) above the measured range.
Notes pressureNotes(float patm);
// A hydrate point of a one-component feed at or above the upper quadruple
// point of its former (pastQuadruplePoint; one more evaluation for a failed
// point below the table's temperature).
Notes quadrupleNotes(Model& m, const Point& p);
// An operating temperature tk (K) above or below the data range.
Notes rangeNotes(float tk);
// Notes of a formation temperature: those of the point reported, and a
// search that ended at the end of the data range or at its evaluation cap.
Notes formationNotes(const Formation& f);
// With methanol and salt together: whether the salt lowers the hydrate
// pressure of a converged point p of model m (one more evaluation, without
// the salt), so that adding salt raises the methanol needed. The two
// inhibitors add their ln a_w, so this happens only where the salt keeps
// the water liquid at a temperature at which it would freeze without it:
// just above the depressed ice point the liquid-water branch lies below the
// ice branch, which knows nothing of the inhibitors.
Notes saltMethanolNotes(Model& m, const Point& p);
// Every note of a point of model m: the problem's, the point's, the
// methanol-with-salt check and the quadruple point of a pure former.
Notes resultNotes(Model& m, const Point& p);
// Notes of a dose d of the model's agent at tempk (K) and patm (atm) for
// model m: a dose at the limit of the search (the agent's model's limit),
// and, with salt, a methanol dose higher than without the salt (one more
// dose search); a dose of MEG or ethanol other than none; an operating
// temperature beyond the data range, a pure former past its quadruple point.
Notes doseNotes(Model& m, const Dose& d, float tempk, float patm);

// Every note of each kind of answer, as every front end reports it:
// a formation temperature at patm (atm) ...
Notes formationResultNotes(Model& m, const Formation& f, float patm);
// ... the margin of an operating point at patm (with the notes of its
// temperature beyond the data range) ...
Notes marginNotes(Model& m, const Margin& mg, float patm);
// ... and the least dose of the model's agent at tempk (K) and patm.
Notes doseResultNotes(Model& m, const Dose& d, float tempk, float patm);

}  // namespace meldon
