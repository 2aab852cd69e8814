/*
 * Maps component names and codes as typed to substance codes and builds feeds from them, then
 * readies a feed for the tools. A list is split into items, each name goes through componentOf
 * (table names, then aliases, then digit codes, then the ambiguity and code-like refusals),
 * amounts go through readAmount and feedOfAmounts, and addComponent appends each one to the Feed's
 * 1-based positions. readyFeed then runs checkFeed, normaliseFeed and orderFormersFirst in that
 * order. loadFeed copies the result into a State and runs the property loader.
 */
#include "problem/feed.h"

#include <cmath>
#include <string>

#include "data/loaders.h"
#include "data/screen.h"
#include "data/tables.h"
#include "problem/limits.h"
#include "problem/text.h"

namespace meldon {
namespace {

// A name with letter case, blanks, hyphens and underscores taken out.
std::string squeeze(std::string_view s) {
  std::string out;
  // Lower-casing comes first, so "i-C4H10" and "IC4 h10" both become "ic4h10" and match the alias
  // below.
  for (const char c : lower(s)) {
    if (c != ' ' && c != '-' && c != '_' && c != '\t') out.push_back(c);
  }
  return out;
}

// key is compared with a squeezed name as it stands, so every entry must already be squeezed:
// lower case, with no blank, hyphen or underscore.
struct Alias {
  const char* key;  // squeezed spelling
  int code;
};

// Further spellings besides the component table's own names: the names of
// the selection screen, common alternatives and the molecular formulas of
// the hydrate formers.
constexpr Alias kAliases[] = {
    {"isobutane", 4},
    {"ibutane", 4},
    {"hydrogensulfide", 6},
    {"hydrogensulphide", 6},
    {"ipentane", 10},
    {"isopentane", 10},
    {"hexane", 11},
    {"nheptane", 12},
    {"noctane", 13},
    {"nnonane", 14},
    {"ndecane", 15},
    {"ch4", 1},
    {"c2h6", 2},
    {"c3h8", 3},
    {"ic4h10", 4},
    {"nc4h10", 5},
    {"h2s", 6},
    {"n2", 7},
    {"co2", 8},
    // The short names of process engineering: carbon number, with i and n
    // for the branched and the straight isomers.
    {"c1", 1},
    {"c2", 2},
    {"c3", 3},
    {"ic4", 4},
    {"nc4", 5},
    {"nc5", 9},
    {"ic5", 10},
    {"c6", 11},
    {"nc6", 11},
    {"c7", 12},
    {"nc7", 12},
    {"c8", 13},
    {"nc8", 13},
    {"c9", 14},
    {"nc9", 14},
    {"c10", 15},
    {"nc10", 15},
};

// Short names that stand for two components of the table.
struct Ambiguous {
  const char* key;  // squeezed spelling
  const char* which;
};
// Consulted only after componentCode has found no match, so it names the short forms that fall
// between two table entries.
constexpr Ambiguous kAmbiguous[] = {
    {"c4", "iC4 (i-butane) or nC4 (n-butane)"},
    {"butane", "iC4 (i-butane) or nC4 (n-butane)"},
    {"c5", "iC5 (isopentane) or nC5 (n-pentane)"},
    {"pentane", "iC5 (isopentane) or nC5 (n-pentane)"},
};

}  // namespace

namespace {

bool allDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether a name as typed is meant as a substance code: digits with signs,
// blanks, hyphens or underscores among them ("-2", "+1", "1-6", "1 6").
bool codeLike(std::string_view name) {
  // Example: "-2" and "1 6" hold a digit and nothing but digits, signs and separators, so they are
  // code-like; "c1" holds a letter and is not.
  name = trim(name);
  return name.find_first_of("0123456789") != std::string_view::npos &&
         name.find_first_not_of("0123456789+-_ \t") == std::string_view::npos;
}

}  // namespace

int componentCode(std::string_view name) {
  const std::string key = squeeze(trim(name));
  if (key.empty()) return 0;
  if (allDigits(key)) {
    // A hyphen or a blank may be dropped from a name, never from a code:
    // "-2" is no code, nor "1-6" code 16.
    if (!allDigits(trim(name)) || key.size() > 2) return 0;
    int code = 0;
    parseIntItem(key, code);
    return code >= 1 && code <= kNumSubstances ? code : 0;
  }
  // Table names are tried before the aliases, so a table spelling always wins over an alias with
  // the same key.
  for (int c = 1; c <= kNumSubstances; ++c) {
    if (squeeze(kSubstances[c - 1].name) == key) return c;
  }
  for (const Alias& a : kAliases) {
    if (key == a.key) return a.code;
  }
  return 0;
}

std::string_view componentName(int code) {
  if (code < 1 || code > kNumSubstances) return "?";
  return kSubstances[code - 1].name;
}

std::string componentKey(int code) {
  // The table name is trimmed first, so padding in the table never becomes trailing hyphens. Only
  // ASCII capitals are lowered; a bad code gives componentName's "?" and so the key "?".
  std::string key(trim(componentName(code)));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ') c = '-';
  }
  return key;
}

