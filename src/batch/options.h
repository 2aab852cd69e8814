// What the options shared by every subcommand describe: the feed, its
// inhibitors and the user's units, read through the problem layer; and the
// temperature and pressure options in the user's units. Every function here
// throws ToolError (status 2, naming the option) on what it refuses.
#pragma once

#include <string>
#include <vector>

#include "problem/feed.h"
#include "problem/inhibitor.h"
#include "problem/units.h"
#include "toolkit/files.h"

namespace meldon::batch {

// The shared options as typed; the flags tell which were given.
struct CommonArgs {
  std::string feed, feedFile, tunit = "C", punit = "bar", methanol, salt, salts, basis = "mole";
  bool hasFeed = false, hasFeedFile = false, hasMethanol = false, hasSalt = false, hasSalts = false;
};

// A described problem.
struct Problem {
  FeedInput feed;  // checked, normalised, formers first
  InhibitorInput inh;
  UserUnits u;
  std::vector<std::string> notes;  // shown on standard error before the results
  std::vector<NamedPath> inputs;   // files read (never to be written)
};

Problem readProblem(const CommonArgs& c);

// A number option.
float realOption(const std::string& option, const std::string& text);
// A temperature option in user units, inside the 140-330 K data range.
float temperatureOption(const std::string& option, const std::string& text, const UserUnits& u);
// A pressure option, greater than 0.
float pressureOption(const std::string& option, const std::string& text);
// The temperatures from..to in steps of step, each the decimal number a user
// would type (from + i*step, rounded to the decimals given), read as the
// interactive reader reads it; at most 10000 of them.
std::vector<float> temperatureGrid(const std::string& from, const std::string& to, const std::string& step,
                                   const UserUnits& u);

}  // namespace meldon::batch
