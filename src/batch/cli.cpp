#include "batch/cli.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/feedinput.h"
#include "batch/report.h"
#include "batch/screening.h"
#include "batch/text.h"
#include "data/screen.h"
#include "data/tables.h"

namespace meldon::batch {

namespace {

constexpr int kMaxTemperatures = 10000;   // rows of one curve
constexpr float kMethanolMaxPct = 50.0f;  // limit of the methanol model, wt%
constexpr float kSaltMaxPct = 100.0f;     // a brine must hold some water, wt%
constexpr float kSumNote = 0.001f;        // fractions summing this far from 1 are normalised

// A refusal of the command line: the option concerned and why.
struct Refusal {
  std::string text;
  bool any() const { return !text.empty(); }
};

Refusal refuse(const std::string& option, const std::string& why) {
  return {option + ": " + why};
}

// Options shared by every subcommand.
struct Common {
  std::string feed, feedFile, tunit = "C", punit = "bar", methanol, salt, salts, basis = "mole";
  CLI::Option* oFeed = nullptr;
  CLI::Option* oFeedFile = nullptr;
  CLI::Option* oMethanol = nullptr;
  CLI::Option* oSalt = nullptr;
  CLI::Option* oSalts = nullptr;
};

// What the shared options describe once read.
struct Problem {
  FeedInput feed;
  InhibitorSpec inh;
  UserUnits u;
  std::vector<std::string> notes;  // shown on standard error before the results
};

const char* const kFeedHelp =
    "Components: methane, ethane, propane, i-butane (isobutane), n-butane, hydrogen-sulfide (H2S), "
    "nitrogen (N2), carbon-dioxide (CO2), n-pentane, isopentane, n-hexane, heptane, octane, nonane, "
    "decane, toluene, or their codes 1-16; letter case, blanks, hyphens and underscores do not matter.\n"
    "Salts: NaCl, Na2SO4, NaF, KBr, KCl, CaCl2, MgCl2, SrCl2.\n"
    "Exit status: 0 results computed, 1 a result out of the data range or not converged, 2 command line "
    "refused.";

void addCommon(CLI::App* sub, Common& c, bool withMethanol) {
  c.oFeed = sub->add_option("--feed", c.feed,
                            "Feed as name=mole fraction pairs, e.g. methane=0.9,ethane=0.07,propane=0.03")
                ->type_name("LIST");
  c.oFeedFile =
      sub->add_option("--feed-file", c.feedFile,
                      "Feed file in the FEED.DAT format: 16 lines, code in columns 1-2, name in 5-32, "
                      "mole fraction in 40-48")
          ->type_name("FILE");
  c.oFeed->excludes(c.oFeedFile);
  c.oFeedFile->excludes(c.oFeed);
  sub->add_option("--temperature-unit", c.tunit, "Temperature unit: K, C or F (default C)")
      ->type_name("UNIT");
  sub->add_option("--pressure-unit", c.punit, "Pressure unit: kPa, MPa, bar, psia or atm (default bar)")
      ->type_name("UNIT");
  if (withMethanol) {
    c.oMethanol =
        sub->add_option("--methanol", c.methanol, "Methanol, wt% in the free water (0-50)")->type_name("WT");
  }
  c.oSalt =
      sub->add_option("--salt", c.salt, "Salt or salt mixture, wt% in the free water (NaCl unless --salts)")
          ->type_name("WT");
  c.oSalts =
      sub->add_option("--salts", c.salts, "Salt mixture as name=fraction pairs, e.g. NaCl=0.7,CaCl2=0.3")
          ->type_name("LIST")
          ->needs(c.oSalt);
  sub->add_option("--basis", c.basis, "Basis of the --salts fractions: mole or weight (default mole)")
      ->type_name("BASIS")
      ->needs(c.oSalts);
  sub->footer(kFeedHelp);
}

Refusal realOption(const std::string& option, const std::string& text, float& v) {
  if (!parseReal(text, v)) return refuse(option, "'" + text + "' is not a number");
  return {};
}

Refusal tempUnitOf(const std::string& text, TempUnit& u) {
  const std::string t = lower(trim(text));
  if (t == "k")
    u = TempUnit::K;
  else if (t == "c")
    u = TempUnit::C;
  else if (t == "f")
    u = TempUnit::F;
  else
    return refuse("--temperature-unit", "'" + text + "' is not one of K, C, F");
  return {};
}

Refusal presUnitOf(const std::string& text, PresUnit& u) {
  const std::string t = lower(trim(text));
  if (t == "kpa")
    u = PresUnit::kPa;
  else if (t == "mpa")
    u = PresUnit::MPa;
  else if (t == "bar")
    u = PresUnit::bar;
  else if (t == "psia" || t == "psi")
    u = PresUnit::psia;
  else if (t == "atm")
    u = PresUnit::atm;
  else
    return refuse("--pressure-unit", "'" + text + "' is not one of kPa, MPa, bar, psia, atm");
  return {};
}

int saltId(std::string_view name) {
  const std::string key = lower(trim(name));
  for (int id = 1; id <= kNumSalts; ++id) {
    if (lower(trim(kSalts[id - 1].sname)) == key) return id;
  }
  return 0;
}

// The salt mixture, converted between the mole and weight bases with the
// molar masses as the salt-mixture entry converts them.
Refusal saltMixture(const std::string& text, const std::string& basis, Problem& pb) {
  const std::string b = lower(trim(basis));
  if (b != "mole" && b != "weight") return refuse("--basis", "'" + basis + "' is not mole or weight");
  InhibitorSpec& inh = pb.inh;
  inh.nsalt = 0;
  for (std::string_view item : split(text, ',')) {
    item = trim(item);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos)
      return refuse("--salts", "'" + std::string(item) + "' is not of the form salt=fraction");
    const std::string name(trim(item.substr(0, eq)));
    const std::string frac(trim(item.substr(eq + 1)));
    const int id = saltId(name);
    if (id == 0) return refuse("--salts", "unknown salt '" + name + "'");
    float x = 0.0f;
    if (!parseReal(frac, x) || x <= 0.0f) {
      return refuse("--salts", "'" + frac + "' is not a positive fraction (salt " + name + ")");
    }
    for (int k = 1; k <= inh.nsalt; ++k) {
      if (inh.isalt(k) == id) return refuse("--salts", name + " is listed twice");
    }
    if (inh.nsalt == kMaxSalt) return refuse("--salts", "more than 8 salts");
    ++inh.nsalt;
    inh.isalt(inh.nsalt) = id;
    (b == "mole" ? inh.smolp : inh.swtp)(inh.nsalt) = x;
  }
  SaltVec& given = b == "mole" ? inh.smolp : inh.swtp;
  SaltVec& other = b == "mole" ? inh.swtp : inh.smolp;
  float s = 0.0f;
  for (int k = 1; k <= inh.nsalt; ++k) s += given(k);
  if (std::fabs(s - 1.0f) >= kSumNote) {
    pb.notes.push_back("the salt fractions sum to " + std::string(trim(fixed(s, 12, 4))) +
                       "; they have been normalised");
  }
  if (s != 1.0f) {
    for (int k = 1; k <= inh.nsalt; ++k) given(k) = given(k) / s;
  }
  // Mole basis: w_i = x_i M_i / sum; weight basis: x_i = (w_i / M_i) / sum.
  float t = 0.0f;
  for (int k = 1; k <= inh.nsalt; ++k) {
    const float mw = kSalts[inh.isalt(k) - 1].smw;
    other(k) = b == "mole" ? given(k) * mw : given(k) / mw;
    t += other(k);
  }
  for (int k = 1; k <= inh.nsalt; ++k) other(k) = other(k) / t;
  return {};
}

Refusal readCommon(const Common& c, Problem& pb) {
  if (Refusal r = tempUnitOf(c.tunit, pb.u.t); r.any()) return r;
  if (Refusal r = presUnitOf(c.punit, pb.u.p); r.any()) return r;

  if (c.oFeed->count() == 0 && c.oFeedFile->count() == 0) return {"one of --feed or --feed-file is required"};
  const std::string opt = c.oFeed->count() > 0 ? "--feed" : "--feed-file";
  const std::string why =
      c.oFeed->count() > 0 ? parseFeedList(c.feed, pb.feed) : readFeedFile(c.feedFile, pb.feed);
  if (!why.empty()) return refuse(opt, why);
  if (const std::string w = normaliseFeed(pb.feed); !w.empty()) return refuse(opt, w);
  if (pb.feed.normalised) {
    pb.notes.push_back("the mole fractions sum to " + std::string(trim(fixed(pb.feed.sum, 12, 4))) +
                       "; they have been normalised");
  }
  orderFormersFirst(pb.feed);
  bool former = false;
  for (int i = 1; i <= pb.feed.ncomp; ++i) {
    const GuestRow& g = kGuests[pb.feed.icode(i) - 1];
    former = former || (g.former && !g.countsnsh);
  }
  if (!former) return refuse(opt, "the feed holds no hydrate former of structure I or II");

  if (c.oMethanol != nullptr && c.oMethanol->count() > 0) {
    float w = 0.0f;
    if (Refusal r = realOption("--methanol", c.methanol, w); r.any()) return r;
    if (w < 0.0f || w > kMethanolMaxPct)
      return refuse("--methanol", "must lie between 0 and 50 wt% (got " + c.methanol + ")");
    pb.inh.methanol = true;
    pb.inh.wmeohPct = w;
  }
  if (c.oSalt->count() > 0) {
    float w = 0.0f;
    if (Refusal r = realOption("--salt", c.salt, w); r.any()) return r;
    if (w < 0.0f || w >= kSaltMaxPct)
      return refuse("--salt", "must lie between 0 and 100 wt% (got " + c.salt + ")");
    pb.inh.salt = true;
    pb.inh.wsalt = w;
    if (c.oSalts->count() > 0) {
      if (Refusal r = saltMixture(c.salts, c.basis, pb); r.any()) return r;
    }
  }
  return {};
}

// A temperature option in user units, inside the 140-330 K data range.
Refusal temperatureOption(const std::string& option, const std::string& text, const UserUnits& u, float& t) {
  if (Refusal r = realOption(option, text, t); r.any()) return r;
  const float lo = fromKelvin(u.t, kTminK);
  const float hi = fromKelvin(u.t, kTmaxK);
  if (t < lo || t > hi) {
    return refuse(option, text + " " + std::string(tempLabel(u.t)) + " is outside the data range " +
                              std::string(trim(fixed(lo, 12, 2))) + " to " +
                              std::string(trim(fixed(hi, 12, 2))) + " " + std::string(tempLabel(u.t)) +
                              " (140 K to 330 K)");
  }
  return {};
}

Refusal pressureOption(const std::string& option, const std::string& text, float& p) {
  if (Refusal r = realOption(option, text, p); r.any()) return r;
  if (!(p > 0.0f)) return refuse(option, "must be greater than 0 (got " + text + ")");
  return {};
}

// Decimals written in a number's text (6 when it has an exponent).
int decimalsOf(const std::string& text) {
  if (text.find_first_of("eE") != std::string::npos) return 6;
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

// The temperatures from..to in steps: each is the decimal number a user
// would type (from + i*step, rounded to the decimals given), read as the
// interactive reader reads it.
Refusal temperatureGrid(const std::string& from, const std::string& to, const std::string& step,
                        const UserUnits& u, std::vector<float>& temps) {
  float t1 = 0.0f, t2 = 0.0f, dt = 0.0f;
  if (Refusal r = temperatureOption("--from", from, u, t1); r.any()) return r;
  if (Refusal r = temperatureOption("--to", to, u, t2); r.any()) return r;
  if (Refusal r = realOption("--step", step, dt); r.any()) return r;
  if (!(dt > 0.0f)) return refuse("--step", "must be greater than 0 (got " + step + ")");
  const double a = std::strtod(trim(from).data(), nullptr);
  const double b = std::strtod(trim(to).data(), nullptr);
  const double h = std::strtod(trim(step).data(), nullptr);
  const double span = std::fabs(b - a);
  const double count = std::floor(span / h + 1e-9) + 1.0;
  if (count > kMaxTemperatures) {
    return refuse("--step", "gives " + std::to_string(static_cast<long long>(count)) +
                                " temperatures; at most " + std::to_string(kMaxTemperatures) +
                                " are allowed");
  }
  const int n = static_cast<int>(count);
  const int d = std::max({decimalsOf(std::string(trim(from))), decimalsOf(std::string(trim(step)))});
  const double dir = b >= a ? 1.0 : -1.0;
  temps.clear();
  for (int i = 0; i < n; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", d, a + dir * i * h);
    float t = std::strtof(buf, nullptr);
    if (t == 0.0f) t = 0.0f;  // no negative zero
    temps.push_back(t);
  }
  return {};
}

// Opens an output file before anything is computed, so that a path that
// cannot be written refuses the command line.
Refusal openOutput(const std::string& option, const std::string& path, std::ofstream& f) {
  f.open(path, std::ios::out | std::ios::trunc);
  if (!f) return refuse(option, "cannot write " + path);
  return {};
}

std::string tempText(const UserUnits& u, float tk) {
  return std::string(trim(fixed(fromKelvin(u.t, tk), 12, 2))) + " " + std::string(tempLabel(u.t));
}

std::string presText(const UserUnits& u, float patm) {
  return std::string(trim(presField(u, patm, 16))) + " " + std::string(presLabel(u.p));
}

std::string structureText(int istruc) {
  return istruc == 1 ? "structure I" : "structure II";
}

void header(std::ostream& out, const Model& m) {
  out << "Feed: " << describeFeed(m.fresh) << "\n";
  out << "Inhibitor: " << describeInhibitor(m.inh) << "\n";
}

// ---------------------------------------------------------------------------
// Subcommands.

struct CurveArgs {
  std::string from, to, step, csv, svg;
};

int runCurve(const Problem& pb, const CurveArgs& a, std::ostream& out, std::ostream& err, bool progress) {
  std::vector<float> temps;
  if (Refusal r = temperatureGrid(a.from, a.to, a.step, pb.u, temps); r.any()) {
    err << "meldon-batch curve: " << r.text << "\n";
    return kExitUsage;
  }
  std::ofstream csv, svg;
  if (!a.csv.empty()) {
    if (Refusal r = openOutput("--csv", a.csv, csv); r.any()) {
      err << "meldon-batch curve: " << r.text << "\n";
      return kExitUsage;
    }
  }
  if (!a.svg.empty()) {
    if (Refusal r = openOutput("--svg", a.svg, svg); r.any()) {
      err << "meldon-batch curve: " << r.text << "\n";
      return kExitUsage;
    }
  }
  for (const std::string& n : pb.notes) err << "meldon-batch: note: " << n << "\n";

  auto m = std::make_unique<Model>();
  loadModel(*m, pb.feed, pb.inh, err);
  const bool inhibited = pb.inh.methanol || pb.inh.salt;
  const bool reference = inhibited && svg.is_open();
  const int total = static_cast<int>(temps.size()) * (reference ? 2 : 1);
  int done = 0;
  const auto tick = [&] {
    ++done;
    if (progress && total >= 10)
      err << "\rmeldon-batch: " << done << "/" << total << " temperatures" << std::flush;
  };

  std::vector<CurveRow> rows;
  bool allConverged = true;
  for (const float t : temps) {
    rows.push_back({t, hydratePoint(*m, toKelvin(pb.u.t, t))});
    allConverged = allConverged && rows.back().p.converged;
    tick();
  }
  std::vector<CurveRow> free;
  float ticeFree = 273.15f;
  if (reference) {
    auto m0 = std::make_unique<Model>();
    loadModel(*m0, pb.feed, InhibitorSpec{}, err);
    ticeFree = m0->tice;
    for (const float t : temps) {
      free.push_back({t, hydratePoint(*m0, toKelvin(pb.u.t, t))});
      tick();
    }
  }
  if (progress && total >= 10) err << "\r" << blanks(48) << "\r" << std::flush;

  header(out, *m);
  out << "Ice point: " << tempText(pb.u, m->tice) << "\n\n";
  out << curveTable(pb.u, rows, m->tice);
  if (!allConverged)
    out << "\nno: the hydrate pressure search did not converge; no result at that temperature\n";

  if (csv.is_open()) {
    csv << curveCsv(pb.u, rows, m->tice);
    csv.close();
  }
  if (svg.is_open()) {
    Plot plot;
    plot.u = pb.u;
    plot.title = "Hydrate curve";
    plot.subtitle = "Feed: " + describeFeed(m->fresh);
    plot.curve = rows;
    plot.tice = m->tice;
    plot.curveLabel = inhibited ? "with " + describeInhibitor(pb.inh) : "without inhibitor";
    plot.reference = free;
    plot.referenceLabel = "without inhibitor";
    plot.ticeReference = ticeFree;
    svg << curveSvg(plot);
    svg.close();
  }
  return allConverged ? kExitOk : kExitNoResult;
}

struct TemperatureArgs {
  std::string pressure;
};

// The formation temperature at patm in words, and whether there is one.
bool formationText(const Formation& f, const UserUnits& u, float patm, float tice, std::string& text) {
  switch (f.status) {
    case Search::found:
      text = "Hydrate formation temperature at " + presText(u, patm) + ": " + tempText(u, f.at.tempk) + " (" +
             structureText(f.at.istruc) + ", " + std::string(phaseLabel(f.at.iphase, f.at.tempk, tice)) + ")";
      return true;
    case Search::belowRange:
      text = "No hydrate formation temperature in the data range at " + presText(u, patm) + ": even at " +
             tempText(u, f.at.tempk) + " the hydrate pressure is " + presText(u, f.at.peq) +
             ", so hydrates form only below that temperature (the data range ends at " + tempText(u, kTminK) +
             ")";
      return false;
    case Search::aboveRange:
      text = "No hydrate formation temperature in the data range at " + presText(u, patm) + ": at " +
             tempText(u, kTmaxK) + " the hydrate pressure is only " + presText(u, f.at.peq) +
             ", so hydrates form at every temperature up to " + tempText(u, kTmaxK) +
             " (the end of the data range)";
      return false;
    case Search::noConvergence:
      if (f.at.converged) {
        text = "No hydrate formation temperature at " + presText(u, patm) +
               ": the hydrate pressure search does not converge above " + tempText(u, f.tlo) +
               ", where the hydrate pressure is only " + presText(u, f.at.peq);
      } else {
        text = "No hydrate formation temperature at " + presText(u, patm) +
               ": the hydrate pressure search did not converge at " + tempText(u, f.at.tempk);
      }
      return false;
  }
  return false;
}

int runTemperature(const Problem& pb, const TemperatureArgs& a, std::ostream& out, std::ostream& err) {
  float p = 0.0f;
  if (Refusal r = pressureOption("--pressure", a.pressure, p); r.any()) {
    err << "meldon-batch temperature: " << r.text << "\n";
    return kExitUsage;
  }
  for (const std::string& n : pb.notes) err << "meldon-batch: note: " << n << "\n";
  auto m = std::make_unique<Model>();
  loadModel(*m, pb.feed, pb.inh, err);
  const float patm = p / presFactor(pb.u.p);
  const Formation f = formationTemperature(*m, patm);
  std::string text;
  const bool ok = formationText(f, pb.u, patm, m->tice, text);
  header(out, *m);
  out << text << "\n";
  return ok ? kExitOk : kExitNoResult;
}

struct MarginArgs {
  std::string temperature, pressure, points, csv;
  CLI::Option* oTemperature = nullptr;
  CLI::Option* oPressure = nullptr;
  CLI::Option* oPoints = nullptr;
};

struct OperatingPoint {
  float t = 0.0f;  // user units
  float p = 0.0f;  // user units
};

Refusal readPoints(const std::string& path, const UserUnits& u, std::vector<OperatingPoint>& pts) {
  std::ifstream in(path);
  if (!in) return refuse("--points", "cannot open " + path);
  std::string rec;
  int n = 0;
  bool first = true;
  while (std::getline(in, rec)) {
    ++n;
    const std::string_view body = trim(rec);
    if (body.empty() || body.front() == '#') continue;
    const std::vector<std::string_view> f = split(body, ',');
    float t = 0.0f, p = 0.0f;
    const bool numeric = f.size() == 2 && parseReal(f[0], t) && parseReal(f[1], p);
    const std::string where = path + " line " + std::to_string(n);
    if (!numeric && first && f.size() == 2 && !parseReal(f[0], t)) {
      first = false;  // a header line such as T_C,P_bar
      continue;
    }
    first = false;
    if (f.size() != 2) return refuse("--points", where + ": expected two columns, temperature and pressure");
    if (!parseReal(f[0], t))
      return refuse("--points", where + ": '" + std::string(trim(f[0])) + "' is not a temperature");
    if (!parseReal(f[1], p))
      return refuse("--points", where + ": '" + std::string(trim(f[1])) + "' is not a pressure");
    const float lo = fromKelvin(u.t, kTminK);
    const float hi = fromKelvin(u.t, kTmaxK);
    if (t < lo || t > hi) {
      return refuse("--points", where + ": temperature " + std::string(trim(f[0])) +
                                    " is outside the data range (140 K to 330 K)");
    }
    if (!(p > 0.0f)) return refuse("--points", where + ": the pressure must be greater than 0");
    pts.push_back({t, p});
  }
  if (pts.empty()) return refuse("--points", path + " holds no operating point");
  return {};
}

int runMargin(const Problem& pb, const MarginArgs& a, std::ostream& out, std::ostream& err) {
  std::vector<OperatingPoint> pts;
  const auto fail = [&](const Refusal& r) {
    err << "meldon-batch margin: " << r.text << "\n";
    return kExitUsage;
  };
  if (a.oPoints->count() > 0) {
    if (Refusal r = readPoints(a.points, pb.u, pts); r.any()) return fail(r);
  } else {
    if (a.oTemperature->count() == 0) return fail({"--temperature is required (or --points)"});
    if (a.oPressure->count() == 0) return fail({"--pressure is required (or --points)"});
    OperatingPoint op;
    if (Refusal r = temperatureOption("--temperature", a.temperature, pb.u, op.t); r.any()) return fail(r);
    if (Refusal r = pressureOption("--pressure", a.pressure, op.p); r.any()) return fail(r);
    pts.push_back(op);
  }
  std::ofstream csv;
  if (!a.csv.empty()) {
    if (Refusal r = openOutput("--csv", a.csv, csv); r.any()) return fail(r);
  }
  for (const std::string& n : pb.notes) err << "meldon-batch: note: " << n << "\n";

  auto m = std::make_unique<Model>();
  loadModel(*m, pb.feed, pb.inh, err);
  header(out, *m);
  out << "\n";
  const std::string tl(tempLabel(pb.u.t));
  const std::string pl(presLabel(pb.u.p));
  const float pf = presFactor(pb.u.p);
  out << rjust("T_" + tl, 10) << rjust("P_" + pl, 14) << rjust("P_hyd_" + pl, 16) << rjust("T_hyd_" + tl, 12)
      << rjust("Subcooling_" + tl, 15) << "  Verdict\n";
  if (csv.is_open()) {
    csv << "T_" << tl << ",P_" << pl << ",P_hyd_" << pl << ",T_hyd_" << tl << ",subcooling_" << tl
        << ",verdict,note\n";
  }
  bool complete = true;
  for (const OperatingPoint& op : pts) {
    const float tk = toKelvin(pb.u.t, op.t);
    const float patm = op.p / pf;
    const Point here = hydratePoint(*m, tk);
    const Formation f = formationTemperature(*m, patm);
    std::string verdict = "NO CONVERGENCE";
    if (here.converged) verdict = patm > here.peq ? "HYDRATE RISK" : "OUTSIDE HYDRATE REGION";
    // Subcooling in the user's degrees, in agreement with the verdict (the
    // two can differ in sign only within the search tolerance).
    std::string thyd, dt, csvThyd, csvDt, note;
    if (f.status == Search::found) {
      const float th = fromKelvin(pb.u.t, f.at.tempk);
      float d = th - op.t;
      if (here.converged && ((patm > here.peq) != (d > 0.0f))) d = 0.0f;
      thyd = fixed(th, 12, 2);
      dt = fixed(d, 15, 2);
      csvThyd = shortest(th);
      csvDt = shortest(d);
    } else if (f.status == Search::belowRange || f.status == Search::aboveRange) {
      const bool below = f.status == Search::belowRange;
      const float bound = fromKelvin(pb.u.t, below ? kTminK : kTmaxK);
      const std::string sign = below ? "<" : ">";
      thyd = rjust(sign + std::string(trim(fixed(bound, 12, 2))), 12);
      dt = rjust(sign + std::string(trim(fixed(bound - op.t, 15, 2))), 15);
      note = below ? "formation temperature below 140 K" : "formation temperature above 330 K";
    } else {
      thyd = rjust("-", 12);
      dt = rjust("-", 15);
      note = "formation temperature search did not converge";
      complete = false;
    }
    if (!here.converged) complete = false;
    const std::string phyd = here.converged ? presField(pb.u, here.peq, 16) : rjust("-", 16);
    out << fixed(op.t, 10, 2) << fixed(op.p, 14, presDecimals(pb.u.p)) << phyd << thyd << dt << "  "
        << verdict << "\n";
    if (csv.is_open()) {
      csv << shortest(op.t) << "," << shortest(op.p) << "," << (here.converged ? shortest(pf * here.peq) : "")
          << "," << csvThyd << "," << csvDt << "," << verdict << "," << note << "\n";
    }
  }
  return complete ? kExitOk : kExitNoResult;
}

struct InhibitorArgs {
  std::string temperature, pressure;
};

int runInhibitor(const Problem& pb, const InhibitorArgs& a, std::ostream& out, std::ostream& err) {
  float t = 0.0f, p = 0.0f;
  if (Refusal r = temperatureOption("--temperature", a.temperature, pb.u, t); r.any()) {
    err << "meldon-batch inhibitor: " << r.text << "\n";
    return kExitUsage;
  }
  if (Refusal r = pressureOption("--pressure", a.pressure, p); r.any()) {
    err << "meldon-batch inhibitor: " << r.text << "\n";
    return kExitUsage;
  }
  for (const std::string& n : pb.notes) err << "meldon-batch: note: " << n << "\n";
  auto m = std::make_unique<Model>();
  loadModel(*m, pb.feed, pb.inh, err);
  const float tk = toKelvin(pb.u.t, t);
  const float patm = p / presFactor(pb.u.p);
  const Dose d = methanolDose(*m, tk, patm);
  header(out, *m);
  const std::string at = tempText(pb.u, tk) + " and " + presText(pb.u, patm);
  const auto pct = [](int tenths) {
    return std::string(trim(fixed(static_cast<float>(tenths) / 10.0f, 8, 1)));
  };
  switch (d.status) {
    case DoseStatus::noneNeeded:
      out << "Methanol needed at " << at << ": none; without methanol the hydrate pressure is already "
          << presText(pb.u, d.at.peq) << ", so the point lies outside the hydrate region\n";
      return kExitOk;
    case DoseStatus::belowMinimum:
      out << "Methanol needed at " << at
          << ": below 2 wt%; 2 wt% in the free water already brings the hydrate "
          << "pressure to " << presText(pb.u, d.at.peq) << " (leaner doses are not computed: the methanol "
          << "solubility correlation is not reliable below 2 wt%)\n";
      return kExitOk;
    case DoseStatus::found:
      out << "Methanol needed at " << at << ": " << pct(d.tenths) << " wt% in the free water\n";
      out << "  hydrate pressure with " << pct(d.tenths) << " wt%: " << presText(pb.u, d.at.peq) << "\n";
      out << "  hydrate pressure with " << pct(d.tenths - 1) << " wt%: " << presText(pb.u, d.below.peq)
          << "\n";
      return kExitOk;
    case DoseStatus::notEnough:
      out << "Methanol needed at " << at
          << ": more than 50 wt%; even 50 wt% in the free water brings the hydrate "
          << "pressure only to " << presText(pb.u, d.at.peq) << ", which is not enough\n";
      return kExitNoResult;
    case DoseStatus::noConvergence:
      out << "Methanol needed at " << at << ": unknown; the hydrate pressure search did not converge with "
          << pct(d.tenths) << " wt% methanol\n";
      return kExitNoResult;
  }
  return kExitNoResult;
}

}  // namespace

int runBatch(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  CLI::App app{"Hydrate curves, formation temperatures, safety margins and methanol doses of a natural gas.",
               "meldon-batch"};
  app.require_subcommand(1);
  app.footer("Run 'meldon-batch SUBCOMMAND --help' for the options of each subcommand.");

  CLI::App* curve =
      app.add_subcommand("curve", "Hydrate pressure and structure over a range of temperatures");
  Common cc;
  CurveArgs ca;
  addCommon(curve, cc, true);
  curve->add_option("--from", ca.from, "First temperature")->required()->type_name("T");
  curve->add_option("--to", ca.to, "Last temperature")->required()->type_name("T");
  curve->add_option("--step", ca.step, "Temperature step (> 0)")->required()->type_name("DT");
  curve->add_option("--csv", ca.csv, "Write the curve as CSV to FILE")->type_name("FILE");
  curve->add_option("--svg", ca.svg, "Draw the curve as SVG to FILE")->type_name("FILE");

  CLI::App* temperature = app.add_subcommand(
      "temperature", "Hydrate formation temperature at a pressure (searched within 140-330 K, to 0.01 K)");
  Common tc;
  TemperatureArgs ta;
  addCommon(temperature, tc, true);
  temperature->add_option("--pressure", ta.pressure, "Pressure")->required()->type_name("P");

  CLI::App* margin = app.add_subcommand(
      "margin",
      "Subcooling of operating points against the hydrate curve: HYDRATE RISK or OUTSIDE HYDRATE REGION");
  Common mc;
  MarginArgs ma;
  addCommon(margin, mc, true);
  ma.oTemperature =
      margin->add_option("--temperature", ma.temperature, "Operating temperature")->type_name("T");
  ma.oPressure = margin->add_option("--pressure", ma.pressure, "Operating pressure")->type_name("P");
  ma.oPoints =
      margin
          ->add_option("--points", ma.points,
                       "CSV file of operating points, one 'temperature,pressure' per line in the chosen "
                       "units (a header line and lines starting with # are skipped)")
          ->type_name("FILE");
  ma.oPoints->excludes(ma.oTemperature)->excludes(ma.oPressure);
  margin->add_option("--csv", ma.csv, "Write the results as CSV to FILE")->type_name("FILE");

  CLI::App* inhibitor = app.add_subcommand(
      "inhibitor",
      "Least methanol dose (to 0.1 wt%) that keeps an operating point outside the hydrate region");
  Common ic;
  InhibitorArgs ia;
  addCommon(inhibitor, ic, false);
  inhibitor->add_option("--temperature", ia.temperature, "Operating temperature")->required()->type_name("T");
  inhibitor->add_option("--pressure", ia.pressure, "Operating pressure")->required()->type_name("P");
  inhibitor->footer(
      std::string(
          "The dose is searched from 2 wt% to 50 wt% methanol in the free water, in steps of 0.1 wt%. "
          "The methanol solubility correlation misbehaves at doses below about 2 wt%, so leaner doses "
          "are not computed: when 2 wt% already suffices the answer is 'below 2 wt%'. A salt given "
          "with --salt stays in the water beside the methanol.\n") +
      kFeedHelp);

  // A first word that is no subcommand is named as such.
  const std::string first = argc >= 2 ? argv[1] : "";
  if (!first.empty() && first[0] != '-' && first != "curve" && first != "temperature" && first != "margin" &&
      first != "inhibitor") {
    err << "meldon-batch: unknown subcommand '" << argv[1] << "' (curve, temperature, margin or inhibitor)\n";
    err << "Run 'meldon-batch --help' for the options.\n";
    return kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      app.exit(e, out, err);
      return kExitOk;
    }
    const std::string sub =
        app.get_subcommands().empty() ? "" : " " + app.get_subcommands().front()->get_name();
    // An argument nobody expected is named before a missing one.
    std::vector<std::string> extra = app.remaining(true);
    std::string why = e.what();
    if (!extra.empty() && dynamic_cast<const CLI::ExtrasError*>(&e) == nullptr) {
      why = "The following argument was not expected: " + extra.front();
    }
    err << "meldon-batch" << sub << ": " << why << "\n";
    err << "Run 'meldon-batch" << sub << " --help' for the options.\n";
    return kExitUsage;
  }

  CLI::App* sub = app.get_subcommands().front();
  const Common& c = sub == curve ? cc : sub == temperature ? tc : sub == margin ? mc : ic;
  Problem pb;
  if (Refusal r = readCommon(c, pb); r.any()) {
    err << "meldon-batch " << sub->get_name() << ": " << r.text << "\n";
    return kExitUsage;
  }
  if (sub == curve) return runCurve(pb, ca, out, err, progress);
  if (sub == temperature) return runTemperature(pb, ta, out, err);
  if (sub == margin) return runMargin(pb, ma, out, err);
  return runInhibitor(pb, ia, out, err);
}

}  // namespace meldon::batch