namespace {

constexpr const char* kNoComponents = "no components given";

// The last check of a list of components: at least one with an amount.
Refusal someComponent(const Feed& feed) {
  // Reached only for a list that was not empty, so a count of 0 means addComponent dropped every
  // item as a zero fraction.
  if (feed.ncomp == 0) return {"every mole fraction is 0"};
  return {};
}

}  // namespace

Refusal componentOf(std::string_view name, int& code) {
  code = componentCode(name);
  if (code != 0) return {};
  const std::string key = squeeze(trim(name));
  for (const Ambiguous& a : kAmbiguous) {
    if (key == a.key) return {"'" + std::string(trim(name)) + "' is ambiguous: say " + a.which};
  }
  if (codeLike(name)) {
    return {"'" + std::string(trim(name)) + "' is not a substance code: codes are 1 to " +
            std::to_string(kNumSubstances) + ", written as digits alone"};
  }
  return {"unknown component '" + std::string(trim(name)) + "'"};
}

Refusal addComponent(Feed& feed, int code, std::string_view name, float z) {
  if (z < 0.0f) return {"the mole fraction of " + std::string(trim(name)) + " must lie between 0 and 1"};
  // The repeat check comes before the zero-fraction drop, so a component listed twice is refused
  // even when one of its entries is 0.
  for (int i = 1; i <= feed.ncomp; ++i) {
    if (feed.icode(i) == code) return {std::string(componentName(code)) + " is listed twice"};
  }
  if (z == 0.0f) return {};  // a component with no amount is no component
  // kMaxComp caps the count; the message assumes it is 20.
  if (feed.ncomp == kMaxComp) return {"more than 20 components"};
  ++feed.ncomp;
  feed.icode(feed.ncomp) = code;
  feed.cname(feed.ncomp).set(componentName(code));
  feed.zfeed(feed.ncomp) = z;
  return {};
}

namespace {

// One "name=value" item of a list, both sides trimmed; false without "=".
bool splitItem(std::string_view item, std::string& name, std::string& value) {
  item = trim(item);
  // Only the first "=" splits, so "a=b=c" gives the value "b=c", which the number reading then
  // refuses.
  const std::size_t eq = item.find('=');
  if (eq == std::string_view::npos) return false;
  name = std::string(trim(item.substr(0, eq)));
  value = std::string(trim(item.substr(eq + 1)));
  return true;
}

// The fraction of a percentage from its decimal text (already read as a
// number), divided by 100 in double and rounded once: "90" gives 0.9f
// exactly as "0.9" does.
float percentFraction(std::string_view text) {
  double v = 0.0;
  // Its result is not checked: every caller passes text that readReal has already read as a
  // number.
  readDecimalItem(text, v);
  return static_cast<float>(v / 100.0);
}

}  // namespace

Refusal parseComponentList(std::string_view text, char sep, Feed& feed) {
  // The feed is reset first, but a refusal part way leaves it holding the components added before
  // the failing item.
  feed = Feed{};
  if (trim(text).empty()) return {kNoComponents};
  for (std::string_view item : split(text, sep)) {
    std::string name, frac;
    if (!splitItem(item, name, frac)) {
      return {"'" + std::string(trim(item)) + "' is not of the form name=fraction"};
    }
    int code = 0;
    if (Refusal r = componentOf(name, code)) return r;
    float z = 0.0f;
    if (const NumberRead n = readReal(frac, z); n != NumberRead::ok) {
      return {numberFault(frac, n, "a mole fraction") + " (component " + name + ")"};
    }
    if (Refusal r = addComponent(feed, code, name, z)) return r;
  }
  return someComponent(feed);
}

