#include "batch/chart.h"

#include <algorithm>
#include <cmath>

#include "data/screen.h"
#include "problem/notes.h"
#include "problem/phase.h"
#include "problem/text.h"
#include "toolkit/chart.h"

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
// Verdicts of operating points and stretches of a profile.
constexpr std::string_view kRiskColour = "#d7301f";
constexpr std::string_view kOutsideColour = "#1a9850";
constexpr std::string_view kUnknownColour = "#969696";
constexpr std::string_view kProfileColour = "#252525";
// Marks and labels on the curves.
constexpr std::string_view kLabelColour = "#333333";
// The region labels: bold, 15 px.
constexpr double kRegionFont = 15.0;

using Pt = SvgPoint;

// A legend line: a swatch and its text.
struct Legend {
  Swatch swatch;
  std::string colour;
  std::string text;
  bool note = false;  // a note's line, in the notes' colour
};

std::string strokeOf(const Series& s) {
  return "stroke=\"" + s.colour + "\" stroke-width=\"" + (s.dashed ? "2" : "2.5") + "\"" +
         (s.dashed ? " stroke-dasharray=\"6 4\"" : "");
}

std::string_view verdictColour(Verdict v) {
  return v == Verdict::hydrateRisk            ? kRiskColour
         : v == Verdict::outsideHydrateRegion ? kOutsideColour
                                              : kUnknownColour;
}

// The user's absolute pressure of p atm, as the curves are drawn, and its
// logarithm.
float drawnPressure(float pf, float patm) {
  return pf * patm;
}
double logDrawn(float pf, float patm) {
  return std::log10(static_cast<double>(drawnPressure(pf, patm)));
}

// Contiguous runs of converged points, in pixels.
std::vector<Run> segments(const PlotFrame& f, const std::vector<CurveRow>& rows, float pf) {
  std::vector<Run> segs;
  bool open = false;
  for (const CurveRow& r : rows) {
    if (!r.p.converged) {
      open = false;
      continue;
    }
    if (!open) segs.emplace_back();
    open = true;
    segs.back().push_back({f.x(static_cast<double>(r.tuser)), f.y(logDrawn(pf, r.p.pressureAtm))});
  }
  return segs;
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

// What a chart holds, for its axes and its legend: the span of its
// temperatures and pressures (those of the profile alone when it has one:
// the background curve may reach far beyond it), its notes, whether a point
// failed or the structure changed.
struct Contents {
  Notes notes = 0;
  bool anyFailed = false, anyChange = false;
  bool anyT = false, anyP = false;
  double tmin = 0.0, tmax = 0.0, pmin = 1.0, pmax = 10.0;
  void seeT(double t) {
    tmin = anyT ? std::min(tmin, t) : t;
    tmax = anyT ? std::max(tmax, t) : t;
    anyT = true;
  }
  void seeP(double p) {
    if (!(p > 0.0) || !std::isfinite(p)) return;
    pmin = anyP ? std::min(pmin, p) : p;
    pmax = anyP ? std::max(pmax, p) : p;
    anyP = true;
  }
};

Contents contentsOf(const Chart& c, float pf) {
  Contents k;
  const bool fitPoints = c.profile && !c.points.empty();
  for (const Series& s : c.curves) {
    if (!fitPoints) k.notes |= notesOf(s.rows);
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
      const CurveRow& r = s.rows[i];
      if (!fitPoints) k.seeT(static_cast<double>(r.tuser));
      if (!r.p.converged) {
        k.anyFailed = true;
        continue;
      }
      if (!fitPoints) k.seeP(static_cast<double>(drawnPressure(pf, r.p.pressureAtm)));
      if (i > 0 && s.rows[i - 1].p.converged && s.rows[i - 1].p.structure != r.p.structure)
        k.anyChange = true;
    }
  }
  for (const ChartPoint& p : c.points) {
    k.seeT(static_cast<double>(p.t));
    k.seeP(static_cast<double>(drawnPressure(pf, p.patm)));
  }
  for (const float p : c.missed) k.seeP(static_cast<double>(drawnPressure(pf, p)));
  if (fitPoints) {
    // The profile with a margin: a tenth of its span (at least one degree)
    // either side, a quarter of a decade above and below.
    const double dt = std::max(1.0, 0.1 * (k.tmax - k.tmin));
    k.tmin -= dt;
    k.tmax += dt;
    k.pmin /= std::pow(10.0, 0.25);
    k.pmax *= std::pow(10.0, 0.25);
    // The legend names the notes of what the frame shows: the background
    // curve's points beyond it carry none into it.
    for (const Series& s : c.curves) {
      for (const CurveRow& r : s.rows) {
        const double t = static_cast<double>(r.tuser);
        const double p = static_cast<double>(drawnPressure(pf, r.p.pressureAtm));
        if (t >= k.tmin && t <= k.tmax && (!r.p.converged || (p >= k.pmin && p <= k.pmax)))
          k.notes |= r.notes;
      }
    }
  }
  if (!k.anyT || k.tmax - k.tmin <= 0.0) {
    k.tmin -= 1.0;
    k.tmax += 1.0;
  }
  return k;
}

