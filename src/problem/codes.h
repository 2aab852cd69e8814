// The enumerations a user sees, one table each: the enumerator, its code
// and its text. The code is the one machine word every output writes for
// the value: the JSON documents and the CSV files of meldon-batch, the
// names of the Python module's enums and the C++ library's to_string. The
// text is what a reader sees in the tables, charts and sentences of the
// tools. The notes (problem/notes.h) have their table of the same kind.
//
// A code is lower case with underscores, so that it is an identifier in
// every language that reads it; the structure and the phase condition are
// coded by their usual symbols ("II", "Lw-H-V"), which are also their texts.
// docs/names.md lists every code with its spelling in each interface.
#pragma once

#include <cstddef>
#include <string_view>

namespace meldon {

// One row of a table.
template <typename E>
struct Named {
  E value;
  std::string_view code;
  std::string_view text;
};

// The row of v in a table; the first row when v has none.
template <typename E, std::size_t N>
constexpr const Named<E>& rowOf(const Named<E> (&table)[N], E v) {
  for (const Named<E>& row : table) {
    if (row.value == v) return row;
  }
  return table[0];
}

// ---------------------------------------------------------------------------
// The outcome of a formation-temperature search.

enum class FormationStatus {
  found,          // the formation temperature lies in the data range
  belowRange,     // hydrates form at the pressure only below the data range
  aboveRange,     // the hydrate pressure at the top of the data range is still below the pressure
  noConvergence,  // the hydrate pressure search failed where the answer lies
  searchLimit     // the search stopped at its cap of evaluations
};
inline constexpr Named<FormationStatus> kFormationStatusNames[] = {
    {FormationStatus::found, "found", "found"},
    {FormationStatus::belowRange, "below_range", "below range"},
    {FormationStatus::aboveRange, "above_range", "above range"},
    {FormationStatus::noConvergence, "no_convergence", "no convergence"},
    {FormationStatus::searchLimit, "search_limit", "search limit"},
};

// ---------------------------------------------------------------------------
// The outcome of a methanol-dose search.

enum class DoseStatus {
  noneNeeded,      // without methanol the point lies outside the hydrate region
  found,           // the least dose on the 0.1 wt% grid
  notEnough,       // even the model's limit leaves the point inside the region
  noConvergence,   // the hydrate pressure search failed at a dose
  beyondDataRange  // the operating temperature lies outside the data range, no answer follows
};
inline constexpr Named<DoseStatus> kDoseStatusNames[] = {
    {DoseStatus::noneNeeded, "none_needed", "none needed"},
    {DoseStatus::found, "found", "found"},
    {DoseStatus::notEnough, "not_enough", "not enough"},
    {DoseStatus::noConvergence, "no_convergence", "no convergence"},
    {DoseStatus::beyondDataRange, "beyond_data_range", "beyond data range"},
};

// ---------------------------------------------------------------------------
// The verdict on an operating point.

enum class Verdict {
  hydrateRisk,           // at or below the formation temperature: hydrates can form
  outsideHydrateRegion,  // above it
  noConvergence,         // neither the formation temperature nor the hydrate pressure is known
  beyondDataRange        // the temperature lies outside the data range and the data decide nothing
};
inline constexpr Named<Verdict> kVerdictNames[] = {
    {Verdict::hydrateRisk, "hydrate_risk", "HYDRATE RISK"},
    {Verdict::outsideHydrateRegion, "outside_hydrate_region", "OUTSIDE HYDRATE REGION"},
    {Verdict::noConvergence, "no_convergence", "NO CONVERGENCE"},
    {Verdict::beyondDataRange, "beyond_data_range", "BEYOND DATA RANGE"},
};

// ---------------------------------------------------------------------------
// The hydrate structure reported. Its values are the calculation's structure
// numbers (st.pred.istruc); none: no structure (a point not computed).

enum class Structure { none = 0, I = 1, II = 2 };
inline constexpr Named<Structure> kStructureNames[] = {
    {Structure::none, "", ""},
    {Structure::I, "I", "I"},
    {Structure::II, "II", "II"},
};
// The structure of the calculation's structure number (1 or 2; none else).
constexpr Structure structureOf(int istruc) {
  return istruc == 1 ? Structure::I : istruc == 2 ? Structure::II : Structure::none;
}
// The calculation's structure number of s (0 for none).
constexpr int structureNumber(Structure s) {
  return static_cast<int>(s);
}

// ---------------------------------------------------------------------------
// The organic inhibitor of the free water: one at a time, beside any salt.

enum class Agent { methanol, meg, ethanol };
inline constexpr Named<Agent> kAgentNames[] = {
    {Agent::methanol, "methanol", "methanol"},
    {Agent::meg, "meg", "MEG"},
    {Agent::ethanol, "ethanol", "ethanol"},
};

// ---------------------------------------------------------------------------
// The inhibitors in the free water.

enum class InhibitorKind { none, methanol, salt, methanolAndSalt, meg, megAndSalt, ethanol, ethanolAndSalt };
inline constexpr Named<InhibitorKind> kInhibitorKindNames[] = {
    {InhibitorKind::none, "none", "none"},
    {InhibitorKind::methanol, "methanol", "methanol"},
    {InhibitorKind::salt, "salt", "salt"},
    {InhibitorKind::methanolAndSalt, "methanol_and_salt", "methanol and salt"},
    {InhibitorKind::meg, "meg", "MEG"},
    {InhibitorKind::megAndSalt, "meg_and_salt", "MEG and salt"},
    {InhibitorKind::ethanol, "ethanol", "ethanol"},
    {InhibitorKind::ethanolAndSalt, "ethanol_and_salt", "ethanol and salt"},
};
// The kind of the inhibitors methanol and salt, each present or not.
constexpr InhibitorKind inhibitorKind(bool methanol, bool salt) {
  return methanol ? (salt ? InhibitorKind::methanolAndSalt : InhibitorKind::methanol)
                  : (salt ? InhibitorKind::salt : InhibitorKind::none);
}
// The kind of the organic agent a and salt, each present or not.
constexpr InhibitorKind inhibitorKind(Agent a, bool organic, bool salt) {
  if (!organic || a == Agent::methanol) return inhibitorKind(organic, salt);
  if (a == Agent::meg) return salt ? InhibitorKind::megAndSalt : InhibitorKind::meg;
  return salt ? InhibitorKind::ethanolAndSalt : InhibitorKind::ethanol;
}
constexpr bool hasMethanol(InhibitorKind k) {
  return k == InhibitorKind::methanol || k == InhibitorKind::methanolAndSalt;
}
constexpr bool hasSalt(InhibitorKind k) {
  return k == InhibitorKind::salt || k == InhibitorKind::methanolAndSalt || k == InhibitorKind::megAndSalt ||
         k == InhibitorKind::ethanolAndSalt;
}
// Whether k holds an organic agent (methanol, MEG or ethanol), and which
// (methanol for a kind without one).
constexpr bool hasOrganic(InhibitorKind k) {
  return k != InhibitorKind::none && k != InhibitorKind::salt;
}
constexpr Agent agentOf(InhibitorKind k) {
  return k == InhibitorKind::meg || k == InhibitorKind::megAndSalt           ? Agent::meg
         : k == InhibitorKind::ethanol || k == InhibitorKind::ethanolAndSalt ? Agent::ethanol
                                                                             : Agent::methanol;
}

// ---------------------------------------------------------------------------
// The phase condition at a hydrate equilibrium: the phases that coexist with
// the hydrate (H): ice (I), liquid water (Lw), vapour (V), hydrocarbon liquid
// (Lhc). problem/phase.h names it from the fluid phases and the ice point.

enum class PhaseCondition { LwHLhc, ILwHLhc, IHLhc, LwHV, ILwHV, IHV, LwHVLhc, ILwHVLhc, IHVLhc };
inline constexpr Named<PhaseCondition> kPhaseConditionNames[] = {
    {PhaseCondition::LwHLhc, "Lw-H-Lhc", "Lw-H-Lhc"},
    {PhaseCondition::ILwHLhc, "I-Lw-H-Lhc", "I-Lw-H-Lhc"},
    {PhaseCondition::IHLhc, "I-H-Lhc", "I-H-Lhc"},
    {PhaseCondition::LwHV, "Lw-H-V", "Lw-H-V"},
    {PhaseCondition::ILwHV, "I-Lw-H-V", "I-Lw-H-V"},
    {PhaseCondition::IHV, "I-H-V", "I-H-V"},
    {PhaseCondition::LwHVLhc, "Lw-H-V-Lhc", "Lw-H-V-Lhc"},
    {PhaseCondition::ILwHVLhc, "I-Lw-H-V-Lhc", "I-Lw-H-V-Lhc"},
    {PhaseCondition::IHVLhc, "I-H-V-Lhc", "I-H-V-Lhc"},
};

// ---------------------------------------------------------------------------
// The code and the text of a value.

constexpr std::string_view code(FormationStatus v) {
  return rowOf(kFormationStatusNames, v).code;
}
constexpr std::string_view text(FormationStatus v) {
  return rowOf(kFormationStatusNames, v).text;
}
constexpr std::string_view code(DoseStatus v) {
  return rowOf(kDoseStatusNames, v).code;
}
constexpr std::string_view text(DoseStatus v) {
  return rowOf(kDoseStatusNames, v).text;
}
constexpr std::string_view code(Verdict v) {
  return rowOf(kVerdictNames, v).code;
}
constexpr std::string_view text(Verdict v) {
  return rowOf(kVerdictNames, v).text;
}
constexpr std::string_view code(Structure v) {
  return rowOf(kStructureNames, v).code;
}
constexpr std::string_view text(Structure v) {
  return rowOf(kStructureNames, v).text;
}
constexpr std::string_view code(InhibitorKind v) {
  return rowOf(kInhibitorKindNames, v).code;
}
constexpr std::string_view text(InhibitorKind v) {
  return rowOf(kInhibitorKindNames, v).text;
}
constexpr std::string_view code(Agent v) {
  return rowOf(kAgentNames, v).code;
}
constexpr std::string_view text(Agent v) {
  return rowOf(kAgentNames, v).text;
}
constexpr std::string_view code(PhaseCondition v) {
  return rowOf(kPhaseConditionNames, v).code;
}
constexpr std::string_view text(PhaseCondition v) {
  return rowOf(kPhaseConditionNames, v).text;
}

}  // namespace meldon
