#include "batch/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "data/screen.h"
#include "problem/feedfile.h"
#include "problem/limits.h"
#include "problem/text.h"
#include "toolkit/error.h"

namespace meldon::batch {

namespace {

// "1.2346", the blanks of the fixed field dropped.
std::string sumText(float s) {
  return std::string(trim(fixed(s, 12, 4)));
}

// The feed of a fixed-column feed file.
FeedInput feedFromFile(const std::string& path) {
  // The file is read by the interactive program's rule: only its first 16
  // lines count, and columns past 48 are ignored however long a line is.
  std::istringstream in(readInputFile({"--feed-file", path}, kFeedFileMaxBytes, kFeedFileMaxBytes));
  FeedRecord rec[kFeedRecords];
  FeedFileFault fault;
  if (!readFeedRecords(in, rec, fault)) {
    throw usageError("--feed-file", path + " line " + std::to_string(fault.line) + ": " + fault.why);
  }
  FeedInput feed;
  feedOfRecords(rec, feed);
  if (feed.ncomp == 0) throw usageError("--feed-file", path + ": every mole fraction is 0");
  return feed;
}

// The salt mixture of --salts on the basis of --basis, normalised and
// converted to the other basis as the salt-mixture entry converts it.
void saltMixture(const CommonArgs& c, Problem& pb) {
  const std::string basis = lower(trim(c.basis));
  if (basis != "mole" && basis != "weight") {
    throw usageError("--basis", "'" + c.basis + "' is not mole or weight");
  }
  const bool weight = basis == "weight";
  if (Refusal r = parseSaltList(c.salts, weight, pb.inh)) throw usageError("--salts", r.why);
  double sum = 0.0;
  if (readySaltMixture(pb.inh, weight, sum)) {
    pb.notes.push_back("the salt fractions sum to " + sumText(static_cast<float>(sum)) +
                       "; they have been normalised");
  }
}

// The value of a decimal text in double precision (a d or D exponent read as e).
double decimalValue(std::string_view text) {
  std::string s(trim(text));
  for (char& ch : s) {
    if (ch == 'd' || ch == 'D') ch = 'e';
  }
  return std::strtod(s.c_str(), nullptr);
}

// Decimals written in a number's text (6 when it has an exponent).
int decimalsOf(std::string_view text) {
  text = trim(text);
  if (text.find_first_of("eEdD") != std::string_view::npos) return 6;
  const std::size_t dot = text.find('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

}  // namespace

Problem readProblem(const CommonArgs& c) {
  Problem pb;
  if (!tempUnitNamed(c.tunit, pb.u.t)) {
    throw usageError("--temperature-unit", "'" + c.tunit + "' is not one of K, C, F");
  }
  if (!presUnitNamed(c.punit, pb.u.p)) {
    throw usageError("--pressure-unit", "'" + c.punit + "' is not one of kPa, MPa, bar, psia, atm");
  }

  if (!c.hasFeed && !c.hasFeedFile) throw usageError("", "one of --feed or --feed-file is required");
  const std::string opt = c.hasFeed ? "--feed" : "--feed-file";
  if (c.hasFeed) {
    if (Refusal r = parseComponentList(c.feed, ',', pb.feed)) throw usageError(opt, r.why);
  } else {
    pb.feed = feedFromFile(c.feedFile);
    pb.inputs.push_back({"--feed-file", c.feedFile});
  }
  float sum = 0.0f;
  bool normalised = false;
  if (Refusal r = readyFeed(pb.feed, sum, normalised)) throw usageError(opt, r.why);
  if (normalised) {
    pb.notes.push_back("the mole fractions sum to " + sumText(sum) + "; they have been normalised");
  }

  if (c.hasMethanol) {
    const float w = realOption("--methanol", c.methanol);
    if (!methanolAmountOk(w))
      throw usageError("--methanol", "must lie between 0 and 50 wt% (got " + c.methanol + ")");
    pb.inh.methanol = true;
    pb.inh.wmeohPct = w;
  }
  if (c.hasSalt) {
    const float w = realOption("--salt", c.salt);
    if (!saltAmountOk(w)) throw usageError("--salt", "must lie between 0 and 100 wt% (got " + c.salt + ")");
    pb.inh.salt = true;
    pb.inh.wsalt = w;
    if (c.hasSalts) saltMixture(c, pb);
  }
  return pb;
}

float realOption(const std::string& option, const std::string& text) {
  float v = 0.0f;
  if (!parseReal(text, v)) throw usageError(option, "'" + text + "' is not a number");
  return v;
}

float temperatureOption(const std::string& option, const std::string& text, const UserUnits& u) {
  const float t = realOption(option, text);
  const float lo = fromKelvin(u.t, kTdataMin);
  const float hi = fromKelvin(u.t, kTdataMax);
  if (t < lo || t > hi) {
    const std::string unit(tempLabel(u.t));
    throw usageError(option, text + " " + unit + " is outside the data range " +
                                 std::string(trim(fixed(lo, 12, 2))) + " to " +
                                 std::string(trim(fixed(hi, 12, 2))) + " " + unit + " (140 K to 330 K)");
  }
  return t;
}

float pressureOption(const std::string& option, const std::string& text) {
  const float p = realOption(option, text);
  if (!(p > 0.0f)) throw usageError(option, "must be greater than 0 (got " + text + ")");
  return p;
}

std::vector<float> temperatureGrid(const std::string& from, const std::string& to, const std::string& step,
                                   const UserUnits& u) {
  temperatureOption("--from", from, u);
  temperatureOption("--to", to, u);
  const float dt = realOption("--step", step);
  if (!(dt > 0.0f)) throw usageError("--step", "must be greater than 0 (got " + step + ")");
  const double a = decimalValue(from);
  const double b = decimalValue(to);
  const double h = decimalValue(step);
  const double count = std::floor(std::fabs(b - a) / h + 1e-9) + 1.0;
  if (count > kMaxCurvePoints) {
    throw usageError("--step", "gives " + std::to_string(static_cast<long long>(count)) +
                                   " temperatures; at most " + std::to_string(kMaxCurvePoints) +
                                   " are allowed");
  }
  const int n = static_cast<int>(count);
  const int d = std::max(decimalsOf(from), decimalsOf(step));
  const double dir = b >= a ? 1.0 : -1.0;
  std::vector<float> temps;
  for (int i = 0; i < n; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", d, a + dir * i * h);
    float t = std::strtof(buf, nullptr);
    if (t == 0.0f) t = 0.0f;  // no negative zero
    temps.push_back(t);
  }
  return temps;
}

}  // namespace meldon::batch