std::vector<Legend> legendOf(const Chart& c, const Contents& k) {
  std::vector<Legend> legend;
  const std::string mark(kLabelColour);
  // A curve whose ice point lies off the temperature axis says so, as no
  // line can show it.
  for (const Series& s : c.curves) {
    const double t = static_cast<double>(fromKelvin(c.u.t, s.tice));
    const std::string off = t >= k.tmin && t <= k.tmax
                                ? ""
                                : "; ice point " + fixedDecimals(t, 2) + " " + std::string(tempLabel(c.u.t)) +
                                      (t < k.tmin ? ", below" : ", above") + " the temperatures shown";
    legend.push_back({s.dashed ? Swatch::dashed : Swatch::line, s.colour, s.label + off});
  }
  if (k.anyChange) {
    legend.push_back({Swatch::diamond, mark,
                      "structure change (" + std::string(text(Structure::I)) + " to " +
                          std::string(text(Structure::II)) + " or " + std::string(text(Structure::II)) +
                          " to " + std::string(text(Structure::I)) + ") between two computed points"});
  }
  if (k.anyFailed) {
    legend.push_back(
        {Swatch::cross, mark, "no converged hydrate pressure at the temperature crossed on the axis"});
  }
  if (!c.missed.empty()) legend.push_back({Swatch::cross, mark, c.missedLabel});
  if (c.profile) {
    legend.push_back({Swatch::line, std::string(kProfileColour), "profile outside the hydrate region"});
    legend.push_back({Swatch::thick, std::string(kRiskColour), "profile inside the hydrate region"});
    if (c.entry >= 0) legend.push_back({Swatch::entry, std::string(kRiskColour), c.entryLabel + " (ringed)"});
  }
  for (const Verdict v : {Verdict::hydrateRisk, Verdict::outsideHydrateRegion, Verdict::noConvergence,
                          Verdict::beyondDataRange}) {
    bool any = false;
    for (const ChartPoint& p : c.points) any = any || p.verdict == v;
    if (!any) continue;
    legend.push_back(
        {Swatch::dot, std::string(verdictColour(v)),
         std::string(c.profile ? "profile point: " : "operating point: ") + std::string(text(v))});
  }
  for (const NoteInfo& i : kNoteInfo) {
    if ((k.notes & i.bit) == 0) continue;
    const bool ringed = (i.bit & kPointNotes) != 0;
    legend.push_back({ringed ? Swatch::ring : Swatch::none, "",
                      "Note " + std::to_string(i.mark) + ": " + std::string(i.label) +
                          (ringed ? " (ringed points; marks in the CSV notes column)" : " (the whole curve)"),
                      true});
  }
  return legend;
}

// The headings and the legend above the frame.
std::string headings(const Chart& c, const std::vector<std::string>& sub, const std::vector<Legend>& legend,
                     double legendTop, double x) {
  std::string s =
      svgText(kWidth / 2.0, 28.0, c.title, "font-size=\"18\" font-weight=\"bold\" text-anchor=\"middle\"");
  double ly = 48.0;
  for (const std::string& l : sub) {
    s += svgText(kWidth / 2.0, ly, l, "font-size=\"12\" text-anchor=\"middle\" fill=\"#333333\"");
    ly += 16.0;
  }
  ly = legendTop;
  for (const Legend& l : legend) {
    s += swatch(l.swatch, l.colour, x, ly - 4.0);
    s += svgText(x + 36.0, ly, l.text, l.note ? "font-size=\"12\" fill=\"#a63603\"" : "font-size=\"12\"");
    ly += 16.0;
  }
  return s;
}

