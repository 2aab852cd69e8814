#include "validate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <streambuf>

#include "hydrate/predict.h"
#include "problem/curve.h"
#include "problem/problem.h"
#include "problem/study.h"
#include "problem/text.h"
#include "problem/units.h"
#include "toolkit/csv.h"
#include "toolkit/error.h"

namespace meldon::validate {

namespace {

// Swallows the few fixed failure messages of the calculation.
struct NullBuf : std::streambuf {
  int overflow(int c) override { return c; }
};

std::string lineRef(int lineNo) {
  return "line " + std::to_string(lineNo) + ": ";
}

// A number in a fixed field, the blanks before it dropped; in exponent
// form when it is too large for the field.
std::string num(float v, int d) {
  std::string s = fixedOrExponent(v, 12, d);
  return std::string(trim(s));
}

// A pressure with four significant digits (at most five decimals), so that
// 0.03951 and 74.29 MPa keep the digits they were measured with.
std::string pressure(float v) {
  int d = 3;
  if (v > 0.0f && std::isfinite(v)) d = std::clamp(3 - static_cast<int>(std::floor(std::log10(v))), 0, 5);
  return num(v, d);
}

// A number with its sign; one that rounds to zero has none.
std::string signedNum(float v, int d) {
  std::string s = num(v, d);
  if (s.find_first_not_of("-0.") == std::string::npos) return s[0] == '-' ? s.substr(1) : s;
  if (v > 0.0f) s.insert(0, "+");
  return s;
}

// Display width of UTF-8 text: one column per character.
int width(std::string_view s) {
  int w = 0;
  for (char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++w;
  }
  return w;
}

// Writes a Markdown table with its columns padded to a common width.
// align holds 'l' or 'r' per column.
void writeMarkdown(std::ostream& os, const std::vector<std::string>& head, std::string_view align,
                   const std::vector<std::vector<std::string>>& rows) {
  const std::size_t ncol = head.size();
  std::vector<int> w(ncol, 3);
  for (std::size_t c = 0; c < ncol; ++c) {
    w[c] = std::max(w[c], width(head[c]));
    for (const auto& r : rows) w[c] = std::max(w[c], width(r[c]));
  }
  auto cell = [&](const std::string& text, std::size_t c) {
    const std::string pad(static_cast<std::size_t>(w[c] - width(text)), ' ');
    return align[c] == 'r' ? pad + text : text + pad;
  };
  auto row = [&](const std::vector<std::string>& r) {
    os << '|';
    for (std::size_t c = 0; c < ncol; ++c) os << ' ' << cell(r[c], c) << " |";
    os << '\n';
  };
  row(head);
  os << '|';
  for (std::size_t c = 0; c < ncol; ++c) {
    const std::string dashes(static_cast<std::size_t>(w[c]), '-');
    os << ' ' << (align[c] == 'r' ? dashes.substr(1) + ":" : dashes) << " |";
  }
  os << '\n';
  for (const auto& r : rows) row(r);
}

}  // namespace

std::vector<Measurement> readMeasurements(std::istream& in) {
  std::vector<Measurement> out;
  std::string text;
  std::vector<std::string> f;
  int lineNo = 0;
  bool header = true;
  while (std::getline(in, text)) {
    ++lineNo;
    if (trim(text).empty()) continue;
    if (header) {
      header = false;
      continue;
    }
    if (!splitCsv(text, f)) {
      throw ToolError{kExitUsage, lineRef(lineNo) + "unbalanced quotes"};
    }
    if (f.size() != 7) {
      throw ToolError{kExitUsage, lineRef(lineNo) + "expected 7 fields, found " + std::to_string(f.size())};
    }
    Measurement m;
    m.system = std::string(trim(f[0]));
    m.composition = std::string(trim(f[1]));
    m.inhibitor = std::string(trim(f[2]));
    m.source = f[6];
    m.lineNo = lineNo;
    // A number beyond the float range is said to be so; a value a
    // measurement cannot have is refused with the rule the other tools
    // apply to it.
    const auto outOfRange = [&](const char* column, std::string_view typed) {
      return ToolError{
          kExitUsage, lineRef(lineNo) + column + ": " + numberFault(trim(typed), NumberRead::outOfRange, "")};
    };
    NumberRead r = readReal(f[3], m.inhWtPercent);
    if (r == NumberRead::outOfRange) throw outOfRange("inhibitor_wt_percent", f[3]);
    if (r != NumberRead::ok || m.inhWtPercent < 0.0f) {
      throw ToolError{kExitUsage, lineRef(lineNo) + "inhibitor_wt_percent is not a number >= 0"};
    }
    r = readReal(f[4], m.T_K);
    if (r == NumberRead::outOfRange) throw outOfRange("T_K", f[4]);
    if (r != NumberRead::ok || m.T_K <= 0.0f) {
      throw ToolError{kExitUsage, lineRef(lineNo) + "T_K is not a positive number"};
    }
    if (Refusal why = kelvinInDataRange("T_K", m.T_K, trim(f[4]))) {
      throw ToolError{kExitUsage, lineRef(lineNo) + why.why};
    }
    r = readReal(f[5], m.P_MPa);
    if (r == NumberRead::outOfRange) throw outOfRange("P_MPa", f[5]);
    if (r != NumberRead::ok || m.P_MPa <= 0.0f) {
      throw ToolError{kExitUsage, lineRef(lineNo) + "P_MPa is not a positive number"};
    }
    out.push_back(std::move(m));
  }
  if (header) {
    throw ToolError{kExitUsage, "the file is empty"};
  }
  return out;
}

Mixture parseMixture(const Measurement& m) {
  Mixture mix;
  const std::string ref = lineRef(m.lineNo);

  // Composition: name=amount items joined by ';', read and readied by the
  // rule of meldon-batch's --feed (mole fractions, or mol % when an amount
  // exceeds 1; checked, brought to a sum of one, formers first).
  std::vector<TypedAmount> items;
  AmountReading reading;
  float sum = 0.0f;
  bool normalised = false;
  Refusal r = parseAmountList(m.composition, ';', items);
  if (!r) r = feedOfAmounts(items, false, mix.feed, reading);
  if (!r) r = readyFeed(mix.feed, sum, normalised);
  if (r) throw ToolError{kExitUsage, ref + "composition: " + r.why};

  // Inhibitor: a name, optionally followed by ':' and a label.
  const std::string_view inh = trim(std::string_view(m.inhibitor).substr(0, m.inhibitor.find(':')));
  if (inh == "none" || inh.empty()) {
    if (m.inhWtPercent != 0.0f) {
      throw ToolError{kExitUsage, ref + "inhibitor_wt_percent given without an inhibitor"};
    }
    return mix;
  }
  if (inh == "MeOH" || inh == "methanol") {
    mix.inh.organic = true;
    mix.inh.organicWtPercent = m.inhWtPercent;
  } else if (const int id = saltId(inh); id != 0) {
    mix.inh.salt = true;
    mix.inh.saltIds(1) = id;
    mix.inh.saltWtPercent = m.inhWtPercent;
  } else {
    throw ToolError{kExitUsage, ref + "unknown inhibitor \"" + std::string(inh) + "\""};
  }
  // The amounts meldon-batch takes: methanol up to 50 wt%, salt below 100.
  if (Refusal r = checkInhibitor(mix.inh)) throw ToolError{kExitUsage, ref + r.why};
  return mix;
}

Predicted predict(const Mixture& mix, float T_K) {
  static NullBuf nullBuf;
  static std::ostream nullOut(&nullBuf);

  State st;
  st.scr.os = &nullOut;
  Predicted out;
  if (loadProblem(st, mix.feed, mix.inh) != 0) return out;
  st.pred.tempk = T_K;
  hydpred(st);
  out.istruc = st.pred.istruc;
  out.ok = predictionConverged(st);
  out.P_MPa = st.pred.peq(st.pred.istruc) * kMpaPerAtm;
  return out;
}

float logSlope(float tLow, float pLow, float tHigh, float pHigh) {
  return (std::log(pHigh) - std::log(pLow)) / (tHigh - tLow);
}

float tempDeviation(float pPred, float pMeas, float slope) {
  return (std::log(pPred) - std::log(pMeas)) / slope;
}

LocalSlope localSlope(float below, float above, bool predictedHigh) {
  auto usable = [](float s) { return std::isfinite(s) && s > 0.0f; };
  LocalSlope out;
  if (usable(below) && usable(above) && below <= kKinkRatio * above && above <= kKinkRatio * below) {
    out.side = SlopeSide::central;
    out.value = 0.5f * (below + above);
  } else if (predictedHigh && usable(below)) {
    out.side = SlopeSide::below;
    out.value = below;
  } else if (!predictedHigh && usable(above)) {
    out.side = SlopeSide::above;
    out.value = above;
  }
  return out;
}

Evaluated evaluate(const Measurement& m, const Mixture& mix) {
  Evaluated e;
  e.meas = m;
  e.pred = predict(mix, m.T_K);
  if (!e.pred.ok) return e;
  e.dP_pct = 100.0f * (e.pred.P_MPa - m.P_MPa) / m.P_MPa;

  const float tLow = m.T_K - kSlopeStep;
  const float tHigh = m.T_K + kSlopeStep;
  const Predicted low = predict(mix, tLow);
  const Predicted high = predict(mix, tHigh);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float below = low.ok ? logSlope(tLow, low.P_MPa, m.T_K, e.pred.P_MPa) : nan;
  const float above = high.ok ? logSlope(m.T_K, e.pred.P_MPa, tHigh, high.P_MPa) : nan;
  const LocalSlope s = localSlope(below, above, e.pred.P_MPa > m.P_MPa);
  e.slope = s.side;
  if (s.side != SlopeSide::none) e.dT_K = tempDeviation(e.pred.P_MPa, m.P_MPa, s.value);
  return e;
}

float median(std::vector<float> values) {
  if (values.empty()) return 0.0f;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n % 2 == 1) return values[n / 2];
  return 0.5f * (values[n / 2 - 1] + values[n / 2]);
}

