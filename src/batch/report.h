// The human reports of the batch tool: descriptions of the feed and the
// inhibitor, the pressure fields of the tables and the notes under them.
// Numbers are given in the user's units; every column name carries its unit
// (T_C, P_bar ...).
#pragma once

#include <string>
#include <vector>

#include "batch/output.h"
#include "data/constants.h"
#include "problem/inhibitor.h"
#include "problem/notes.h"
#include "problem/study.h"
#include "problem/units.h"

namespace meldon::batch {

// One temperature of a curve: the user's value and the result there.
struct CurveRow {
  float tuser = 0.0f;
  Point p;
  Notes notes = 0;  // weak spots of the model behind this row
};

// One line per note of n, in mark order: "Note 4: a Langmuir constant ...".
std::string noteLines(Notes n);
// Every note of a set of rows.
Notes notesOf(const std::vector<CurveRow>& rows);

// s padded with blanks on the right to w characters.
std::string ljust(const std::string& s, int w);
// Decimals shown for a pressure in unit u in the tables (about 0.001 kPa).
int presDecimals(PresUnit u);
// A pressure in the user's unit in a field w wide, with presDecimals
// decimals; one too large for the field (3.4e38 bar) in exponent form
// (fixedOrExponent), never as asterisks.
std::string presCell(const UserUnits& u, float p, int w);
// presCell of a pressure in atm.
std::string presField(const UserUnits& u, float patm, int w);
// Where a formation temperature lies beyond the data range (below: under
// its low end, else above its high end), the text a table shows for it:
// the bound, "<-133.15" or ">56.85" in the user's scale, less minus (the
// operating temperature, for a subcooling).
std::string beyondRangeText(const UserUnits& u, bool below, float minus = 0.0f);
// A column of pressures in unit u as presCell writes them, headed by its
// name.
Column pressureColumn(const UserUnits& u, std::string name, int width);

// "Methane 0.9000, Ethane 0.0700" with the component table's spelling.
std::string describeFeed(const State& st);
// "none", "20 wt% methanol", "5 wt% salt (NaCl)", "10 wt% methanol and 5 wt%
// salt (mixture NaCl 0.7000, CaCl2 0.3000 mole fractions)".
std::string describeInhibitor(const InhibitorInput& inh);
// A curve's inhibitor in a legend: "without inhibitor", "with 20 wt% methanol".
std::string curveLabel(const InhibitorInput& inh);
std::string describeSalt(const InhibitorInput& inh);

}  // namespace meldon::batch
