#include "batch/options.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "data/screen.h"
#include "problem/composition.h"
#include "problem/curve.h"
#include "problem/feedfile.h"
#include "problem/limits.h"
#include "problem/text.h"
#include "toolkit/error.h"

namespace meldon::batch {

namespace {

// The feed of a feed file: the fixed-column FEED.DAT, or a composition list
// of name,amount lines.
Feed feedFromFile(const Given& g, const InProcess* inProcess, AmountReading& reading) {
  const std::string& path = g.text("--feed-file");
  // FEED.DAT is read by the interactive program's rule: only its first 16
  // lines count, and columns past 48 are ignored however long a line is. A
  // file that rule accepts is FEED.DAT, as it is for the interactive
  // program; a file it refuses whose first data line holds a comma is a
  // composition list, held to the limits of every other input file.
  const NamedPath file{"--feed-file", path};
  const std::string text = inputText(inProcess, file, kFeedFileMaxBytes, kFeedFileMaxBytes);
  Feed feed;
  std::istringstream in(text);
  FeedRecord rec[kFeedRecords];
  FeedFileFault fault;
  const bool feedDat = readFeedRecords(in, rec, fault);
  if (feedDat) feedOfRecords(rec, feed);
  if ((!feedDat || feed.ncomp == 0) && isCompositionList(text)) {
    checkInputLimits(file, text);
    std::vector<TypedAmount> items;
    bool percent = false;
    if (Refusal r = parseCompositionText(text, items, percent))
      throw usageError("--feed-file", path + " " + r.why);
    feed = Feed{};
    if (Refusal r = feedOfAmounts(items, percent, feed, reading))
      throw usageError("--feed-file", path + ": " + r.why);
    return feed;
  }
  if (!feedDat) {
    throw usageError("--feed-file", path + " line " + std::to_string(fault.line) + ": " + fault.why);
  }
  if (feed.ncomp == 0) throw usageError("--feed-file", path + ": every mole fraction is 0");
  return feed;
}

// One inhibitor amount, wt%, within the limits of its option.
float amountOption(const std::string& option, std::string_view text) {
  const std::string typed(trim(text));
  const float w = realOption(option, typed);
  for (const Named<Agent>& a : kAgentNames) {
    if (option == "--" + std::string(a.code) && !agentAmountOk(a.value, w)) {
      throw usageError(option, agentLimitText(a.value) + " (got " + typed + ")");
    }
  }
  if (option == "--salt" && !saltAmountOk(w)) {
    throw usageError(option, saltLimitText() + " (got " + typed + ")");
  }
  return w;
}

// The amounts of a list such as "0,10,20,30" (a family of curves).
std::vector<float> amountList(const std::string& option, const std::string& text) {
  std::vector<float> amounts;
  for (std::string_view item : split(text, ',')) amounts.push_back(amountOption(option, item));
  if (amounts.size() > static_cast<std::size_t>(kMaxFamily)) {
    throw usageError(option, "lists " + std::to_string(amounts.size()) + " amounts; at most " +
                                 std::to_string(kMaxFamily) + " curves are drawn together");
  }
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (amounts[i] == amounts[j]) throw usageError(option, shortest(amounts[i]) + " wt% is listed twice");
    }
  }
  return amounts;
}

// The salt mixture of --salts on the basis of --basis, normalised and
// converted to the other basis as the salt-mixture entry converts it.
void saltMixture(const Given& g, Problem& pb) {
  const std::string typed = g.textOr("--basis", "mole");
  const std::string basis = lower(trim(typed));
  if (basis != "mole" && basis != "weight") {
    throw usageError("--basis", "'" + typed + "' is not mole or weight");
  }
  const bool weight = basis == "weight";
  if (Refusal r = parseSaltList(g.text("--salts"), weight, pb.inh)) throw usageError("--salts", r.why);
  double sum = 0.0;
  if (readySaltMixture(pb.inh, weight, sum)) {
    pb.notes.push_back(saltsNormalisedNote(sum));
  }
}

// The value of a decimal text (already read as a number) in double
// precision.
double decimalValue(std::string_view text) {
  double v = 0.0;
  readDecimalItem(trim(text), v);
  return v;
}

}  // namespace

bool Given::has(std::string_view option) const {
  return options.find(option) != options.end();
}

const std::string& Given::text(std::string_view option) const {
  static const std::string none;
  const auto it = options.find(option);
  return it == options.end() ? none : it->second;
}

std::string Given::textOr(std::string_view option, std::string_view fallback) const {
  return has(option) ? text(option) : std::string(fallback);
}

