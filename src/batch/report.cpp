#include "batch/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/screen.h"
#include "problem/phase.h"
#include "problem/text.h"
#include "toolkit/csv.h"
#include "toolkit/svg.h"

namespace meldon::batch {

namespace {

std::string structureName(int istruc) {
  return istruc == 1 ? "I" : (istruc == 2 ? "II" : "H");
}

}  // namespace

std::string ljust(const std::string& s, int w) {
  return static_cast<int>(s.size()) >= w ? s : s + blanks(w - static_cast<int>(s.size()));
}

int presDecimals(PresUnit u) {
  switch (u) {
    case PresUnit::kPa:
    case PresUnit::psia:
      return 3;
    case PresUnit::bar:
    case PresUnit::atm:
      return 4;
    case PresUnit::MPa:
      return 5;
  }
  return 3;
}

std::string presField(const UserUnits& u, float patm, int w) {
  return fixed(presFactor(u.p) * patm, w, presDecimals(u.p));
}

std::string describeFeed(const State& st) {
  std::string s;
  for (int i = 1; i <= st.feed.ncomp; ++i) {
    if (i > 1) s += ", ";
    const std::string z = fixed(st.feed.zfeed(i), 10, 4);
    s += std::string(trim(st.feed.cname(i).view())) + " " + std::string(trim(z));
  }
  return s;
}

std::string describeSalt(const InhibitorInput& inh) {
  if (inh.nsalt <= 1) return std::string(saltName(inh.isalt(1)));
  std::string s = "mixture ";
  for (int k = 1; k <= inh.nsalt; ++k) {
    if (k > 1) s += ", ";
    const std::string x = fixed(inh.smolp(k), 10, 4);
    s += std::string(saltName(inh.isalt(k))) + " " + std::string(trim(x));
  }
  return s + " mole fractions";
}

std::string describeInhibitor(const InhibitorInput& inh) {
  std::string s;
  if (inh.methanol) s = shortest(inh.wmeohPct) + " wt% methanol";
  if (inh.salt) {
    if (!s.empty()) s += " and ";
    s += shortest(inh.wsalt) + " wt% salt (" + describeSalt(inh) + ")";
  }
  return s.empty() ? "none" : s;
}

std::string noteLines(Notes n) {
  std::string s;
  for (const NoteInfo& i : kNoteInfo) {
    if ((n & i.bit) != 0) s += "Note " + std::to_string(i.mark) + ": " + std::string(i.text) + "\n";
  }
  return s;
}

Notes notesOf(const std::vector<CurveRow>& rows) {
  Notes n = 0;
  for (const CurveRow& r : rows) n |= r.notes;
  return n;
}

std::string curveTable(const UserUnits& u, const std::vector<CurveRow>& rows, float tice) {
  const int wp = 14;
  std::string s = rjust("T_" + std::string(tempLabel(u.t)), 10) +
                  rjust("P_" + std::string(presLabel(u.p)), wp) + "  " + ljust("Structure", 9) + "  " +
                  ljust("Phase", 12) + "  Converged  Notes\n";
  for (const CurveRow& r : rows) {
    s += fixed(r.tuser, 10, 2);
    if (r.p.converged) {
      s += presField(u, r.p.peq, wp) + "  " + ljust(structureName(r.p.istruc), 9) + "  " +
           ljust(std::string(phaseLabel(r.p.iphase, r.p.tempk, tice)), 12) + "  ";
    } else {
      s += rjust("-", wp) + "  " + ljust("-", 9) + "  " + ljust("-", 12) + "  ";
    }
    const std::string conv = r.p.converged ? "yes" : "no";
    s += r.notes != 0 ? ljust(conv, 9) + "  " + noteMarks(r.notes) + "\n" : conv + "\n";
  }
  return s;
}

std::string curveCsv(const UserUnits& u, const std::vector<CurveRow>& rows, float tice) {
  std::string s = csvRow({"T_" + std::string(tempLabel(u.t)), "P_" + std::string(presLabel(u.p)), "structure",
                          "phase", "converged", "notes"});
  const float pf = presFactor(u.p);
  for (const CurveRow& r : rows) {
    if (r.p.converged) {
      s += csvRow({shortest(r.tuser), shortest(pf * r.p.peq), structureName(r.p.istruc),
                   std::string(phaseLabel(r.p.iphase, r.p.tempk, tice)), "yes", noteCodes(r.notes)});
    } else {
      s += csvRow({shortest(r.tuser), "", "", "", "no", noteCodes(r.notes)});
    }
  }
  return s;
}

namespace {

// Plot frame: pixel positions of the plot area and the mapping of user
// temperature (linear) and log10 of user pressure to pixels.
struct Frame {
  double left = 90.0, right = 820.0, top = 0.0, bottom = 0.0;
  double tmin = 0.0, tmax = 1.0;  // user temperature
  double lmin = 0.0, lmax = 1.0;  // log10 user pressure, whole decades
  double x(double t) const { return left + (t - tmin) / (tmax - tmin) * (right - left); }
  double y(double logp) const { return bottom - (logp - lmin) / (lmax - lmin) * (bottom - top); }
};

struct Pt {
  double x, y;
};

// Colour of the hydrate region.
constexpr std::string_view kRegionFill = "#cee4f0";
// The ring around a point that carries a note.
constexpr std::string_view kNoteRing = "fill=\"none\" stroke=\"#e6550d\" stroke-width=\"1.5\"";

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
    const double lp = std::log10(static_cast<double>(pf * r.p.peq));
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
    s += svgLinePath(pts, {f.left, f.top, f.right, f.bottom}, attrs);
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

}  // namespace

std::string curveSvg(const Plot& plot) {
  constexpr double kWidth = 860.0;
  const float pf = presFactor(plot.u.p);
  const std::string tl(tempLabel(plot.u.t));
  const std::string pl(presLabel(plot.u.p));

  const std::vector<std::string> sub = wrap(plot.subtitle, 110);
  const Notes notes = notesOf(plot.curve) | notesOf(plot.reference);
  int noteCount = 0;
  for (const NoteInfo& i : kNoteInfo) noteCount += (notes & i.bit) != 0 ? 1 : 0;
  Frame f;
  f.top = 96.0 + 16.0 * static_cast<double>(sub.size()) + (plot.reference.empty() ? 0.0 : 10.0) +
          16.0 * static_cast<double>(noteCount);
  f.bottom = f.top + 440.0;
  const double height = f.bottom + 62.0;

  // Temperature axis: the temperatures of the curves.
  bool anyT = false;
  double tmin = 0.0, tmax = 0.0;
  for (const auto* rows : {&plot.curve, &plot.reference}) {
    for (const CurveRow& r : *rows) {
      const double t = static_cast<double>(r.tuser);
      tmin = anyT ? std::min(tmin, t) : t;
      tmax = anyT ? std::max(tmax, t) : t;
      anyT = true;
    }
  }
  if (!anyT || tmax - tmin <= 0.0) {
    tmin -= 1.0;
    tmax += 1.0;
  }
  f.tmin = tmin;
  f.tmax = tmax;

  // Pressure axis: whole decades around every converged pressure.
  bool anyP = false;
  double pmin = 1.0, pmax = 10.0;
  for (const auto* rows : {&plot.curve, &plot.reference}) {
    for (const CurveRow& r : *rows) {
      if (!r.p.converged) continue;
      const double p = static_cast<double>(pf * r.p.peq);
      pmin = anyP ? std::min(pmin, p) : p;
      pmax = anyP ? std::max(pmax, p) : p;
      anyP = true;
    }
  }
  f.lmin = std::floor(std::log10(pmin));
  f.lmax = std::ceil(std::log10(pmax));
  if (f.lmax <= f.lmin) f.lmax = f.lmin + 1.0;

  std::string s = svgBegin(kWidth, height, plot.title);

  // Headings and legend.
  s +=
      svgText(kWidth / 2.0, 28.0, plot.title, "font-size=\"18\" font-weight=\"bold\" text-anchor=\"middle\"");
  double ly = 48.0;
  for (const std::string& l : sub) {
    s += svgText(kWidth / 2.0, ly, l, "font-size=\"12\" text-anchor=\"middle\" fill=\"#333333\"");
    ly += 16.0;
  }
  ly += 8.0;
  s += svgLine(f.left, ly - 4.0, f.left + 30.0, ly - 4.0, "stroke=\"#08519c\" stroke-width=\"2.5\"");
  s += svgText(f.left + 36.0, ly, plot.curveLabel, "font-size=\"12\"");
  if (!plot.reference.empty()) {
    ly += 16.0;
    s += svgLine(f.left, ly - 4.0, f.left + 30.0, ly - 4.0,
                 "stroke=\"#636363\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
    s += svgText(f.left + 36.0, ly, plot.referenceLabel, "font-size=\"12\"");
  }
  // The notes: a ring marks each point that carries one of its own.
  for (const NoteInfo& i : kNoteInfo) {
    if ((notes & i.bit) == 0) continue;
    ly += 16.0;
    const bool ringed = (i.bit & kPointNotes) != 0;
    if (ringed) s += svgCircle(f.left + 15.0, ly - 4.0, 4.5, kNoteRing);
    s += svgText(f.left + 36.0, ly,
                 "Note " + std::to_string(i.mark) + ": " + std::string(i.label) +
                     (ringed ? " (ringed points; marks in the CSV notes column)" : " (the whole curve)"),
                 "font-size=\"12\" fill=\"#a63603\"");
  }

  // Hydrate region: above and to the left of the curve, up to the top.
  const auto segs = segments(f, plot.curve, pf);
  for (const auto& seg : segs) {
    std::string pts;
    for (const Pt& p : seg) pts += svgNum(p.x) + "," + svgNum(p.y) + " ";
    pts += svgNum(seg.back().x) + "," + svgNum(f.top) + " " + svgNum(seg.front().x) + "," + svgNum(f.top);
    // Opaque (#9ecae1 at half strength on white): not every renderer honours fill-opacity.
    s += "<polygon points=\"" + pts + "\" fill=\"" + std::string(kRegionFill) + "\" stroke=\"none\"/>\n";
  }

  // Grid, ticks and tick labels.
  for (int k = static_cast<int>(f.lmin); k <= static_cast<int>(f.lmax); ++k) {
    const double y = f.y(k);
    s += svgLine(f.left, y, f.right, y, "stroke=\"#cccccc\" stroke-width=\"1\"");
    s += svgText(f.left - 8.0, y + 4.0, decadeLabel(k), "font-size=\"12\" text-anchor=\"end\"");
    if (k < static_cast<int>(f.lmax)) {
      for (int m = 2; m <= 9; ++m) {
        const double ym = f.y(k + std::log10(static_cast<double>(m)));
        s += svgLine(f.left, ym, f.left + 5.0, ym, "stroke=\"#000000\" stroke-width=\"1\"");
      }
    }
  }
  const double tstep = niceStep(f.tmax - f.tmin, 8);
  for (double t = std::ceil(f.tmin / tstep - 1e-9) * tstep; t <= f.tmax + 1e-9 * tstep; t += tstep) {
    const double x = f.x(t);
    const double shown = std::fabs(t) < 1e-9 * tstep ? 0.0 : t;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", tstep < 1.0 ? 1 : 0, shown);
    s += svgLine(x, f.top, x, f.bottom, "stroke=\"#eeeeee\" stroke-width=\"1\"");
    s += svgLine(x, f.bottom, x, f.bottom + 5.0, "stroke=\"#000000\" stroke-width=\"1\"");
    s += svgText(x, f.bottom + 20.0, buf, "font-size=\"12\" text-anchor=\"middle\"");
  }

  // Ice points.
  const auto icePoint = [&](float ticek, const std::string& label, const std::string& colour) {
    const double t = static_cast<double>(fromKelvin(plot.u.t, ticek));
    if (t < f.tmin || t > f.tmax) return;
    const double x = f.x(t);
    s += svgLine(x, f.top, x, f.bottom,
                 "stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"3 3\"");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    s += svgText(x + 4.0, f.bottom - 8.0, label + " " + buf + " " + tl,
                 "font-size=\"11\" fill=\"" + colour + "\"");
  };
  if (!plot.reference.empty() && plot.ticeReference != plot.tice) {
    icePoint(plot.ticeReference, "ice point without inhibitor", "#636363");
    icePoint(plot.tice, "ice point", "#b2182b");
  } else {
    icePoint(plot.tice, "ice point", "#b2182b");
  }

  // Region labels, placed a quarter and three quarters along the longest run.
  if (!segs.empty()) {
    const auto& seg = *std::max_element(segs.begin(), segs.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const Pt& q1 = seg[seg.size() / 4];
    const Pt& q3 = seg[(3 * seg.size()) / 4];
    const double yh = q1.y - f.top > 40.0 ? (f.top + q1.y) / 2.0 : f.top + 20.0;
    s += svgText(q1.x, yh, "HYDRATE REGION",
                 "font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#08306b\"");
    const double yn = f.bottom - q3.y > 40.0 ? (q3.y + f.bottom) / 2.0 : f.bottom - 24.0;
    s += svgText(q3.x, yn, "NO HYDRATE",
                 "font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#555555\"");
  } else {
    s += svgText((f.left + f.right) / 2.0, (f.top + f.bottom) / 2.0, "no converged hydrate pressure",
                 "font-size=\"15\" text-anchor=\"middle\" fill=\"#b2182b\"");
  }

  // Curves: one path each; a converged point between two failed ones has no
  // line to show it, so it gets a dot.
  const auto dots = [&](const std::vector<std::vector<Pt>>& runs, const std::string& colour) {
    for (const auto& run : runs) {
      if (run.size() == 1) {
        s += svgCircle(run[0].x, run[0].y, 2.5, "fill=\"" + colour + "\"");
      }
    }
  };
  if (!plot.reference.empty()) {
    const auto ref = segments(f, plot.reference, pf);
    s += runLines(f, ref, "stroke=\"#636363\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
    dots(ref, "#636363");
  }
  s += runLines(f, segs, "stroke=\"#08519c\" stroke-width=\"2.5\"");
  dots(segs, "#08519c");
  // Rings around the points with notes of their own.
  for (const auto* rows : {&plot.curve, &plot.reference}) {
    for (const CurveRow& r : *rows) {
      if (!r.p.converged || (r.notes & kPointNotes) == 0) continue;
      const double lp = std::log10(static_cast<double>(pf * r.p.peq));
      s += svgCircle(f.x(static_cast<double>(r.tuser)), f.y(lp), 4.5, kNoteRing);
    }
  }

  // Frame and axis titles.
  s += svgRect(f.left, f.top, f.right - f.left, f.bottom - f.top,
               "fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"");
  s += svgText((f.left + f.right) / 2.0, f.bottom + 44.0, "Temperature (" + tl + ")",
               "font-size=\"14\" text-anchor=\"middle\"");
  // The pressure axis's title above it, horizontal.
  s += svgText(16.0, f.top - 10.0, "Pressure (" + pl + ", log scale)", "font-size=\"14\"");
  s += svgEnd();
  return s;
}

}  // namespace meldon::batch