float mean(const std::vector<float>& values) {
  if (values.empty()) return 0.0f;
  float s = 0.0f;
  for (float v : values) s += v;
  return s / static_cast<float>(values.size());
}

GroupStats summarise(std::string_view name, const std::vector<Evaluated>& pts,
                     const std::vector<int>& members) {
  GroupStats g;
  g.name = std::string(name);
  std::vector<float> dp, dt;
  for (int i : members) {
    const Evaluated& e = pts[static_cast<std::size_t>(i)];
    ++g.points;
    if (!e.pred.ok) {
      ++g.failed;
      continue;
    }
    dp.push_back(std::fabs(e.dP_pct));
    if (e.slope != SlopeSide::none) dt.push_back(std::fabs(e.dT_K));
    if (g.worst < 0 || std::fabs(e.dP_pct) > std::fabs(pts[static_cast<std::size_t>(g.worst)].dP_pct)) {
      g.worst = i;
    }
  }
  g.medianDP = median(dp);
  g.meanDP = mean(dp);
  g.withDT = static_cast<int>(dt.size());
  g.medianDT = median(dt);
  g.meanDT = mean(dt);
  return g;
}

std::string systemName(const Measurement& m, const Mixture& mix) {
  const std::string_view label = trim(m.system);
  std::string name(label.substr(0, label.find(' ')));
  if (mix.inh.salt) name += " in " + std::string(saltName(mix.inh.saltIds(1))) + " brine";
  if (mix.inh.organic && mix.inh.organicWtPercent > 0.0f) name += " in methanol solution";
  return name;
}

