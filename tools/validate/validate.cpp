#include "validate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <streambuf>

#include "data/loaders.h"
#include "hydrate/predict.h"

namespace meldon::validate {

namespace {

// Atmospheres to megapascals.
constexpr float kMPaPerAtm = 0.101325f;

// Gases by formula, with their substance codes.
struct GasName {
  std::string_view formula;
  int code;
};
constexpr GasName kGases[] = {
    {"CH4", 1}, {"C2H6", 2}, {"C3H8", 3}, {"i-C4H10", 4}, {"n-C4H10", 5}, {"H2S", 6}, {"N2", 7}, {"CO2", 8},
};

// Salts by name, with their salt ids.
constexpr std::string_view kSalts[] = {"NaCl", "Na2SO4", "NaF", "KBr", "KCl", "CaCl2", "MgCl2", "SrCl2"};

// Swallows the few fixed failure messages of the calculation.
struct NullBuf : std::streambuf {
  int overflow(int c) override { return c; }
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool toFloat(std::string_view s, float& v) {
  s = trim(s);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end && std::isfinite(v);
}

std::string lineRef(int lineNo) {
  return "line " + std::to_string(lineNo) + ": ";
}

// A number in a fixed field, the blanks before it dropped.
std::string num(float v, int d) {
  std::string s = fixed(v, 12, d);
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

bool splitCsv(std::string_view record, std::vector<std::string>& fields) {
  fields.clear();
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  std::size_t i = 0;
  const std::size_t n = record.size();
  while (true) {
    std::string field;
    if (i < n && record[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (record[i] == '"') {
          if (i + 1 < n && record[i + 1] == '"') {
            field += '"';
            i += 2;
          } else {
            ++i;
            closed = true;
            break;
          }
        } else {
          field += record[i++];
        }
      }
      if (!closed) return false;
      if (i < n && record[i] != ',') return false;
    } else {
      while (i < n && record[i] != ',') field += record[i++];
    }
    fields.push_back(std::move(field));
    if (i >= n) return true;
    ++i;  // the comma
  }
}

bool readMeasurements(std::istream& in, std::vector<Measurement>& out, std::string& err) {
  out.clear();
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
      err = lineRef(lineNo) + "unbalanced quotes";
      return false;
    }
    if (f.size() != 7) {
      err = lineRef(lineNo) + "expected 7 fields, found " + std::to_string(f.size());
      return false;
    }
    Measurement m;
    m.system = std::string(trim(f[0]));
    m.composition = std::string(trim(f[1]));
    m.inhibitor = std::string(trim(f[2]));
    m.source = f[6];
    m.lineNo = lineNo;
    if (!toFloat(f[3], m.inhWtPercent) || m.inhWtPercent < 0.0f) {
      err = lineRef(lineNo) + "inhibitor_wt_percent is not a number >= 0";
      return false;
    }
    if (!toFloat(f[4], m.T_K) || m.T_K <= 0.0f) {
      err = lineRef(lineNo) + "T_K is not a positive number";
      return false;
    }
    if (!toFloat(f[5], m.P_MPa) || m.P_MPa <= 0.0f) {
      err = lineRef(lineNo) + "P_MPa is not a positive number";
      return false;
    }
    out.push_back(std::move(m));
  }
  if (header) {
    err = "the file is empty";
    return false;
  }
  return true;
}

bool parseMixture(const Measurement& m, Mixture& mix, std::string& err) {
  mix = Mixture{};
  const std::string ref = lineRef(m.lineNo);

  // Composition: formula=fraction items joined by ';'.
  std::string_view rest = m.composition;
  float total = 0.0f;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string_view item = trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    const std::size_t eq = item.find('=');
    const std::string_view formula = trim(item.substr(0, eq));
    float z = 0.0f;
    if (eq == std::string_view::npos || !toFloat(item.substr(eq + 1), z) || z <= 0.0f) {
      err = ref + "composition item \"" + std::string(item) + "\" is not formula=fraction";
      return false;
    }
    int code = 0;
    for (const GasName& g : kGases) {
      if (g.formula == formula) code = g.code;
    }
    if (code == 0) {
      err = ref + "unknown gas \"" + std::string(formula) + "\"";
      return false;
    }
    if (mix.ncomp == kMaxComp) {
      err = ref + "more than 20 components";
      return false;
    }
    ++mix.ncomp;
    mix.icode(mix.ncomp) = code;
    mix.zfeed(mix.ncomp) = z;
    total += z;
  }
  if (mix.ncomp == 0) {
    err = ref + "empty composition";
    return false;
  }
  for (int i = 1; i <= mix.ncomp; ++i) mix.zfeed(i) = mix.zfeed(i) / total;

  // Inhibitor: a name, optionally followed by ':' and a label.
  const std::string_view inh = trim(std::string_view(m.inhibitor).substr(0, m.inhibitor.find(':')));
  if (inh == "none" || inh.empty()) {
    if (m.inhWtPercent != 0.0f) {
      err = ref + "inhibitor_wt_percent given without an inhibitor";
      return false;
    }
    return true;
  }
  if (inh == "MeOH" || inh == "methanol") {
    if (m.inhWtPercent > 50.0f) {
      err = ref + "methanol above 50 wt%";
      return false;
    }
    mix.wmeoh = m.inhWtPercent / 100.0f;
    return true;
  }
  for (int k = 0; k < 8; ++k) {
    if (kSalts[k] == inh) {
      mix.isalt = k + 1;
      mix.wsalt = m.inhWtPercent;
      return true;
    }
  }
  err = ref + "unknown inhibitor \"" + std::string(inh) + "\"";
  return false;
}

Predicted predict(const Mixture& mix, float T_K) {
  static NullBuf nullBuf;
  static std::ostream nullOut(&nullBuf);

  State st;
  st.scr.os = &nullOut;
  st.eos.ieos = 1;
  st.feed.ncomp = mix.ncomp;
  for (int i = 1; i <= mix.ncomp; ++i) {
    st.feed.icode(i) = mix.icode(i);
    st.feed.zfeed(i) = mix.zfeed(i);
  }
  int ierr = 0;
  propld(st, st.feed.ncomp, st.feed.zfeed, ierr);
  Predicted out;
  if (ierr != 0) return out;

  // The brine as the prediction menu sets it: one salt, NaCl unless named.
  st.inh.nsalt = 1;
  st.inh.isalt(1) = mix.isalt != 0 ? mix.isalt : 1;
  st.inh.smolp(1) = 1.0f;
  saltld(st);
  st.inh.wsalt = mix.isalt != 0 ? mix.wsalt : 0.0f;
  st.inh.wmeoh = mix.wmeoh;

  st.pred.tempk = T_K;
  hydpred(st);
  out.istruc = st.pred.istruc;
  out.ok = st.pred.noconv(st.pred.istruc) == 0;
  out.P_MPa = st.pred.peq(st.pred.istruc) * kMPaPerAtm;
  if (!(out.P_MPa > 0.0f) || !std::isfinite(out.P_MPa)) out.ok = false;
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
  if (mix.isalt != 0) name += " in " + std::string(kSalts[mix.isalt - 1]) + " brine";
  if (mix.wmeoh > 0.0f) name += " in methanol solution";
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
    const std::string structure = e.pred.istruc == 1 ? "I" : "II";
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

}  // namespace meldon::validate
