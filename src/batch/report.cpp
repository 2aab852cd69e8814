/*
 * Builds the text shared by the batch reports: padding, pressure fields whose decimals depend on
 * the unit, the bound shown for a temperature beyond the data range, and descriptions of the feed,
 * the salt and the inhibitor. Each description builds on the one below it: curveLabel calls
 * describeInhibitor, which calls describeSalt for the salt part. noteLines and notesOf turn the
 * note bits of rows into the lines printed under a table.
 */
#include "batch/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/screen.h"
#include "problem/limits.h"
#include "problem/text.h"

namespace meldon::batch {

std::string ljust(const std::string& s, int w) {
  // A string that is already w characters or wider comes back unchanged, never cut.
  return static_cast<int>(s.size()) >= w ? s : s + blanks(w - static_cast<int>(s.size()));
}

int presDecimals(PresUnit u) {
  // kPa, psia and psig get 3 decimals, bar, atm and barg get 4, and MPa gets 5.
  switch (u) {
    case PresUnit::kPa:
    case PresUnit::psia:
    case PresUnit::psig:
      return 3;
    case PresUnit::bar:
    case PresUnit::atm:
    case PresUnit::barg:
      return 4;
    case PresUnit::MPa:
      return 5;
  }
  // Reached only by a value outside the listed enumerators.
  return 3;
}

std::string presCell(const UserUnits& u, float p, int w) {
  return fixedOrExponent(p, w, presDecimals(u.p));
}

std::string beyondRangeText(const UserUnits& u, bool below, float minus) {
  // The bound is the data range's end in K, converted to the user's scale, then reduced by minus.
  // With minus 0 and below true, the text is "<" followed by the low bound to two decimals, with
  // the padding from fixed trimmed off.
  const float bound = fromKelvin(u.t, below ? kTdataMin : kTdataMax);
  return (below ? "<" : ">") + std::string(trim(fixed(bound - minus, 15, 2)));
}

std::string presField(const UserUnits& u, float patm, int w) {
  return presCell(u, fromAtm(u.p, patm), w);
}

Column pressureColumn(const UserUnits& u, std::string name, int width) {
  Column c = numberColumn(std::move(name), width, presDecimals(u.p));
  c.exponent = true;
  return c;
}

std::string describeFeed(const State& st) {
  std::string s;
  // Components are numbered from 1 to ncomp. Each mole fraction is written with four decimals, and
  // blanks are trimmed from both the name and the number.
  for (int i = 1; i <= st.feed.ncomp; ++i) {
    if (i > 1) s += ", ";
    const std::string z = fixed(st.feed.zfeed(i), 10, 4);
    s += std::string(trim(st.feed.cname(i).view())) + " " + std::string(trim(z));
  }
  return s;
}

std::string describeSalt(const InhibitorInput& inh) {
  // With at most one salt, only the first salt's name is given, without a fraction.
  if (inh.saltCount <= 1) return std::string(saltName(inh.saltIds(1)));
  std::string s = "mixture ";
  for (int k = 1; k <= inh.saltCount; ++k) {
    if (k > 1) s += ", ";
    const std::string x = fixed(inh.saltMoleFractions(k), 10, 4);
    s += std::string(saltName(inh.saltIds(k))) + " " + std::string(trim(x));
  }
  return s + " mole fractions";
}

std::string describeInhibitor(const InhibitorInput& inh) {
  std::string s;
  if (inh.organic) s = shortest(inh.organicWtPercent) + " wt% " + std::string(text(inh.agent));
  if (inh.salt) {
    if (!s.empty()) s += " and ";
    s += shortest(inh.saltWtPercent) + " wt% salt (" + describeSalt(inh) + ")";
  }
  // When neither organic nor salt is set, s stays empty and the text is "none".
  return s.empty() ? "none" : s;
}

std::string curveLabel(const InhibitorInput& inh) {
  return inhibitorFree(inh) ? "without inhibitor" : "with " + describeInhibitor(inh);
}

std::string noteLines(Notes n) {
  std::string s;
  // Lines come out in kNoteInfo's order, one for each bit set in n; a mask of 0 gives an empty
  // string.
  for (const NoteInfo& i : kNoteInfo) {
    if ((n & i.bit) != 0) s += "Note " + std::to_string(i.mark) + ": " + std::string(i.text) + "\n";
  }
  return s;
}

Notes notesOf(const std::vector<CurveRow>& rows) {
  Notes n = 0;
  for (const CurveRow& r : rows) n |= r.notes;
  return n;
}

}  // namespace meldon::batch