// The hydrate region of the first curve: above and to the left of it, up
// to the top, cut at the frame.
std::string region(const PlotFrame& f, const std::vector<Run>& segs) {
  std::string s;
  for (const Run& seg : segs) {
    std::vector<SvgPoint> pts = seg;
    pts.push_back({seg.back().x, f.top});
    pts.push_back({seg.front().x, f.top});
    pts = clipPolygon(pts, f.box());
    // Opaque (#9ecae1 at half strength on white): not every renderer honours fill-opacity.
    if (pts.size() >= 3) s += svgPolygon(pts, "fill=\"" + std::string(kRegionFill) + "\" stroke=\"none\"");
  }
  return s;
}

// The pressure grid, a line at 1, 2 and 5 in each decade, labelled (only
// the decades beyond four of them), short ticks at the other integers; the
// temperature grid on whole steps.
std::string axes(const PlotFrame& f, const LogAxis& axis) {
  std::string s;
  const bool labelAll = f.lmax - f.lmin <= 4.5;
  const GridStyle decade{"stroke=\"#c8c8c8\" stroke-width=\"1\"", "", 0.0, 0.0,
                         "font-size=\"12\" text-anchor=\"end\"",  8.0};
  GridStyle step = decade;
  step.line = "stroke=\"#e2e2e2\" stroke-width=\"1\"";
  for (const GridValue& g : logGridValues(axis)) {
    s += leftGridLine(f, std::log10(g.value()), g.m == 1 || labelAll ? gridLabel(g.m, g.k) : "",
                      g.m == 1 ? decade : step);
  }
  s += leftMinorTicks(f, {"", "stroke=\"#000000\" stroke-width=\"1\"", 5.0, 0.0, "", 0.0});
  s += bottomAxis(f, linearAxis(f.xmin, f.xmax, 8),
                  {"stroke=\"#eeeeee\" stroke-width=\"1\"", "stroke=\"#000000\" stroke-width=\"1\"", 0.0, 5.0,
                   "font-size=\"12\" text-anchor=\"middle\"", 20.0});
  return s;
}

// Ice points: a dashed line for each curve's, in its colour. A lone curve's
// is named at the foot of its line; with several curves, each line is
// named at the top of the frame in its curve's colour, the labels stacked,
// away from the curves that gather at low pressure, with the curve's name
// where that fits between the frame and the other lines (else the colour
// alone says whose it is). Curves that share an ice point share its line.
std::string icePoints(const Chart& c, const PlotFrame& f) {
  struct Ice {
    double x;
    std::string colour, text, names;
  };
  std::vector<Ice> ices;
  const std::string tl(tempLabel(c.u.t));
  const bool several = c.curves.size() > 1;
  for (std::size_t k = 0; k < c.curves.size(); ++k) {
    const Series& sr = c.curves[k];
    bool drawn = false;
    for (std::size_t j = 0; j < k; ++j) drawn = drawn || c.curves[j].tice == sr.tice;
    if (drawn) continue;
    const double t = static_cast<double>(fromKelvin(c.u.t, sr.tice));
    if (!(t >= f.xmin && t <= f.xmax)) continue;
    std::string names;
    for (std::size_t j = k; j < c.curves.size(); ++j) {
      if (c.curves[j].tice == sr.tice) names += (names.empty() ? "" : ", ") + c.curves[j].label;
    }
    ices.push_back(
        {f.x(t), several ? sr.colour : "#b2182b", "ice point " + fixedDecimals(t, 2) + " " + tl, names});
  }
  std::string s;
  for (std::size_t k = 0; k < ices.size(); ++k) {
    const Ice& ice = ices[k];
    s += svgLine(ice.x, f.top, ice.x, f.bottom,
                 "stroke=\"" + ice.colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"3 3\"");
    const double ty = several ? f.top + 16.0 + 14.0 * static_cast<double>(k) : f.bottom - 8.0;
    // Right of the line, else left of it: inside the frame, across no other
    // ice line; the long label first.
    const auto fits = [&](const std::string& text, bool left) {
      const SvgBox b = textBox(left ? ice.x - 4.0 : ice.x + 4.0, ty, text, 11.0, left ? "end" : "start");
      if (b.left < f.left || b.right > f.right) return false;
      for (const Ice& other : ices) {
        if (&other != &ice && other.x >= b.left && other.x <= b.right) return false;
      }
      return true;
    };
    std::string text = ice.text;
    bool left = ice.x + 4.0 + textBox(0.0, 0.0, text, 11.0, "start").right > f.right;
    const std::string named = ice.text + " (" + ice.names + ")";
    for (const bool side : {false, true}) {
      if (several && fits(named, side)) {
        text = named;
        left = side;
        break;
      }
    }
    s += svgText(left ? ice.x - 4.0 : ice.x + 4.0, ty, text,
                 "font-size=\"11\" fill=\"" + ice.colour + "\"" + (left ? " text-anchor=\"end\"" : ""));
  }
  return s;
}

