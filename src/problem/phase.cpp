#include "problem/phase.h"

#include <algorithm>

namespace meldon {
namespace {

// Rows: iphase 0 (Lhc), 1 (V), 2 (V and Lhc); columns: above, at and below
// the ice point.
constexpr std::string_view kLabels[3][3] = {
    {"Lw-H-Lhc", "I-Lw-H-Lhc", "I-H-Lhc"},
    {"Lw-H-V", "I-Lw-H-V", "I-H-V"},
    {"Lw-H-V-Lhc", "I-Lw-H-V-Lhc", "I-H-V-Lhc"},
};

}  // namespace

int shownPhase(const State& st) {
  if (st.feed.ncomp == 1 && (st.feed.icode(1) == 1 || st.feed.icode(1) == 15)) return 1;
  return st.phase.iphase;
}

std::string_view phaseLabel(int iphase, float t, float tice) {
  const int row = iphase < 0 || iphase > 2 ? 2 : iphase;
  // Only exact equality counts as the ice point itself.
  const int col = t > tice ? 0 : (t == tice ? 1 : 2);
  return kLabels[row][col];
}

std::string phaseTitle(int iphase, float t, float tice) {
  static constexpr std::string_view kCount[] = {"THREE", "FOUR", "FIVE"};
  const std::string_view label = phaseLabel(iphase, t, tice);
  const auto phases = std::count(label.begin(), label.end(), '-') + 1;
  return std::string(kCount[phases - 3]) + "-PHASE (" + std::string(label) + ") EQUILIBRIUM CONDITION";
}

}  // namespace meldon