Refusal parseAmountList(std::string_view text, char sep, std::vector<TypedAmount>& items) {
  // As with parseComponentList, a refusal leaves the amounts read before the failing item in
  // items.
  items.clear();
  if (trim(text).empty()) return {kNoComponents};
  for (std::string_view item : split(text, sep)) {
    std::string name, value;
    if (!splitItem(item, name, value)) {
      return {"'" + std::string(trim(item)) + "' is not of the form name=amount"};
    }
    TypedAmount a;
    if (Refusal r = readAmount(name, value, a)) return r;
    items.push_back(std::move(a));
  }
  return {};
}

Refusal readAmount(std::string_view name, std::string_view value, TypedAmount& a) {
  a = TypedAmount{};
  a.name = std::string(trim(name));
  int code = 0;
  if (Refusal r = componentOf(a.name, code)) return r;
  const std::string_view typed = trim(value);
  a.text = std::string(typed);
  // Only a trailing % counts, and the text before it is trimmed again, so "90 %" gives the text
  // "90".
  if (!typed.empty() && typed.back() == '%') {
    a.marked = true;
    a.text = std::string(trim(typed.substr(0, typed.size() - 1)));
  }
  if (const NumberRead n = readReal(a.text, a.amount); n != NumberRead::ok) {
    // The message quotes typed, with its % sign, rather than the stripped text.
    return {numberFault(typed, n, "a mole fraction or a mol %") + " (component " + a.name + ")"};
  }
  return {};
}

Refusal feedOfAmounts(const std::vector<TypedAmount>& items, bool percentDeclared, Feed& feed,
                      AmountReading& reading) {
  reading = AmountReading{};
  std::size_t marked = 0;
  for (const TypedAmount& a : items) marked += a.marked ? 1 : 0;
  // Example: C1=90%, C2=7%, N2=3 gives "(2 of 3 have one)".
  if (marked != 0 && marked != items.size()) {
    return {"write every amount with a % sign or none (" + std::to_string(marked) + " of " +
            std::to_string(items.size()) + " have one)"};
  }
  // The marked != 0 test keeps an empty list from counting as all marked; feedOfComponents then
  // refuses it as having no components.
  reading.percent = percentDeclared || (marked != 0 && marked == items.size());
  if (!reading.percent) {
    for (const TypedAmount& a : items) {
      // Every amount here is unmarked, since a partly marked list was refused and a fully marked
      // one is already percent. The first amount above 1 decides, e.g. C1=90 gives the example
      // "C1=90".
      if (a.amount > 1.0f) {
        reading.percent = true;
        reading.inferred = true;
        reading.example = a.name + "=" + a.text;
        break;
      }
    }
  }
  std::vector<ComponentAmount> fractions;
  for (const TypedAmount& a : items) {
    // Outside percent no amount can exceed 1, since one above 1 would have switched the reading to
    // percent. A negative amount passes here and is refused by addComponent.
    if (reading.percent && a.amount > 100.0f) {
      return {"the mol % of " + a.name + " must lie between 0 and 100 (got " + a.text + ")"};
    }
    // The percentage is taken from the typed text rather than from the float amount, so it is
    // rounded only once.
    fractions.push_back({a.name, reading.percent ? percentFraction(a.text) : a.amount});
  }
  return feedOfComponents(fractions, feed);
}

Refusal feedOfComponents(const std::vector<ComponentAmount>& items, Feed& feed) {
  feed = Feed{};
  if (items.empty()) return {kNoComponents};
  for (const ComponentAmount& item : items) {
    int code = 0;
    if (Refusal r = componentOf(item.name, code)) return r;
    if (Refusal r = addComponent(feed, code, item.name, item.z)) return r;
  }
  return someComponent(feed);
}

int firstBadCode(const CompIVec& icode, int n) {
  for (int i = 1; i <= n; ++i) {
    // Positions run 1..n, as the Feed's arrays are indexed; a return of 0 therefore means no
    // position failed.
    if (icode(i) < 1 || icode(i) > kNumSubstances) return i;
  }
  return 0;
}

int firstRepeat(const CompIVec& icode, int n) {
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if (icode(i) == icode(j)) return i;
    }
  }
  return 0;
}

float fractionSum(const CompVec& z, int n) {
  float s = 0.0f;
  for (int i = 1; i <= n; ++i) s += z(i);
  return s;
}

bool sumAccepted(float s) {
  return std::fabs(s - 1.0f) < kFeedSumTolerance;
}

void normalise(CompVec& z, int n, float s) {
  for (int i = 1; i <= n; ++i) z(i) = z(i) / s;
}

