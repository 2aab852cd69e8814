// What the options shared by every subcommand describe: the feed, its
// inhibitors and the user's units, read through the problem layer; and the
// temperature and pressure options in the user's units. Every function here
// throws ToolError (status 2, naming the option) on what it refuses.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "problem/feed.h"
#include "problem/inhibitor.h"
#include "problem/units.h"
#include "toolkit/files.h"

namespace meldon::batch {

struct Documents;

// What a program that runs the subcommands inside itself (meldon-web) gives
// in place of the file system and the terminal: the contents of the input
// files, which are then never looked for on disk; a taker of the documents,
// which are then neither checked as outputs nor written; and a check made
// after each point, which ends a long run by throwing.
struct InProcess {
  std::map<std::string, std::string> inputs;  // by option ("--feed-file"): the file's contents
  std::function<void(const Documents&)> documents;
  std::function<void()> checkpoint;
};

// The options of one command line as given: each option given, by its long
// name ("--feed-file"), with the text it took ("" for a flag). An option was
// given when it is here: no flag is kept beside it.
struct Given {
  std::map<std::string, std::string, std::less<>> options;

  bool has(std::string_view option) const;
  // The text the option took; "" when it was not given.
  const std::string& text(std::string_view option) const;
  // The text the option took, or fallback when it was not given.
  std::string textOr(std::string_view option, std::string_view fallback) const;
};

// Curves of one family, at most: one colour each on the plot.
inline constexpr int kMaxFamily = 8;

// A described problem.
struct Problem {
  Feed feed;  // checked, normalised, formers first
  InhibitorInput inh;
  UserUnits u;
  AmountReading reading;                             // how the feed's amounts were read
  bool normalised = false;                           // the feed's amounts were normalised
  bool family = false;                               // an inhibitor option gave a list of amounts
  InhibitorKind familyOf = InhibitorKind::methanol;  // methanol, meg, ethanol or salt
  std::vector<float> familyAmounts;                  // wt%, as listed
  bool quiet = false;                                // no notes, no progress
  std::vector<std::string> notes;                    // shown on standard error before the results
  std::vector<NamedPath> inputs;                     // files read (never to be written)
  const InProcess* inProcess = nullptr;
};

// The text of an input file: the contents given in process, or the file
// read (readInputFile); held to the same limits either way.
std::string inputText(const InProcess* in, const NamedPath& f, std::size_t maxBytes = kMaxInputBytes,
                      std::size_t maxLine = kMaxInputLine);

// The problem the shared options describe. familyAllowed: an inhibitor
// option may list amounts (one curve each); in: run inside another program.
Problem readProblem(const Given& g, bool familyAllowed, const InProcess* in);

// A number option.
float realOption(const std::string& option, const std::string& text);
// A temperature option in user units, inside the 140-330 K data range.
float temperatureOption(const std::string& option, const std::string& text, const UserUnits& u);
// The temperature of an operating point in user units: any above absolute
// zero (the studies answer beyond the data range too).
float operatingTemperatureOption(const std::string& option, const std::string& text, const UserUnits& u);
// A pressure option in user units, above 0 absolute.
float pressureOption(const std::string& option, const std::string& text, const UserUnits& u);
// The temperatures from..to in steps of step and to itself when it lies off
// the steps (rangeValues), each the decimal number a user would type
// (rounded to the decimals given), read as the interactive reader reads it;
// at most 10000 of them.
std::vector<float> temperatureGrid(const std::string& from, const std::string& to, const std::string& step,
                                   const UserUnits& u);
// The pressures from..to in steps of step, in the same way; each above 0
// absolute, at most kMaxFilePoints of them.
std::vector<float> pressureGrid(const std::string& from, const std::string& to, const std::string& step,
                                const UserUnits& u);

}  // namespace meldon::batch
