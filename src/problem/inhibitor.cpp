/*
 * Turns a front end's description of inhibitors into checked amounts and brine constants in the
 * program state. Salt mixtures arrive as text or as SaltAmount values; both go through saltOf and
 * addSalt into an InhibitorInput and end with summable. readySaltMixture then normalises the given
 * basis and derives the other. checkInhibitor tests amounts and salt ids, and loadInhibitor copies
 * the mixture into st.inh, runs saltld, then sets wmeoh or iorg and worg, and wsalt.
 * inhibitorFamily derives the inputs of a family of curves from one base.
 */
#include "problem/inhibitor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "aqueous/organic.h"
#include "aqueous/water.h"
#include "data/loaders.h"
#include "data/screen.h"
#include "data/tables.h"
#include "problem/limits.h"
#include "problem/text.h"

namespace meldon {
namespace {

// A brine must hold some water: salt below this weight percent.
constexpr float kSaltMaxPct = 100.0f;

}  // namespace

// Both sides are trimmed and lower-cased before comparing, so " NaCl " and "nacl" match the same
// row. Ids are 1-based positions in kSalts, and 0 is left free to mean no match.
int saltId(std::string_view name) {
  const std::string key = lower(trim(name));
  for (int id = 1; id <= kNumSalts; ++id) {
    if (lower(trim(kSalts[id - 1].sname)) == key) return id;
  }
  return 0;
}

// Any int is accepted: ids outside 1..kNumSalts return "?" and never index kSalts.
std::string_view saltName(int id) {
  if (id < 1 || id > kNumSalts) return "?";
  return trim(kSalts[id - 1].sname);
}

// Only the upper end is clamped: 60 wt% gives 0.6, returned as kWmeohMax; any lower value is
// simply divided by 100.
float methanolFraction(float pct) {
  float w = pct / 100.0f;
  if (w > kWmeohMax) w = kWmeohMax;
  return w;
}

namespace {

// The water-activity model of MEG and ethanol.
Organic organicOf(Agent a) {
  // Every agent other than MEG maps to Ethanol, methanol included; each caller here tests for
  // methanol before calling it.
  return a == Agent::meg ? Organic::Meg : Organic::Ethanol;
}

}  // namespace

// The match against the codes of kAgentNames is exact after trimming and lower-casing. a is
// written only on success, and the empty Refusal is the success value that the if (Refusal r =
// ...) tests in this code rely on.
Refusal agentNamed(std::string_view name, Agent& a) {
  const std::string key = lower(trim(name));
  for (const Named<Agent>& row : kAgentNames) {
    if (key == row.code) {
      a = row.value;
      return {};
    }
  }
  return {"unknown inhibitor '" + std::string(trim(name)) + "' (methanol, meg or ethanol)"};
}

float agentMaxPct(Agent a) {
  if (a == Agent::methanol) return kMethanolMaxPct;
  // The limit in tenths of a wt%, as the dose grid takes it (100 times 0.6f
  // is not 60 in floats).
  return std::round(1000.0f * orgmodel(organicOf(a)).wmax) / 10.0f;
}

// Clamps to the model's own wmax rather than to agentMaxPct / 100; e.g. 80 wt% against a wmax of
// 0.6f returns 0.6f.
float agentFraction(Agent a, float pct) {
  if (a == Agent::methanol) return methanolFraction(pct);
  const float wmax = orgmodel(organicOf(a)).wmax;
  const float w = pct / 100.0f;
  return w > wmax ? wmax : w;
}

double saltFractionSum(const SaltVec& frac, int n) {
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) sum += static_cast<double>(frac(i));
  return sum;
}

// Each fraction is widened to double, divided by the caller's sum and rounded to float once; e.g.
// 0.3, 0.3, 0.3 with sum 0.9 become about 0.3333 each.
void normaliseSaltFractions(SaltVec& frac, int n, double sum) {
  for (int i = 1; i <= n; ++i) frac(i) = static_cast<float>(static_cast<double>(frac(i)) / sum);
}

// Weight to mole divides each fraction by its salt's molar mass smw, mole to weight multiplies,
// and a second pass divides by the float total so the result sums to one. Example: weight
// fractions 0.5 and 0.5 with molar masses 50 and 100 give 0.01 and 0.005, total 0.015, hence mole
// fractions 0.667 and 0.333.
void otherSaltBasis(const Vec<int, kMaxSalt>& isalt, int n, const SaltVec& frac, bool weightGiven,
                    SaltVec& other) {
  float total = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float smw = kSalts[isalt(i) - 1].smw;
    other(i) = weightGiven ? frac(i) / smw : frac(i) * smw;
    total += other(i);
  }
  for (int i = 1; i <= n; ++i) other(i) = other(i) / total;
}

Refusal saltOf(std::string_view name, int& id) {
  id = saltId(name);
  if (id == 0) return {"unknown salt '" + std::string(trim(name)) + "'"};
  return {};
}

