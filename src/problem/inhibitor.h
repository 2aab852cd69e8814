// Thermodynamic inhibitors as a front end describes them: one organic agent
// (methanol, MEG or ethanol) and/or a salt or salt mixture in the free water, with the rules that turn them
// into the amounts and brine constants of the program state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/state.h"
#include "problem/codes.h"
#include "problem/refusal.h"

namespace meldon {

struct InhibitorInput {
  Agent agent = Agent::methanol;        // the organic agent, and the one a dose search doses
  bool organic = false;                 // the water holds the agent
  float organicWtPercent = 0.0f;        // the agent, wt% in the free water (0 to agentMaxPct)
  bool salt = false;                    // the water holds salt
  float saltWtPercent = 0.0f;           // salt or salt mixture, wt% in the free water
  int saltCount = 1;                    // salts of the mixture (NaCl alone by default)
  Vec<int, kMaxSalt> saltIds{{1}};      // salt id 1..8 of each salt of the mixture
  SaltVec saltMoleFractions{{1.0f}};    // mole fraction of each salt in the mixture
  SaltVec saltWeightFractions{{1.0f}};  // weight fraction of each salt in the mixture
};
// The inhibitors of inh: its agent, salt, both or none.
constexpr InhibitorKind kindOf(const InhibitorInput& inh) {
  return inhibitorKind(inh.agent, inh.organic, inh.salt);
}
// The agent of a name in any letter case ("MEG", "ethanol", "methanol");
// refused, listing the three, when none matches.
Refusal agentNamed(std::string_view name, Agent& a);

// Salt id (1..8) of a salt name in any letter case ("NaCl", "cacl2"); 0 when
// none matches.
int saltId(std::string_view name);
// Name of salt id 1..8 without its padding ("NaCl"); "?" for another id.
std::string_view saltName(int id);

// Methanol weight fraction of a weight percent, at most 0.5 (the limit of
// the methanol model; a larger amount is taken as 0.5 without comment).
float methanolFraction(float pct);
// The highest amount of agent a its model takes, wt%: methanol 50, MEG 70,
// ethanol 60 (the models' wmax).
float agentMaxPct(Agent a);
// The weight fraction of a weight percent of agent a, at most the model's
// limit (methanolFraction for methanol).
float agentFraction(Agent a, float pct);

// Sum of the fractions of salts 1..n, in double precision so that fractions
// such as 0.3, 0.3 and 0.4 are seen not to add up to one exactly.
double saltFractionSum(const SaltVec& frac, int n);
// Divides the fractions of salts 1..n by their sum (in double, rounded once).
void normaliseSaltFractions(SaltVec& frac, int n, double sum);
// The fractions on the other basis, from the molar masses of the salts isalt:
// moles are mass over molar mass and the reverse, brought to a sum of one.
// weightGiven: frac are weight fractions (other becomes mole fractions).
void otherSaltBasis(const Vec<int, kMaxSalt>& isalt, int n, const SaltVec& frac, bool weightGiven,
                    SaltVec& other);
// The salt id of a salt name (saltId); refused, naming it, when none matches.
Refusal saltOf(std::string_view name, int& id);
// Appends salt id with fraction x on the basis named (weight when
// weightBasis, else mole) to the mixture of inh (name as the user gave it,
// for the messages). A fraction that is not positive or not finite, a salt
// listed before and a ninth salt are refused.
Refusal addSalt(InhibitorInput& inh, int id, std::string_view name, float x, bool weightBasis);
// Parses a salt mixture "NaCl=0.7,CaCl2=0.3" into inh (nsalt, isalt and the
// fractions of the basis named: weight when weightBasis, else mole). The
// fractions are not yet normalised nor converted; fractions whose sum lies
// beyond the float range (3.4e38) are refused, as no sum divides them.
Refusal parseSaltList(std::string_view text, bool weightBasis, InhibitorInput& inh);

// One salt of a mixture given as values: its name and its fraction.
struct SaltAmount {
  std::string name;
  float frac = 0.0f;
};
// The mixture of a list of salts, with the rules of parseSaltList; an empty
// list is refused.
Refusal saltsOfList(const std::vector<SaltAmount>& items, bool weightBasis, InhibitorInput& inh);
// Brings the fractions of the mixture of inh, given on the basis named, to a
// sum of one and computes them on the other basis, as the salt-mixture entry
// does. sum: their sum before. True when that sum lay 0.001 or more from 1,
// which a front end points out.
bool readySaltMixture(InhibitorInput& inh, bool weightBasis, double& sum);
// What a user is told when readySaltMixture normalised: "the salt fractions
// sum to 0.9000; they have been normalised".
std::string saltsNormalisedNote(double sum);
// The amounts the tools take: methanol 0 to 50 wt% (the model's limit),
// an agent 0 to agentMaxPct, salt 0 to below 100 wt% (a brine holds some
// water).
bool methanolAmountOk(float pct);
bool agentAmountOk(Agent a, float pct);
bool saltAmountOk(float pct);
// What every front end says of an amount outside those limits, built from
// them: "must lie between 0 and 50 wt%", "must lie between 0 and 100 wt%".
std::string methanolLimitText();
std::string saltLimitText();
// The same for agent a ("must lie between 0 and 70 wt%"), and the refusal
// of an amount beyond it: "the MEG must lie between 0 and 70 wt%".
std::string agentLimitText(Agent a);
std::string agentRangeText(Agent a);
// Those limits, and 1 to 8 salts of ids 1..8.
Refusal checkInhibitor(const InhibitorInput& inh);

// Whether inh holds no inhibitor: neither agent nor salt, or 0 wt% of
// each.
bool inhibitorFree(const InhibitorInput& inh);

// The inhibitors of a family of curves: base with each amount (wt%, in the
// order given) as its salt (of: InhibitorKind::salt) or as its organic agent
// (of: InhibitorKind::methanol, meg or ethanol, which replaces base's
// agent); 0 wt% meaning none of it, the rest of base kept in every one. The inhibitor-free one comes first
// when no amount gives it, so that a family always shows the curve without inhibitor.
std::vector<InhibitorInput> inhibitorFamily(const InhibitorInput& base, InhibitorKind of,
                                            const std::vector<float>& amounts);

// Sodium chloride alone as the salt of the brine, with its constants loaded.
void setDefaultBrine(State& st);
// The brine and the amounts of inh into the state (wmeoh, or iorg and worg
// for MEG and ethanol, as a weight fraction of at most the model's limit;
// wsalt as given), with the salt constants loaded. iorg names inh's agent
// even without an amount of it, so that a dose search sets worg alone.
void loadInhibitor(State& st, const InhibitorInput& inh);
// Ice point of the water phase (K) against which the phase condition is
// named: that of the inhibitors of kind, with the amounts loaded into st
// (icepnt). Every front end names its phases against it.
float icePoint(State& st, InhibitorKind kind);

}  // namespace meldon