// The height of run seg at x, or NaN beyond its ends.
double heightAt(const Run& seg, double x) {
  for (std::size_t i = 1; i < seg.size(); ++i) {
    const Pt& a = seg[i - 1];
    const Pt& b = seg[i];
    if ((x - a.x) * (x - b.x) > 0.0) continue;
    return a.x == b.x ? std::min(a.y, b.y) : a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
  }
  return std::nan("");
}

// Region labels: HYDRATE REGION above the longest run of the first curve a
// quarter of the way along it, NO HYDRATE below it three quarters of the
// way, each moved to where no curve crosses it (the dashed inhibitor-free
// curve runs through the region without hydrate), or set on a white ground
// where there is no such place.
std::string regionLabels(const PlotFrame& f, const std::vector<Run>& segs, const std::vector<Run>& all) {
  const Run& seg = *std::max_element(segs.begin(), segs.end(),
                                     [](const Run& a, const Run& b) { return a.size() < b.size(); });
  // The points a quarter and three quarters of the way across the run.
  const auto across = [&](double share) {
    const double x = seg.front().x + share * (seg.back().x - seg.front().x);
    return *std::min_element(seg.begin(), seg.end(), [&](const Pt& a, const Pt& b) {
      return std::fabs(a.x - x) < std::fabs(b.x - x);
    });
  };
  const Pt q1 = across(0.25);
  const Pt q3 = across(0.75);
  std::string s;
  const double yh = q1.y - f.top > 40.0 ? (f.top + q1.y) / 2.0 : f.top + 20.0;
  s += svgText(std::clamp(q1.x, f.left + 75.0, f.right - 75.0), yh, "HYDRATE REGION",
               "font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#08306b\"");

  const std::string_view none = "NO HYDRATE";
  const auto boxAt = [&](double x, double y) { return textBox(x, y, none, kRegionFont, "middle", true); };
  // Inside the frame, below the first curve, crossed by no curve.
  const auto fits = [&](double x, double y) {
    const SvgBox b = boxAt(x, y);
    if (b.left < f.left + 4.0 || b.right > f.right - 4.0 || b.top < f.top + 4.0 || b.bottom > f.bottom - 4.0)
      return false;
    for (const double xe : {b.left, x, b.right}) {
      const double yc = heightAt(seg, xe);
      if (!std::isnan(yc) && yc > b.top - 4.0) return false;
    }
    const double yc = heightAt(seg, x);
    if (std::isnan(yc) && x < seg.back().x) return false;
    return clearOf(b, all);
  };
  double x = std::clamp(q3.x, f.left + 60.0, f.right - 60.0);
  double y = f.bottom - q3.y > 40.0 ? (q3.y + f.bottom) / 2.0 : f.bottom - 24.0;
  bool found = fits(x, y);
  // Otherwise the nearest free place: from the first guess outwards along
  // the frame, from the foot of the frame up.
  for (int step = 1; step <= 40 && !found; ++step) {
    for (const double dx : {step * 15.0, -step * 15.0}) {
      for (double yy = f.bottom - 12.0; yy > f.top + 20.0 && !found; yy -= 12.0) {
        if (fits(x + dx, yy)) {
          x += dx;
          y = yy;
          found = true;
        }
      }
      if (found) break;
    }
  }
  if (!found) s += labelBackground(boxAt(x, y), 3.0);
  s += svgText(x, y, none, "font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#555555\"");
  return s;
}

