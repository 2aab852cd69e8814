#include "batch/chart.h"

#include <algorithm>
#include <cmath>

#include "data/screen.h"
#include "problem/notes.h"
#include "problem/phase.h"
#include "problem/text.h"
#include "toolkit/svg.h"

namespace meldon::batch {

std::string familyColour(int i) {
  static const char* const kColours[] = {"#08519c", "#238b45", "#6a51a3", "#cb181d",
                                         "#ec7014", "#525252", "#1d91c0", "#ae017e"};
  return kColours[i % 8];
}

namespace {

constexpr double kWidth = 860.0;
// Colour of the hydrate region.
constexpr std::string_view kRegionFill = "#cee4f0";
// The ring around a point that carries a note.
constexpr std::string_view kNoteRing = "fill=\"none\" stroke=\"#e6550d\" stroke-width=\"1.5\"";
// Verdicts of operating points and stretches of a profile.
constexpr std::string_view kRiskColour = "#d7301f";
constexpr std::string_view kOutsideColour = "#1a9850";
constexpr std::string_view kUnknownColour = "#969696";
constexpr std::string_view kProfileColour = "#252525";
// Marks and labels on the curves.
constexpr std::string_view kLabelColour = "#333333";

// Plot frame: pixel positions of the plot area and the mapping of user
// temperature (linear) and log10 of the user's absolute pressure to pixels.
struct Frame {
  double left = 90.0, right = 820.0, top = 0.0, bottom = 0.0;
  double tmin = 0.0, tmax = 1.0;  // user temperature
  double lmin = 0.0, lmax = 1.0;  // log10 user pressure, ends of the 1-2-5 axis
  double x(double t) const { return left + (t - tmin) / (tmax - tmin) * (right - left); }
  double y(double logp) const { return bottom - (logp - lmin) / (lmax - lmin) * (bottom - top); }
  SvgBox box() const { return {left, top, right, bottom}; }
};

struct Pt {
  double x, y;
};

// A legend line: a swatch and its text.
struct Legend {
  enum class Swatch { line, dashed, thick, dot, ring, entry, cross, diamond };
  Swatch swatch;
  std::string colour;
  std::string text;
};

std::string strokeOf(const Series& s) {
  return "stroke=\"" + s.colour + "\" stroke-width=\"" + (s.dashed ? "2" : "2.5") + "\"" +
         (s.dashed ? " stroke-dasharray=\"6 4\"" : "");
}

std::string crossAt(double x, double y, std::string_view colour) {
  const std::string a = "stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"";
  return svgLine(x - 4.0, y - 4.0, x + 4.0, y + 4.0, a) + svgLine(x - 4.0, y + 4.0, x + 4.0, y - 4.0, a);
}

std::string diamondAt(double x, double y, std::string_view colour) {
  return svgPolygon({{x, y - 5.5}, {x + 5.5, y}, {x, y + 5.5}, {x - 5.5, y}},
                    "fill=\"white\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"");
}

std::string_view verdictColour(Verdict v) {
  return v == Verdict::hydrateRisk            ? kRiskColour
         : v == Verdict::outsideHydrateRegion ? kOutsideColour
                                              : kUnknownColour;
}

// Contiguous runs of converged points, in pixels.
std::vector<std::vector<Pt>> segments(const Frame& f, const std::vector<CurveRow>& rows, float pf) {
  std::vector<std::vector<Pt>> segs;
  bool open = false;
  for (const CurveRow& r : rows) {
    if (!r.p.converged) {
      open = false;
      continue;
    }
    if (!open) segs.emplace_back();
    open = true;
    const double lp = std::log10(static_cast<double>(pf * r.p.pressureAtm));
    segs.back().push_back({f.x(static_cast<double>(r.tuser)), f.y(lp)});
  }
  return segs;
}

// The runs as lines: one path of two-point pieces per run, inside the frame.
std::string runLines(const Frame& f, const std::vector<std::vector<Pt>>& segs, std::string_view attrs) {
  std::string s;
  for (const auto& seg : segs) {
    std::vector<SvgPoint> pts;
    for (const Pt& p : seg) pts.push_back({p.x, p.y});
    s += svgLinePath(pts, f.box(), attrs);
  }
  return s;
}

// Splits a long description at ", " into lines of at most width characters.
std::vector<std::string> wrap(const std::string& s, std::size_t width) {
  std::vector<std::string> lines;
  std::string cur;
  for (std::string_view part : split(s, ',')) {
    std::string piece(trim(part));
    if (!cur.empty() && cur.size() + 2 + piece.size() > width) {
      lines.push_back(cur + ",");
      cur.clear();
    }
    cur += (cur.empty() ? "" : ", ") + piece;
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::string legendSwatch(const Legend& l, double x, double y) {
  const std::string c = l.colour;
  switch (l.swatch) {
    case Legend::Swatch::line:
      return svgLine(x, y, x + 30.0, y, "stroke=\"" + c + "\" stroke-width=\"2.5\"");
    case Legend::Swatch::dashed:
      return svgLine(x, y, x + 30.0, y, "stroke=\"" + c + "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
    case Legend::Swatch::thick:
      return svgLine(x, y, x + 30.0, y, "stroke=\"" + c + "\" stroke-width=\"4\"");
    case Legend::Swatch::dot:
      return svgCircle(x + 15.0, y, 4.5, "fill=\"" + c + "\" stroke=\"white\" stroke-width=\"1\"");
    case Legend::Swatch::ring:
      return svgCircle(x + 15.0, y, 4.5, kNoteRing);
    case Legend::Swatch::entry:
      return svgCircle(x + 15.0, y, 6.0, "fill=\"none\" stroke=\"" + c + "\" stroke-width=\"2\"");
    case Legend::Swatch::cross:
      return crossAt(x + 15.0, y, c);
    case Legend::Swatch::diamond:
      return diamondAt(x + 15.0, y, c);
  }
  return "";
}

// The user's absolute pressure of p atm, as the curves are drawn.
float drawnPressure(float pf, float patm) {
  return pf * patm;
}

}  // namespace

std::string chartSvg(const Chart& c) {
  const float pf = presFactor(absoluteUnit(c.u.p));
  const std::string tl(tempLabel(c.u.t));
  const std::string pl(presLabel(absoluteUnit(c.u.p)));
  const bool gauge = isGauge(c.u.p);

  // What the chart holds, for its axes and its legend.
  Notes notes = 0;
  bool anyFailed = false, anyChange = false;
  bool anyT = false, anyP = false;
  double tmin = 0.0, tmax = 0.0, pmin = 1.0, pmax = 10.0;
  const auto seeT = [&](double t) {
    tmin = anyT ? std::min(tmin, t) : t;
    tmax = anyT ? std::max(tmax, t) : t;
    anyT = true;
  };
  const auto seeP = [&](double p) {
    if (!(p > 0.0) || !std::isfinite(p)) return;
    pmin = anyP ? std::min(pmin, p) : p;
    pmax = anyP ? std::max(pmax, p) : p;
    anyP = true;
  };
  for (const Series& s : c.curves) {
    notes |= notesOf(s.rows);
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
      const CurveRow& r = s.rows[i];
      seeT(static_cast<double>(r.tuser));
      if (!r.p.converged) {
        anyFailed = true;
        continue;
      }
      seeP(static_cast<double>(drawnPressure(pf, r.p.pressureAtm)));
      if (i > 0 && s.rows[i - 1].p.converged && s.rows[i - 1].p.structure != r.p.structure) anyChange = true;
    }
  }
  for (const ChartPoint& p : c.points) {
    seeT(static_cast<double>(p.t));
    seeP(static_cast<double>(drawnPressure(pf, p.patm)));
  }
  for (const float p : c.missed) seeP(static_cast<double>(drawnPressure(pf, p)));

  // The legend.
  std::vector<Legend> legend;
  for (const Series& s : c.curves) {
    legend.push_back({s.dashed ? Legend::Swatch::dashed : Legend::Swatch::line, s.colour, s.label});
  }
  if (anyChange) {
    legend.push_back({Legend::Swatch::diamond, std::string(kLabelColour),
                      "structure change (" + std::string(text(Structure::I)) + " to " +
                          std::string(text(Structure::II)) + " or " + std::string(text(Structure::II)) +
                          " to " + std::string(text(Structure::I)) + ") between two computed points"});
  }
  if (anyFailed) {
    legend.push_back({Legend::Swatch::cross, std::string(kLabelColour),
                      "no converged hydrate pressure at the temperature crossed on the axis"});
  }
  if (!c.missed.empty()) legend.push_back({Legend::Swatch::cross, std::string(kLabelColour), c.missedLabel});
  if (c.profile) {
    legend.push_back(
        {Legend::Swatch::line, std::string(kProfileColour), "profile outside the hydrate region"});
    legend.push_back({Legend::Swatch::thick, std::string(kRiskColour), "profile inside the hydrate region"});
    if (c.entry >= 0)
      legend.push_back({Legend::Swatch::entry, std::string(kRiskColour), c.entryLabel + " (ringed)"});
  }
  for (const Verdict v : {Verdict::hydrateRisk, Verdict::outsideHydrateRegion, Verdict::noConvergence,
                          Verdict::beyondDataRange}) {
    bool any = false;
    for (const ChartPoint& p : c.points) any = any || p.verdict == v;
    if (!any) continue;
    legend.push_back(
        {Legend::Swatch::dot, std::string(verdictColour(v)),
         std::string(c.profile ? "profile point: " : "operating point: ") + std::string(text(v))});
  }
  for (const NoteInfo& i : kNoteInfo) {
    if ((notes & i.bit) == 0) continue;
    const bool ringed = (i.bit & kPointNotes) != 0;
    legend.push_back(
        {ringed ? Legend::Swatch::ring : Legend::Swatch::line, ringed ? "" : "none",
         "Note " + std::to_string(i.mark) + ": " + std::string(i.label) +
             (ringed ? " (ringed points; marks in the CSV notes column)" : " (the whole curve)")});
  }

  const std::vector<std::string> sub = wrap(c.subtitle, 110);
  Frame f;
  const double legendTop = 56.0 + 16.0 * static_cast<double>(sub.size());
  f.top = legendTop + 16.0 * static_cast<double>(std::max<std::size_t>(legend.size(), 1) - 1) + 40.0;
  f.bottom = f.top + 440.0;
  const double height = f.bottom + 62.0;

  if (!anyT || tmax - tmin <= 0.0) {
    tmin -= 1.0;
    tmax += 1.0;
  }
  f.tmin = tmin;
  f.tmax = tmax;
  const LogAxis axis = fitLogAxis(pmin, pmax);
  f.lmin = std::log10(axis.lo.value());
  f.lmax = std::log10(axis.hi.value());

  std::string s = svgBegin(kWidth, height, c.title);

  // Headings and legend.
  s += svgText(kWidth / 2.0, 28.0, c.title, "font-size=\"18\" font-weight=\"bold\" text-anchor=\"middle\"");
  double ly = 48.0;
  for (const std::string& l : sub) {
    s += svgText(kWidth / 2.0, ly, l, "font-size=\"12\" text-anchor=\"middle\" fill=\"#333333\"");
    ly += 16.0;
  }
  ly = legendTop;
  for (const Legend& l : legend) {
    const bool note = l.text.rfind("Note ", 0) == 0;
    if (!(note && l.swatch == Legend::Swatch::line)) s += legendSwatch(l, f.left, ly - 4.0);
    s += svgText(f.left + 36.0, ly, l.text, note ? "font-size=\"12\" fill=\"#a63603\"" : "font-size=\"12\"");
    ly += 16.0;
  }

  // Hydrate region of the first curve: above and to the left of it, up to the top.
  const std::vector<std::vector<Pt>> segs =
      c.curves.empty() ? std::vector<std::vector<Pt>>{} : segments(f, c.curves.front().rows, pf);
  for (const auto& seg : segs) {
    std::string pts;
    for (const Pt& p : seg) pts += svgNum(p.x) + "," + svgNum(p.y) + " ";
    pts += svgNum(seg.back().x) + "," + svgNum(f.top) + " " + svgNum(seg.front().x) + "," + svgNum(f.top);
    // Opaque (#9ecae1 at half strength on white): not every renderer honours fill-opacity.
    s += "<polygon points=\"" + pts + "\" fill=\"" + std::string(kRegionFill) + "\" stroke=\"none\"/>\n";
  }

  // Pressure grid: a line at 1, 2 and 5 in each decade, labelled (only the
  // decades beyond four of them), short ticks at the other integers.
  const std::vector<GridValue> grid = logGridValues(axis);
  const bool labelAll = f.lmax - f.lmin <= 4.5;
  for (const GridValue& g : grid) {
    const double y = f.y(std::log10(g.value()));
    s +=
        svgLine(f.left, y, f.right, y,
                g.m == 1 ? "stroke=\"#c8c8c8\" stroke-width=\"1\"" : "stroke=\"#e2e2e2\" stroke-width=\"1\"");
    if (g.m == 1 || labelAll) {
      s += svgText(f.left - 8.0, y + 4.0, gridLabel(g.m, g.k), "font-size=\"12\" text-anchor=\"end\"");
    }
  }
  for (int k = static_cast<int>(std::floor(f.lmin)); k <= static_cast<int>(std::ceil(f.lmax)); ++k) {
    for (int m = 2; m <= 9; ++m) {
      const double lm = k + std::log10(static_cast<double>(m));
      if (lm < f.lmin - 1e-9 || lm > f.lmax + 1e-9) continue;
      const double ym = f.y(lm);
      s += svgLine(f.left, ym, f.left + 5.0, ym, "stroke=\"#000000\" stroke-width=\"1\"");
    }
  }
  const double tstep = niceStep(f.tmax - f.tmin, 8);
  for (double t = std::ceil(f.tmin / tstep - 1e-9) * tstep; t <= f.tmax + 1e-9 * tstep; t += tstep) {
    const double x = f.x(t);
    const double shown = std::fabs(t) < 1e-9 * tstep ? 0.0 : t;
    const std::string label = fixedDecimals(shown, tstep < 1.0 ? 1 : 0);
    s += svgLine(x, f.top, x, f.bottom, "stroke=\"#eeeeee\" stroke-width=\"1\"");
    s += svgLine(x, f.bottom, x, f.bottom + 5.0, "stroke=\"#000000\" stroke-width=\"1\"");
    s += svgText(x, f.bottom + 20.0, label, "font-size=\"12\" text-anchor=\"middle\"");
  }

  // Ice points: one dashed line for each that differs. A lone curve's is
  // named at the foot of its line; with several curves, each line is named
  // at the top of the frame in its curve's colour, the labels stacked, away
  // from the curves that gather at low pressure.
  {
    std::vector<float> seen;
    int row = 0;
    const bool several = c.curves.size() > 1;
    for (const Series& sr : c.curves) {
      if (std::find(seen.begin(), seen.end(), sr.tice) != seen.end()) continue;
      seen.push_back(sr.tice);
      const double t = static_cast<double>(fromKelvin(c.u.t, sr.tice));
      if (t < f.tmin || t > f.tmax) continue;
      const std::string colour = several ? sr.colour : "#b2182b";
      const double x = f.x(t);
      s += svgLine(x, f.top, x, f.bottom,
                   "stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"3 3\"");
      const std::string label = "ice point " + fixedDecimals(t, 2) + " " + tl;
      // Near the right edge the label goes to the left of its line.
      const bool left = x > f.right - 130.0;
      const std::string anchor = left ? " text-anchor=\"end\"" : "";
      const double tx = left ? x - 4.0 : x + 4.0;
      if (several) {
        s += svgText(tx, f.top + 16.0 + 14.0 * row, label,
                     "font-size=\"11\" fill=\"" + colour + "\"" + anchor);
      } else {
        s += svgText(tx, f.bottom - 8.0, label, "font-size=\"11\" fill=\"" + colour + "\"" + anchor);
      }
      ++row;
    }
  }

  // Region labels, placed a quarter and three quarters along the longest run.
  if (!segs.empty()) {
    const auto& seg = *std::max_element(segs.begin(), segs.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // The points a quarter and three quarters of the way across the run.
    const auto across = [&](double share) {
      const double x = seg.front().x + share * (seg.back().x - seg.front().x);
      return *std::min_element(seg.begin(), seg.end(), [&](const Pt& a, const Pt& b) {
        return std::fabs(a.x - x) < std::fabs(b.x - x);
      });
    };
    const Pt q1 = across(0.25);
    const Pt q3 = across(0.75);
    const double yh = q1.y - f.top > 40.0 ? (f.top + q1.y) / 2.0 : f.top + 20.0;
    s += svgText(std::clamp(q1.x, f.left + 75.0, f.right - 75.0), yh, "HYDRATE REGION",
                 "font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#08306b\"");
    const double yn = f.bottom - q3.y > 40.0 ? (q3.y + f.bottom) / 2.0 : f.bottom - 24.0;
    s += svgText(std::clamp(q3.x, f.left + 60.0, f.right - 60.0), yn, "NO HYDRATE",
                 "font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#555555\"");
  } else if (c.points.empty()) {
    s += svgText((f.left + f.right) / 2.0, (f.top + f.bottom) / 2.0, "no converged hydrate pressure",
                 "font-size=\"15\" text-anchor=\"middle\" fill=\"#b2182b\"");
  }

  // The phase condition along the first curve (I-H-V, Lw-H-V, ...): below
  // the middle of each stretch of one condition that is long enough to hold
  // its name.
  if (!c.curves.empty()) {
    const Series& first = c.curves.front();
    std::size_t i = 0;
    const std::vector<CurveRow>& rows = first.rows;
    while (i < rows.size()) {
      if (!rows[i].p.converged) {
        ++i;
        continue;
      }
      const std::string_view label =
          code(phaseCondition(rows[i].p.fluids, rows[i].p.temperatureK, first.tice));
      std::size_t j = i;
      while (j + 1 < rows.size() && rows[j + 1].p.converged &&
             code(phaseCondition(rows[j + 1].p.fluids, rows[j + 1].p.temperatureK, first.tice)) == label) {
        ++j;
      }
      const double x0 = f.x(static_cast<double>(rows[i].tuser));
      const double x1 = f.x(static_cast<double>(rows[j].tuser));
      if (std::fabs(x1 - x0) >= 60.0) {
        const CurveRow& mid = rows[(i + j) / 2];
        const double x = std::clamp(f.x(static_cast<double>(mid.tuser)) + 8.0, f.left + 4.0, f.right - 70.0);
        const double y =
            std::clamp(f.y(std::log10(static_cast<double>(drawnPressure(pf, mid.p.pressureAtm)))) + 18.0,
                       f.top + 14.0, f.bottom - 36.0);
        s += svgText(x, y, label,
                     "font-size=\"12\" font-style=\"italic\" fill=\"" + std::string(kLabelColour) + "\"");
      }
      i = j + 1;
    }
  }

  // Curves, the first on top: one path each; a converged point between two
  // failed ones has no line to show it, so it gets a dot, as has every
  // point of a curve of separate results.
  for (std::size_t k = c.curves.size(); k-- > 0;) {
    const Series& sr = c.curves[k];
    const auto runs = k == 0 ? segs : segments(f, sr.rows, pf);
    s += runLines(f, runs, strokeOf(sr));
    for (const auto& run : runs) {
      for (const Pt& p : run) {
        if (run.size() == 1 || sr.dots)
          s += svgCircle(p.x, p.y, sr.dots ? 3.0 : 2.5, "fill=\"" + sr.colour + "\"");
      }
    }
  }
  // Marks on the curves: rings around the points with notes of their own,
  // structure changes, temperatures without a converged pressure.
  for (const Series& sr : c.curves) {
    for (std::size_t i = 0; i < sr.rows.size(); ++i) {
      const CurveRow& r = sr.rows[i];
      const double x = f.x(static_cast<double>(r.tuser));
      if (!r.p.converged) {
        s += crossAt(x, f.bottom - 7.0, sr.colour);
        continue;
      }
      const double y = f.y(std::log10(static_cast<double>(drawnPressure(pf, r.p.pressureAtm))));
      if ((r.notes & kPointNotes) != 0) s += svgCircle(x, y, 4.5, kNoteRing);
      if (i == 0 || !sr.rows[i - 1].p.converged || sr.rows[i - 1].p.structure == r.p.structure) continue;
      const CurveRow& q = sr.rows[i - 1];
      const double xm = (x + f.x(static_cast<double>(q.tuser))) / 2.0;
      const double ym = (y + f.y(std::log10(static_cast<double>(drawnPressure(pf, q.p.pressureAtm))))) / 2.0;
      s += diamondAt(xm, ym, kLabelColour);
      const std::string change = std::string(text(q.p.structure)) + " to " + std::string(text(r.p.structure));
      s += svgText(xm + 8.0, ym - 8.0, change, "font-size=\"10\" fill=\"" + std::string(kLabelColour) + "\"");
    }
  }
  for (const float p : c.missed) {
    s += crossAt(f.left + 8.0, f.y(std::log10(static_cast<double>(drawnPressure(pf, p)))), kLabelColour);
  }

  // The profile: its stretches, red inside the hydrate region, split where
  // the subcooling passes through zero.
  const auto pointAt = [&](const ChartPoint& p) {
    return Pt{f.x(static_cast<double>(p.t)), f.y(std::log10(static_cast<double>(drawnPressure(pf, p.patm))))};
  };
  if (c.profile && c.points.size() >= 2) {
    const std::string outside = "stroke=\"" + std::string(kProfileColour) + "\" stroke-width=\"2\"";
    const std::string inside = "stroke=\"" + std::string(kRiskColour) + "\" stroke-width=\"4\"";
    const std::string unknown = "stroke=\"" + std::string(kUnknownColour) + "\" stroke-width=\"2\"";
    for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
      const ChartPoint& a = c.points[i];
      const ChartPoint& b = c.points[i + 1];
      const Pt pa = pointAt(a);
      const Pt pb = pointAt(b);
      const float share = i < c.shares.size() ? c.shares[i] : -1.0f;
      const auto piece = [&](Pt from, Pt to, const std::string& attrs) {
        s += svgLinePath({{from.x, from.y}, {to.x, to.y}}, f.box(), attrs);
      };
      if (a.verdict == b.verdict) {
        piece(pa, pb,
              a.verdict == Verdict::hydrateRisk            ? inside
              : a.verdict == Verdict::outsideHydrateRegion ? outside
                                                           : unknown);
      } else if (share >= 0.0f) {
        const double w = static_cast<double>(share);
        const Pt m{pa.x + w * (pb.x - pa.x), pa.y + w * (pb.y - pa.y)};
        piece(pa, m, a.verdict == Verdict::hydrateRisk ? inside : outside);
        piece(m, pb, b.verdict == Verdict::hydrateRisk ? inside : outside);
      } else {
        piece(pa, pb, unknown);
      }
    }
  }
  for (const ChartPoint& p : c.points) {
    const Pt q = pointAt(p);
    s += svgCircle(
        q.x, q.y, c.profile ? 4.0 : 5.0,
        "fill=\"" + std::string(verdictColour(p.verdict)) + "\" stroke=\"white\" stroke-width=\"1\"");
  }
  if (c.profile && !c.points.empty()) {
    const std::string attrs = "font-size=\"11\" fill=\"" + std::string(kLabelColour) + "\"";
    const Pt a = pointAt(c.points.front());
    const Pt b = pointAt(c.points.back());
    // An end's name beside its point, or to its left where it would run off
    // the chart (a hot end above the data range lies at the axis's end);
    // about 6.6 px a character at 11 px.
    const auto endLabel = [&](const Pt& q, const std::string& text) {
      const double width = 6.6 * static_cast<double>(text.size());
      if (q.x + 7.0 + width <= kWidth - 4.0) return svgText(q.x + 7.0, q.y + 14.0, text, attrs);
      return svgText(q.x - 7.0, q.y + 14.0, text, attrs + " text-anchor=\"end\"");
    };
    s += endLabel(a, c.firstLabel);
    if (c.points.size() > 1) s += endLabel(b, c.lastLabel);
    if (c.entry >= 0 && static_cast<std::size_t>(c.entry) < c.points.size()) {
      Pt e = pointAt(c.points[static_cast<std::size_t>(c.entry)]);
      if (c.entry > 0 && c.entryShare >= 0.0f) {
        const Pt before = pointAt(c.points[static_cast<std::size_t>(c.entry) - 1]);
        const double w = static_cast<double>(c.entryShare);
        e = {before.x + w * (e.x - before.x), before.y + w * (e.y - before.y)};
      }
      // Ringed; its words stand in the legend, clear of the curves.
      s += svgCircle(e.x, e.y, 8.0,
                     "fill=\"none\" stroke=\"" + std::string(kRiskColour) + "\" stroke-width=\"2\"");
    }
  }

  // Frame and axis titles.
  s += svgRect(f.left, f.top, f.right - f.left, f.bottom - f.top,
               "fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"");
  s += svgText((f.left + f.right) / 2.0, f.bottom + 44.0, "Temperature (" + tl + ")",
               "font-size=\"14\" text-anchor=\"middle\"");
  // The pressure axis's title above it, horizontal.
  const std::string ptitle = gauge ? "Pressure (" + pl + " absolute = " + std::string(presLabel(c.u.p)) +
                                         " + " + shortest(pf) + ", log scale)"
                                   : "Pressure (" + pl + ", log scale)";
  s += svgText(16.0, f.top - 10.0, ptitle, "font-size=\"14\"");
  s += svgEnd();
  return s;
}

Chart chartOf(const Problem& pb, const Model& m, const std::string& title) {
  Chart chart;
  chart.u = pb.u;
  chart.title = title;
  chart.subtitle = "Feed: " + describeFeed(m.fresh);
  return chart;
}

}  // namespace meldon::batch
