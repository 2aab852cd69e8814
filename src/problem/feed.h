// The water-free feed as a front end describes it: substance codes and mole
// fractions (the program state's Feed, data/state.h), with the checks every
// front end applies and the loading of a program state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/state.h"
#include "problem/refusal.h"

namespace meldon {

// Substance code (1..16) of a component name or code as typed: a name of the
// component table in any letter case, with blanks, hyphens and underscores
// ignored ("Carbon Dioxide", "carbon-dioxide"), a common alternative name or
// formula ("isobutane", "CO2", "i-C4H10"), or the code itself, written as
// digits alone: blanks and hyphens are never dropped from a code, so "-2",
// "1-6" and "1 6" are no codes. 0 when nothing matches.
int componentCode(std::string_view name);
// Name of substance code c as the component table spells it (the
// interactive program's screens show it).
std::string_view componentName(int code);
// The key of substance code c: the one spelling every machine-read output
// writes (the JSON documents, the library, the Python module), lower case
// with a hyphen for a blank: "methane", "i-butane", "hydrogen-sulfide",
// "carbon-dioxide". Every input takes it.
std::string componentKey(int code);

// The substance code of a component name or code as typed (componentCode);
// refused, naming it, when nothing matches.
Refusal componentOf(std::string_view name, int& code);
// Appends one component of a list: code with mole fraction z (name as the
// user gave it, for the messages). A fraction of 0 leaves the component out;
// a negative fraction, a component listed before and a 21st component are
// refused.
Refusal addComponent(Feed& feed, int code, std::string_view name, float z);
// Parses "methane=0.9,ethane=0.07,..." (items separated by sep) into feed,
// in the order given, without normalising. A component with fraction 0 is
// left out; unknown names, fractions outside 0..1, repeated components and
// more than 20 components are refused.
Refusal parseComponentList(std::string_view text, char sep, Feed& feed);

// One component of a list given as values: a name or code as typed and its
// mole fraction.
struct ComponentAmount {
  std::string name;
  float z = 0.0f;
};
// The feed of a list of components, with the rules of parseComponentList.
Refusal feedOfComponents(const std::vector<ComponentAmount>& items, Feed& feed);

// ---------------------------------------------------------------------------
// Amounts as engineers type them: mole fractions or mol %.

// The amount of one component as typed: a number, possibly with a % sign.
struct TypedAmount {
  std::string name;     // as typed
  std::string text;     // the number as typed, without its % sign
  float amount = 0.0f;  // its value
  bool marked = false;  // written with a % sign
};
// How the amounts of a composition were read.
struct AmountReading {
  bool percent = false;   // as mol % (divided by 100)
  bool inferred = false;  // because an unmarked amount exceeds 1
  std::string example;    // that amount, "C1=90", for the note
};
// Parses "C1=90%,C2=7%,..." (items separated by sep): name=amount, the
// amount a number with an optional % sign after it. Each name is checked
// before its amount. Refused: an item without =, an unknown or ambiguous
// name, an amount that is no number.
Refusal parseAmountList(std::string_view text, char sep, std::vector<TypedAmount>& items);
// One amount of such a list: the component's name, then the amount, each as
// typed.
Refusal readAmount(std::string_view name, std::string_view value, TypedAmount& a);
// The feed of typed amounts, in order. Amounts are mole fractions; they
// are mol % (and divided by 100) when percent is declared (a file's header
// says so), when every amount carries a % sign, or when one of them
// exceeds 1, which no mole fraction does: reading.inferred then says so,
// for a note. Refused: % signs on some amounts and not on others, and what
// feedOfComponents refuses. The fractions are neither checked against 1 nor
// normalised here (readyFeed does that).
Refusal feedOfAmounts(const std::vector<TypedAmount>& items, bool percentDeclared, Feed& feed,
                      AmountReading& reading);

// First position (1-based) whose code lies outside 1..16; 0 when none.
int firstBadCode(const CompIVec& icode, int n);
// First position i that has the code of a later position; 0 when none.
int firstRepeat(const CompIVec& icode, int n);
// Sum of the mole fractions of positions 1..n, added in order.
float fractionSum(const CompVec& z, int n);
// A sum within 0.001 of 1: the fractions are used as given.
bool sumAccepted(float s);
// Divides the fractions of positions 1..n by their sum s.
void normalise(CompVec& z, int n, float s);
// Whether the feed holds a hydrate former of structure I or II.
bool hasFormer(const Feed& feed);
// The checks of a feed the tools take: codes 1..16, no code twice, every
// fraction within 0..1, a sum that is not 0, a former of structure I or II.
Refusal checkFeed(const Feed& feed);
// Fractions that do not sum to 1 within 0.001 are divided by their sum;
// true when they were.
bool normaliseFeed(Feed& feed);
// Stable reorder: hydrate formers of structures I and II first, then
// isopentane (it enters only the large cage of structure H), then the
// non-formers, each group in the order given, as the hydrate solver needs.
void orderFormersFirst(Feed& feed);
// What a tool does with a feed it has been given: checkFeed, then
// normaliseFeed, then orderFormersFirst. sum: the fractions' sum before
// normalising; normalised: whether they were.
Refusal readyFeed(Feed& feed, float& sum, bool& normalised);
// What every front end says of how it took a feed's amounts (reading; sum:
// their sum before normalising; normalised: whether they were), in order:
// "the amounts are read as mol % (C1=90 is above 1, which no mole fraction
// is)", "the mole fractions sum to 0.9000; they have been normalised" (or
// "the amounts sum to 90.0000 mol %; ..."). Empty when they were used as
// given.
std::vector<std::string> feedReadingNotes(const AmountReading& reading, bool normalised, float sum);

// A fresh program state for the feed: the feed copied in, the Soave-Redlich-
// Kwong equation selected, the property loader run. Returns its flag (0
// good, 1 a code outside 1..16).
int loadFeed(State& st, const Feed& feed);

}  // namespace meldon