bool isQuadruplePoint(std::string_view system) {
  while (!system.empty()) {
    const std::size_t sp = system.find(' ');
    const std::string_view word = system.substr(0, sp);
    if (word.size() >= 2 && word[0] == 'Q' &&
        word.find_first_not_of("0123456789", 1) == std::string_view::npos) {
      return true;
    }
    system = sp == std::string_view::npos ? std::string_view{} : system.substr(sp + 1);
  }
  return false;
}

std::vector<Group> groupBy(const std::vector<std::string>& keys) {
  std::vector<Group> groups;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == keys[i]; });
    if (it == groups.end()) {
      groups.push_back({keys[i], {}});
      it = groups.end() - 1;
    }
    it->members.push_back(static_cast<int>(i));
  }
  return groups;
}

void writeTable(std::ostream& os, std::string_view firstColumn, const std::vector<GroupStats>& rows,
                const std::vector<Evaluated>& pts) {
  const std::vector<std::string> head = {std::string(firstColumn),
                                         "points",
                                         "failed",
                                         "median abs ΔP %",
                                         "mean abs ΔP %",
                                         "median abs ΔT K",
                                         "mean abs ΔT K",
                                         "worst: T K",
                                         "P meas MPa",
                                         "P pred MPa",
                                         "ΔP %",
                                         "ΔT K"};
  std::vector<std::vector<std::string>> cells;
  for (const GroupStats& g : rows) {
    std::vector<std::string> r = {g.name, std::to_string(g.points), std::to_string(g.failed)};
    if (g.worst < 0) {
      r.resize(head.size(), "-");
    } else {
      const Evaluated& w = pts[static_cast<std::size_t>(g.worst)];
      r.push_back(num(g.medianDP, 1));
      r.push_back(num(g.meanDP, 1));
      r.push_back(g.withDT > 0 ? num(g.medianDT, 2) : "-");
      r.push_back(g.withDT > 0 ? num(g.meanDT, 2) : "-");
      r.push_back(num(w.meas.T_K, 2));
      r.push_back(pressure(w.meas.P_MPa));
      r.push_back(pressure(w.pred.P_MPa));
      r.push_back(signedNum(w.dP_pct, 1));
      r.push_back(w.slope != SlopeSide::none ? signedNum(w.dT_K, 2) : "-");
    }
    cells.push_back(std::move(r));
  }
  writeMarkdown(os, head, "lrrrrrrrrrrr", cells);
}