Refusal addSalt(InhibitorInput& inh, int id, std::string_view name, float x, bool weightBasis) {
  // !(x > 0) also refuses NaN, which fails every comparison; an infinity passes it and is caught
  // by isfinite next.
  if (!(x > 0.0f)) return {"the fraction of salt " + std::string(trim(name)) + " must be positive"};
  if (!std::isfinite(x)) {
    return {"the fraction of salt " + std::string(trim(name)) + " must be a finite number"};
  }
  // Duplicates are checked before the count, so a repeated salt is reported as listed twice even
  // when the list is full.
  for (int k = 1; k <= inh.saltCount; ++k) {
    if (inh.saltIds(k) == id) return {std::string(trim(name)) + " is listed twice"};
  }
  if (inh.saltCount == kMaxSalt) return {"more than 8 salts"};
  ++inh.saltCount;
  inh.saltIds(inh.saltCount) = id;
  (weightBasis ? inh.saltWeightFractions : inh.saltMoleFractions)(inh.saltCount) = x;
  return {};
}

namespace {

// The last check of a mixture: fractions whose sum a float holds, so that
// they can be divided by it (3e38 twice would sum to an infinity).
Refusal summable(const InhibitorInput& inh, bool weightBasis) {
  constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
  if (saltFractionSum(weightBasis ? inh.saltWeightFractions : inh.saltMoleFractions, inh.saltCount) >
      kLargest) {
    return {"the salt fractions sum to more than " + shortest(std::numeric_limits<float>::max()) +
            ", out of range"};
  }
  return {};
}

}  // namespace

// saltCount is reset first, so a refused list leaves the salts read before the fault. Name and
// fraction are trimmed apart, so "NaCl = 0.7" reads. A fraction beyond the float range gets
// numberFault's wording; anything else unreadable or not positive gets the generic message.
// addSalt then adds the finite, duplicate and count checks.
Refusal parseSaltList(std::string_view text, bool weightBasis, InhibitorInput& inh) {
  inh.saltCount = 0;
  for (std::string_view item : split(text, ',')) {
    item = trim(item);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) return {"'" + std::string(item) + "' is not of the form salt=fraction"};
    const std::string name(trim(item.substr(0, eq)));
    const std::string frac(trim(item.substr(eq + 1)));
    int id = 0;
    if (Refusal r = saltOf(name, id)) return r;
    float x = 0.0f;
    const NumberRead n = readReal(frac, x);
    if (n == NumberRead::outOfRange) return {numberFault(frac, n, "") + " (salt " + name + ")"};
    if (n != NumberRead::ok || x <= 0.0f)
      return {"'" + frac + "' is not a positive fraction (salt " + name + ")"};
    if (Refusal r = addSalt(inh, id, name, x, weightBasis)) return r;
  }
  return summable(inh, weightBasis);
}

// The same steps as parseSaltList on values; saltCount is reset before the emptiness test, so a
// refused list leaves an empty mixture.
Refusal saltsOfList(const std::vector<SaltAmount>& items, bool weightBasis, InhibitorInput& inh) {
  inh.saltCount = 0;
  if (items.empty()) return {"no salts given"};
  for (const SaltAmount& item : items) {
    int id = 0;
    if (Refusal r = saltOf(item.name, id)) return r;
    if (Refusal r = addSalt(inh, id, item.name, item.frac, weightBasis)) return r;
  }
  return summable(inh, weightBasis);
}

// Normalises whenever the double sum is not exactly 1.0, but reports it only at kFeedSumTolerance
// or more. Example: 0.3, 0.3 and 0.4 as floats sum in double to about 1.00000003, are divided
// through silently, and false is returned; 0.6 and 0.3 sum to 0.9, become 0.667 and 0.333, and
// true is returned.
bool readySaltMixture(InhibitorInput& inh, bool weightBasis, double& sum) {
  SaltVec& given = weightBasis ? inh.saltWeightFractions : inh.saltMoleFractions;
  sum = saltFractionSum(given, inh.saltCount);
  if (sum != 1.0) normaliseSaltFractions(given, inh.saltCount, sum);
  otherSaltBasis(inh.saltIds, inh.saltCount, given, weightBasis,
                 weightBasis ? inh.saltMoleFractions : inh.saltWeightFractions);
  return std::fabs(sum - 1.0) >= static_cast<double>(kFeedSumTolerance);
}

// The double sum is narrowed to float, formatted to four decimals in a field of 12 and trimmed of
// the padding.
std::string saltsNormalisedNote(double sum) {
  return "the salt fractions sum to " + std::string(trim(fixed(static_cast<float>(sum), 12, 4))) +
         "; they have been normalised";
}

// A flag on with a zero amount counts as free, as does an amount whose flag is off.
bool inhibitorFree(const InhibitorInput& inh) {
  return !(inh.organic && inh.organicWtPercent > 0.0f) && !(inh.salt && inh.saltWtPercent > 0.0f);
}