// The phase condition along the first curve (I-H-V, Lw-H-V, ...): below
// the middle of each stretch of one condition that is long enough to hold
// its name and lies in the frame.
std::string phaseLabels(const Series& first, const PlotFrame& f, float pf) {
  std::string s;
  const std::vector<CurveRow>& rows = first.rows;
  std::size_t i = 0;
  while (i < rows.size()) {
    if (!rows[i].p.converged) {
      ++i;
      continue;
    }
    const std::string_view label = code(phaseCondition(rows[i].p.fluids, rows[i].p.temperatureK, first.tice));
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1].p.converged &&
           code(phaseCondition(rows[j + 1].p.fluids, rows[j + 1].p.temperatureK, first.tice)) == label) {
      ++j;
    }
    const double x0 = std::clamp(f.x(static_cast<double>(rows[i].tuser)), f.left, f.right);
    const double x1 = std::clamp(f.x(static_cast<double>(rows[j].tuser)), f.left, f.right);
    const CurveRow& mid = rows[(i + j) / 2];
    const double ym = f.y(logDrawn(pf, mid.p.pressureAtm));
    const double xm = f.x(static_cast<double>(mid.tuser));
    if (std::fabs(x1 - x0) >= 60.0 && xm >= f.left && xm <= f.right && ym >= f.top && ym <= f.bottom) {
      const double x = std::clamp(xm + 8.0, f.left + 4.0, f.right - 70.0);
      const double y = std::clamp(ym + 18.0, f.top + 14.0, f.bottom - 36.0);
      s += svgText(x, y, label,
                   "font-size=\"12\" font-style=\"italic\" fill=\"" + std::string(kLabelColour) + "\"");
    }
    i = j + 1;
  }
  return s;
}

// Curves, the first on top: one path each; a converged point between two
// failed ones has no line to show it, so it gets a dot, as has every point
// of a curve of separate results.
std::string curves(const Chart& c, const std::vector<std::vector<Run>>& runs, const PlotFrame& f) {
  std::string s;
  const auto inFrame = [&](const Pt& p) {
    return p.x >= f.left && p.x <= f.right && p.y >= f.top && p.y <= f.bottom;
  };
  for (std::size_t k = c.curves.size(); k-- > 0;) {
    const Series& sr = c.curves[k];
    s += seriesPaths(f, runs[k], strokeOf(sr));
    for (const Run& run : runs[k]) {
      for (const Pt& p : run) {
        if ((run.size() == 1 || sr.dots) && inFrame(p))
          s += svgCircle(p.x, p.y, sr.dots ? 3.0 : 2.5, "fill=\"" + sr.colour + "\"");
      }
    }
  }
  return s;
}

// Marks on the curves: rings around the points with notes of their own,
// structure changes, temperatures without a converged pressure; the
// pressures without a formation temperature. Only those in the frame.
std::string marks(const Chart& c, const PlotFrame& f, float pf) {
  std::string s;
  const auto inFrame = [&](double x, double y) {
    return x >= f.left && x <= f.right && y >= f.top && y <= f.bottom;
  };
  for (const Series& sr : c.curves) {
    for (std::size_t i = 0; i < sr.rows.size(); ++i) {
      const CurveRow& r = sr.rows[i];
      const double x = f.x(static_cast<double>(r.tuser));
      if (!r.p.converged) {
        if (inFrame(x, f.bottom)) s += crossAt(x, f.bottom - 7.0, sr.colour);
        continue;
      }
      const double y = f.y(logDrawn(pf, r.p.pressureAtm));
      if ((r.notes & kPointNotes) != 0 && inFrame(x, y)) s += svgCircle(x, y, 4.5, kNoteRing);
      if (i == 0 || !sr.rows[i - 1].p.converged || sr.rows[i - 1].p.structure == r.p.structure) continue;
      const CurveRow& q = sr.rows[i - 1];
      const double xm = (x + f.x(static_cast<double>(q.tuser))) / 2.0;
      const double ym = (y + f.y(logDrawn(pf, q.p.pressureAtm))) / 2.0;
      if (!inFrame(xm, ym)) continue;
      s += diamondAt(xm, ym, kLabelColour);
      const std::string change = std::string(text(q.p.structure)) + " to " + std::string(text(r.p.structure));
      s += svgText(xm + 8.0, ym - 8.0, change, "font-size=\"10\" fill=\"" + std::string(kLabelColour) + "\"");
    }
  }
  for (const float p : c.missed) s += crossAt(f.left + 8.0, f.y(logDrawn(pf, p)), kLabelColour);
  return s;
}