void writePoints(std::ostream& os, const std::vector<Evaluated>& pts) {
  const std::vector<std::string> head = {"System",    "inhibitor", "T K",  "P meas MPa", "P pred MPa",
                                         "structure", "ΔP %",      "ΔT K", "slope"};
  std::vector<std::vector<std::string>> cells;
  for (const Evaluated& e : pts) {
    std::vector<std::string> r = {e.meas.system, e.meas.inhibitor, num(e.meas.T_K, 2),
                                  pressure(e.meas.P_MPa)};
    const std::string structure(text(structureOf(e.pred.istruc)));
    if (e.pred.ok) {
      r.push_back(pressure(e.pred.P_MPa));
      r.push_back(structure);
      r.push_back(signedNum(e.dP_pct, 1));
      switch (e.slope) {
        case SlopeSide::none:
          r.insert(r.end(), {"-", "-"});
          break;
        case SlopeSide::central:
          r.insert(r.end(), {signedNum(e.dT_K, 2), "central"});
          break;
        case SlopeSide::below:
          r.insert(r.end(), {signedNum(e.dT_K, 2), "below"});
          break;
        case SlopeSide::above:
          r.insert(r.end(), {signedNum(e.dT_K, 2), "above"});
          break;
      }
    } else {
      r.insert(r.end(), {"failed", structure, "-", "-", "-"});
    }
    cells.push_back(std::move(r));
  }
  writeMarkdown(os, head, "llrrrlrrl", cells);
}

void writeSources(std::ostream& os, const std::vector<Measurement>& meas) {
  std::vector<std::string> sources;
  for (const Measurement& m : meas) sources.push_back(m.source);
  std::vector<std::vector<std::string>> cells;
  for (const Group& g : groupBy(sources)) {
    std::vector<std::string> systems;
    for (int i : g.members) systems.push_back(meas[static_cast<std::size_t>(i)].system);
    std::string labels;
    for (const Group& s : groupBy(systems)) labels += (labels.empty() ? "" : ", ") + s.name;
    cells.push_back({g.name, std::to_string(g.members.size()), labels});
  }
  writeMarkdown(os, {"source", "points", "System labels"}, "lrl", cells);
}

}  // namespace meldon::validate