Problem readProblem(const Given& g, bool familyAllowed, const InProcess* in) {
  Problem pb;
  pb.quiet = g.has("--quiet");
  pb.inProcess = in;
  const std::string tunit = g.textOr("--temperature-unit", "C");
  if (!tempUnitNamed(tunit, pb.u.t)) {
    throw usageError("--temperature-unit", "'" + tunit + "' is not one of K, C, F");
  }
  if (Refusal r = presUnitNamed(g.textOr("--pressure-unit", "bar"), pb.u.p)) {
    throw usageError("--pressure-unit", r.why);
  }

  const bool hasFeed = g.has("--feed");
  if (!hasFeed && !g.has("--feed-file")) throw usageError("", "one of --feed or --feed-file is required");
  const std::string opt = hasFeed ? "--feed" : "--feed-file";
  if (hasFeed) {
    std::vector<TypedAmount> items;
    if (Refusal r = parseAmountList(g.text("--feed"), ',', items)) throw usageError(opt, r.why);
    if (Refusal r = feedOfAmounts(items, false, pb.feed, pb.reading)) throw usageError(opt, r.why);
  } else {
    pb.feed = feedFromFile(g, in, pb.reading);
    pb.inputs.push_back({"--feed-file", g.text("--feed-file")});
  }
  float sum = 0.0f;
  if (Refusal r = readyFeed(pb.feed, sum, pb.normalised)) throw usageError(opt, r.why);
  for (std::string& note : feedReadingNotes(pb.reading, pb.normalised, sum))
    pb.notes.push_back(std::move(note));

  // The organic agent: one of --methanol, --meg and --ethanol.
  struct AgentOption {
    std::string option;
    Agent agent;
    std::string amounts;
  };
  std::vector<AgentOption> agentOptions;
  for (const Named<Agent>& a : kAgentNames) {
    const std::string option = "--" + std::string(a.code);
    if (g.has(option)) agentOptions.push_back({option, a.value, g.text(option)});
  }
  const AgentOption* organic = nullptr;
  for (const AgentOption& o : agentOptions) {
    if (organic != nullptr) {
      throw usageError(o.option,
                       "one organic inhibitor at a time: give only one of --methanol, --meg and "
                       "--ethanol");
    }
    organic = &o;
  }
  const bool organicList = organic != nullptr && organic->amounts.find(',') != std::string::npos;
  const bool hasSalt = g.has("--salt");
  const std::string& salt = g.text("--salt");
  const bool saltList = hasSalt && salt.find(',') != std::string::npos;
  const std::string organicOption = organic != nullptr ? organic->option : "--methanol";
  for (const auto& [list, option] :
       {std::pair{organicList, organicOption}, std::pair{saltList, std::string("--salt")}}) {
    if (list && !familyAllowed) throw usageError(option, "a list of amounts is taken by curve only");
  }
  if (organicList && saltList) {
    throw usageError("--salt", "only one of " + organicOption + " and --salt may be a list");
  }
  if (g.has("--agent")) {
    if (Refusal r = agentNamed(g.text("--agent"), pb.inh.agent)) throw usageError("--agent", r.why);
  }
  if (organic != nullptr) {
    pb.inh.agent = organic->agent;
    if (organicList) {
      pb.family = true;
      pb.familyOf = inhibitorKind(organic->agent, true, false);
      pb.familyAmounts = amountList(organic->option, organic->amounts);
    } else {
      pb.inh.organic = true;
      pb.inh.organicWtPercent = amountOption(organic->option, organic->amounts);
    }
  }
  if (hasSalt) {
    if (saltList) {
      pb.family = true;
      pb.familyOf = InhibitorKind::salt;
      pb.familyAmounts = amountList("--salt", salt);
    } else {
      pb.inh.salt = true;
      pb.inh.saltWtPercent = amountOption("--salt", salt);
    }
    if (g.has("--salts")) saltMixture(g, pb);
  }
  return pb;
}

std::string inputText(const InProcess* in, const NamedPath& f, std::size_t maxBytes, std::size_t maxLine) {
  if (in == nullptr) return readInputFile(f, maxBytes, maxLine);
  const auto given = in->inputs.find(f.option);
  if (given == in->inputs.end()) throw usageError(f.option, "cannot open " + f.path + ": no such file");
  checkInputLimits(f, given->second, maxBytes, maxLine);
  return given->second;
}

float realOption(const std::string& option, const std::string& text) {
  float v = 0.0f;
  if (const NumberRead r = readReal(text, v); r != NumberRead::ok) {
    throw usageError(option, numberFault(text, r, "a number"));
  }
  return v;
}

float temperatureOption(const std::string& option, const std::string& text, const UserUnits& u) {
  const float t = realOption(option, text);
  if (!inUserDataRange(u.t, t)) {
    throw usageError(option, text + " " + std::string(tempLabel(u.t)) + " " + outsideDataRangeText(u.t));
  }
  return t;
}

float operatingTemperatureOption(const std::string& option, const std::string& text, const UserUnits& u) {
  const float t = realOption(option, text);
  if (Refusal r = checkOperatingTemperature(u.t, t, text)) throw usageError(option, r.why);
  return t;
}

float pressureOption(const std::string& option, const std::string& text, const UserUnits& u) {
  const float p = realOption(option, text);
  if (Refusal r = checkUserPressure(u.p, p, text)) throw usageError(option, r.why);
  return p;
}

namespace {

// The values from..to in steps of step (already read and checked), with to
// itself when it lies off the steps (rangeValues), each the decimal number a
// user would type: rounded to the decimals given. At most most of them
// (what: "temperatures").
std::vector<float> decimalGrid(const std::string& from, const std::string& to, const std::string& step,
                               int most, const char* what) {
  realOption("--step", step);
  // The step in double: one too small for a float (1e-300) is still a step,
  // and gives its count.
  const double h = decimalValue(step);
  if (!(h > 0.0)) throw usageError("--step", "must be greater than 0 (got " + step + ")");
  std::vector<double> grid;
  if (Refusal r = rangeValues(decimalValue(from), decimalValue(to), h, most, what, grid)) {
    throw usageError("--step", r.why);
  }
  return decimalSteps(grid, std::max({decimalsWritten(from), decimalsWritten(step), decimalsWritten(to)}));
}

}  // namespace

std::vector<float> temperatureGrid(const std::string& from, const std::string& to, const std::string& step,
                                   const UserUnits& u) {
  temperatureOption("--from", from, u);
  temperatureOption("--to", to, u);
  return decimalGrid(from, to, step, kMaxCurvePoints, "temperatures");
}

std::vector<float> pressureGrid(const std::string& from, const std::string& to, const std::string& step,
                                const UserUnits& u) {
  pressureOption("--from", from, u);
  pressureOption("--to", to, u);
  return decimalGrid(from, to, step, kMaxFilePoints, "pressures");
}

}  // namespace meldon::batch