// Each amount overrides only the kind named by of; for an organic family agentOf(of) replaces
// base.agent even at 0 wt%. A non-positive amount clears the flag and zeroes the percent. Example:
// base with 10 wt% salt, of methanol, amounts 10 and 20: the salt keeps every member from being
// free, so a copy of base without methanol or salt is inserted first.
std::vector<InhibitorInput> inhibitorFamily(const InhibitorInput& base, InhibitorKind of,
                                            const std::vector<float>& amounts) {
  std::vector<InhibitorInput> family;
  bool free = false;
  for (const float a : amounts) {
    InhibitorInput inh = base;
    if (hasOrganic(of)) {
      inh.agent = agentOf(of);
      inh.organic = a > 0.0f;
      inh.organicWtPercent = inh.organic ? a : 0.0f;
    } else {
      inh.salt = a > 0.0f;
      inh.saltWtPercent = inh.salt ? a : 0.0f;
    }
    free = free || inhibitorFree(inh);
    family.push_back(inh);
  }
  if (!free) {
    InhibitorInput none = base;
    none.organic = false;
    none.organicWtPercent = 0.0f;
    none.salt = false;
    none.saltWtPercent = 0.0f;
    family.insert(family.begin(), none);
  }
  return family;
}

bool methanolAmountOk(float pct) {
  return pct >= 0.0f && pct <= kMethanolMaxPct;
}

// NaN fails both comparisons and is refused; MEG and ethanol use agentMaxPct, their limit rounded
// to tenths.
bool agentAmountOk(Agent a, float pct) {
  return a == Agent::methanol ? methanolAmountOk(pct) : pct >= 0.0f && pct <= agentMaxPct(a);
}

std::string agentLimitText(Agent a) {
  return "must lie between 0 and " + shortest(agentMaxPct(a)) + " wt%";
}

std::string agentRangeText(Agent a) {
  return "the " + std::string(text(a)) + " " + agentLimitText(a);
}

// The upper end is strict, unlike the agents' limits, and NaN is refused.
bool saltAmountOk(float pct) {
  return pct >= 0.0f && pct < kSaltMaxPct;
}

std::string methanolLimitText() {
  return agentLimitText(Agent::methanol);
}

std::string saltLimitText() {
  return "must lie between 0 and " + shortest(kSaltMaxPct) + " wt%";
}

// Amounts are checked only when their flag is on, so an unused amount may hold any value; the salt
// list is checked in every case, as loadInhibitor copies it whether or not salt is on. The first
// rule broken is the one reported.
Refusal checkInhibitor(const InhibitorInput& inh) {
  if (inh.organic && !agentAmountOk(inh.agent, inh.organicWtPercent)) return {agentRangeText(inh.agent)};
  if (inh.salt && !saltAmountOk(inh.saltWtPercent)) return {"the salt " + saltLimitText()};
  if (inh.saltCount < 1 || inh.saltCount > kMaxSalt) return {"a brine holds 1 to 8 salts"};
  for (int k = 1; k <= inh.saltCount; ++k) {
    if (inh.saltIds(k) < 1 || inh.saltIds(k) > kNumSalts) return {"a salt id lies outside 1 to 8"};
  }
  return {};
}

// Writes only nsalt, isalt(1) and smolp(1) before saltld loads the salt constants.
void setDefaultBrine(State& st) {
  st.inh.nsalt = 1;
  st.inh.isalt(1) = 1;
  st.inh.smolp(1) = 1.0f;
  saltld(st);
}

// The salts are copied and saltld run before the amounts are set. iorg is 0 for methanol and 1
// plus the Organic value otherwise. wsalt stays a weight percent, whereas wmeoh and worg are
// fractions. Entries beyond saltCount keep what they held.
void loadInhibitor(State& st, const InhibitorInput& inh) {
  st.inh.nsalt = inh.saltCount;
  for (int k = 1; k <= inh.saltCount; ++k) {
    st.inh.isalt(k) = inh.saltIds(k);
    st.inh.smolp(k) = inh.saltMoleFractions(k);
    st.inh.swtp(k) = inh.saltWeightFractions(k);
  }
  saltld(st);
  const bool methanol = inh.agent == Agent::methanol;
  st.inh.wmeoh = inh.organic && methanol ? methanolFraction(inh.organicWtPercent) : 0.0f;
  st.inh.iorg = methanol ? 0 : 1 + static_cast<int>(organicOf(inh.agent));
  st.inh.worg = inh.organic && !methanol ? agentFraction(inh.agent, inh.organicWtPercent) : 0.0f;
  st.inh.wsalt = inh.salt ? inh.saltWtPercent : 0.0f;
}

// Only whether kind holds an organic agent and salt is passed; the amounts are read from st, so
// loadInhibitor must have loaded the same input first.
float icePoint(State& st, InhibitorKind kind) {
  return icepnt(st, hasOrganic(kind), hasSalt(kind));
}

}  // namespace meldon