// Operating points in the colours of their verdicts; a profile's
// stretches, red inside the hydrate region, split where the subcooling
// passes through zero, its ends named and its entry into the region ringed.
std::string points(const Chart& c, const PlotFrame& f, float pf) {
  std::string s;
  const auto pointAt = [&](const ChartPoint& p) {
    return Pt{f.x(static_cast<double>(p.t)), f.y(logDrawn(pf, p.patm))};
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
        s += svgLinePath({from, to}, f.box(), attrs);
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
  if (!c.profile || c.points.empty()) return s;
  const std::string attrs = "font-size=\"11\" fill=\"" + std::string(kLabelColour) + "\"";
  // An end's name below and beside its point, inside the frame: to the left
  // of it where it would run past the frame's right, above it near the foot.
  const auto endLabel = [&](const Pt& q, const std::string& text) {
    const SvgBox b = textBox(q.x + 7.0, q.y + 14.0, text, 11.0, "start");
    const double y = b.bottom > f.bottom - 2.0 ? q.y - 8.0 : q.y + 14.0;
    if (b.right <= f.right - 2.0) return svgText(q.x + 7.0, y, text, attrs);
    return svgText(q.x - 7.0, y, text, attrs + " text-anchor=\"end\"");
  };
  s += endLabel(pointAt(c.points.front()), c.firstLabel);
  if (c.points.size() > 1) s += endLabel(pointAt(c.points.back()), c.lastLabel);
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
  return s;
}

// The frame and the axis titles, the pressure axis's above it, horizontal.
std::string frameAndTitles(const Chart& c, const PlotFrame& f, float pf) {
  const std::string tl(tempLabel(c.u.t));
  const std::string pl(presLabel(absoluteUnit(c.u.p)));
  std::string s = frameOutline(f, "fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"");
  s += svgText((f.left + f.right) / 2.0, f.bottom + 44.0, "Temperature (" + tl + ")",
               "font-size=\"14\" text-anchor=\"middle\"");
  const std::string ptitle = isGauge(c.u.p)
                                 ? "Pressure (" + pl + " absolute = " + std::string(presLabel(c.u.p)) +
                                       " + " + shortest(pf) + ", log scale)"
                                 : "Pressure (" + pl + ", log scale)";
  s += svgText(16.0, f.top - 10.0, ptitle, "font-size=\"14\"");
  return s;
}

}  // namespace

std::string chartSvg(const Chart& c) {
  const float pf = presFactor(absoluteUnit(c.u.p));
  const Contents k = contentsOf(c, pf);
  const std::vector<Legend> legend = legendOf(c, k);

  // The layout: the headings, the legend, then the frame.
  const std::vector<std::string> sub = wrap(c.subtitle, 110);
  PlotFrame f;
  f.left = 90.0;
  f.right = 820.0;
  const double legendTop = 56.0 + 16.0 * static_cast<double>(sub.size());
  f.top = legendTop + 16.0 * static_cast<double>(std::max<std::size_t>(legend.size(), 1) - 1) + 40.0;
  f.bottom = f.top + 440.0;
  const double height = f.bottom + 62.0;
  f.xmin = k.tmin;
  f.xmax = k.tmax;
  const LogAxis axis = fitLogAxis(k.pmin, k.pmax);
  f.lmin = std::log10(axis.lo.value());
  f.lmax = std::log10(axis.hi.value());

  std::vector<std::vector<Run>> runs;
  std::vector<Run> all;
  for (const Series& sr : c.curves) {
    runs.push_back(segments(f, sr.rows, pf));
    all.insert(all.end(), runs.back().begin(), runs.back().end());
  }
  const std::vector<Run> firstRuns = runs.empty() ? std::vector<Run>{} : runs.front();

  std::string s = svgBegin(kWidth, height, c.title);
  s += headings(c, sub, legend, legendTop, f.left);
  s += region(f, firstRuns);
  s += axes(f, axis);
  s += icePoints(c, f);
  if (!firstRuns.empty()) {
    s += regionLabels(f, firstRuns, all);
  } else if (c.points.empty()) {
    s += svgText((f.left + f.right) / 2.0, (f.top + f.bottom) / 2.0, "no converged hydrate pressure",
                 "font-size=\"15\" text-anchor=\"middle\" fill=\"#b2182b\"");
  }
  if (!c.curves.empty()) s += phaseLabels(c.curves.front(), f, pf);
  s += curves(c, runs, f);
  s += marks(c, f, pf);
  s += points(c, f, pf);
  s += frameAndTitles(c, f, pf);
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