bool hasFormer(const Feed& feed) {
  for (int i = 1; i <= feed.ncomp; ++i) {
    const int c = feed.icode(i);
    if (c < 1 || c > kNumSubstances) continue;
    const GuestRow& g = kGuests[c - 1];
    if (g.former && !g.countsnsh) return true;
  }
  return false;
}

Refusal checkFeed(const Feed& feed) {
  if (feed.ncomp < 1) return {kNoComponents};
  if (feed.ncomp > kMaxComp) return {"more than 20 components"};
  if (const int i = firstBadCode(feed.icode, feed.ncomp); i != 0) {
    return {"substance code " + std::to_string(feed.icode(i)) + " is not 1 to 16"};
  }
  if (const int i = firstRepeat(feed.icode, feed.ncomp); i != 0) {
    return {std::string(componentName(feed.icode(i))) + " is listed twice"};
  }
  for (int i = 1; i <= feed.ncomp; ++i) {
    // The negated test also refuses a NaN fraction.
    if (!(feed.zfeed(i) >= 0.0f && feed.zfeed(i) <= 1.0f)) {
      return {"the mole fraction of " + std::string(componentName(feed.icode(i))) +
              " must lie between 0 and 1"};
    }
  }
  if (!(fractionSum(feed.zfeed, feed.ncomp) > 0.0f)) return {"the mole fractions sum to 0"};
  if (!hasFormer(feed)) return {"the feed holds no hydrate former of structure I or II"};
  return {};
}

bool normaliseFeed(Feed& feed) {
  const float s = fractionSum(feed.zfeed, feed.ncomp);
  // A sum that is not positive is left alone; within readyFeed, checkFeed has already refused a
  // zero sum.
  if (sumAccepted(s) || !(s > 0.0f)) return false;
  normalise(feed.zfeed, feed.ncomp, s);
  return true;
}

void orderFormersFirst(Feed& feed) {
  // Rank 0: guests of structures I and II; 1: guests of the large cage of
  // structure H alone (isopentane); 2: substances that enter no cage.
  const auto rank = [](int code) {
    if (code < 1 || code > kNumSubstances) return 2;
    const GuestRow& g = kGuests[code - 1];
    // Example: N2, iC5, C1 becomes C1, iC5, N2, with the order inside each rank kept.
    return !g.former ? 2 : (g.countsnsh ? 1 : 0);
  };
  // out starts as a copy, so ncomp and any other fields carry over; every code gets exactly one
  // rank from 0 to 2, so k ends at ncomp.
  Feed out = feed;
  int k = 0;
  for (int r = 0; r <= 2; ++r) {
    for (int i = 1; i <= feed.ncomp; ++i) {
      if (rank(feed.icode(i)) != r) continue;
      ++k;
      out.icode(k) = feed.icode(i);
      out.cname(k) = feed.cname(i);
      out.zfeed(k) = feed.zfeed(i);
    }
  }
  feed = out;
}

Refusal readyFeed(Feed& feed, float& sum, bool& normalised) {
  if (Refusal r = checkFeed(feed)) return r;
  // The sum is taken before normalising, for the notes; the reorder comes last, so it moves
  // fractions that are already normalised.
  sum = fractionSum(feed.zfeed, feed.ncomp);
  normalised = normaliseFeed(feed);
  orderFormersFirst(feed);
  return {};
}

std::vector<std::string> feedReadingNotes(const AmountReading& reading, bool normalised, float sum) {
  std::vector<std::string> notes;
  // fixed pads to a width of 12 with 4 decimals, and the trim takes the padding out: 0.9 gives
  // "0.9000".
  const auto sumText = [](float s) { return std::string(trim(fixed(s, 12, 4))); };
  if (reading.inferred) {
    notes.push_back("the amounts are read as mol % (" + reading.example +
                    " is above 1, which no mole fraction is)");
  }
  if (normalised) {
    notes.push_back(reading.percent
                        ? "the amounts sum to " + sumText(100.0f * sum) + " mol %; they have been normalised"
                        : "the mole fractions sum to " + sumText(sum) + "; they have been normalised");
  }
  return notes;
}

int loadFeed(State& st, const Feed& feed) {
  st.eos.ieos = 1;  // Soave-Redlich-Kwong
  st.feed = feed;
  int ierr = 0;
  // propld works on the copy held in st, not on the caller's feed, and reports through ierr.
  propld(st, st.feed.ncomp, st.feed.zfeed, ierr);
  return ierr;
}

}  // namespace meldon
