#include "toolkit/chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "toolkit/utf8.h"

namespace meldon {

LinearAxis linearAxis(double lo, double hi, int n) {
  return {lo, hi, niceStep(hi - lo, n)};
}

LinearAxis fitLinearAxis(double lo, double hi, int n, double margin) {
  LinearAxis a;
  a.step = niceStep(std::max(hi - lo, 1.0), n);
  a.lo = std::floor((lo - margin * a.step) / a.step) * a.step;
  a.hi = std::ceil((hi + margin * a.step) / a.step) * a.step;
  return a;
}

std::vector<double> tickValues(const LinearAxis& a) {
  std::vector<double> v;
  const double first = std::ceil(a.lo / a.step - 1e-9);
  for (double k = first; k * a.step <= a.hi + 1e-9 * a.step; k += 1.0) {
    const double t = k * a.step;
    v.push_back(std::fabs(t) < 1e-9 * a.step ? 0.0 : t);
  }
  return v;
}

std::string tickLabel(double v, double step) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, step < 1.0 ? 1 : 0);
  std::string s(buf, r.ptr);
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string bottomAxis(const PlotFrame& f, const LinearAxis& a, const GridStyle& s) {
  std::string out;
  for (const double t : tickValues(a)) {
    const double x = f.x(t);
    if (!s.line.empty()) out += svgLine(x, f.top, x, f.bottom, s.line);
    out += svgLine(x, f.bottom - s.inside, x, f.bottom + s.outside, s.tick);
    if (!s.label.empty()) out += svgText(x, f.bottom + s.labelOffset, tickLabel(t, a.step), s.label);
  }
  return out;
}

std::string leftGridLine(const PlotFrame& f, double logv, const std::string& text, const GridStyle& s) {
  const double y = f.y(logv);
  std::string out;
  if (!s.line.empty()) out += svgLine(f.left, y, f.right, y, s.line);
  if (!s.tick.empty()) out += svgLine(f.left - s.outside, y, f.left + s.inside, y, s.tick);
  if (!text.empty() && !s.label.empty()) out += svgText(f.left - s.labelOffset, y + 4.0, text, s.label);
  return out;
}

std::string leftMinorTicks(const PlotFrame& f, const GridStyle& s) {
  std::string out;
  for (int k = static_cast<int>(std::floor(f.lmin)); k <= static_cast<int>(std::ceil(f.lmax)); ++k) {
    for (int m = 2; m <= 9; ++m) {
      const double lm = k + std::log10(static_cast<double>(m));
      if (lm < f.lmin - 1e-9 || lm > f.lmax + 1e-9) continue;
      out += leftGridLine(f, lm, "", s);
    }
  }
  return out;
}

std::string frameOutline(const PlotFrame& f, std::string_view attrs) {
  return svgRect(f.left, f.top, f.right - f.left, f.bottom - f.top, attrs);
}

std::string crossAt(double x, double y, std::string_view colour) {
  const std::string a = "stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"";
  return svgLine(x - 4.0, y - 4.0, x + 4.0, y + 4.0, a) + svgLine(x - 4.0, y + 4.0, x + 4.0, y - 4.0, a);
}

std::string diamondAt(double x, double y, std::string_view colour) {
  return svgPolygon({{x, y - 5.5}, {x + 5.5, y}, {x, y + 5.5}, {x - 5.5, y}},
                    "fill=\"white\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"");
}

std::string swatch(Swatch kind, std::string_view colour, double x, double y) {
  const std::string c(colour);
  switch (kind) {
    case Swatch::line:
      return svgLine(x, y, x + 30.0, y, "stroke=\"" + c + "\" stroke-width=\"2.5\"");
    case Swatch::dashed:
      return svgLine(x, y, x + 30.0, y, "stroke=\"" + c + "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
    case Swatch::thick:
      return svgLine(x, y, x + 30.0, y, "stroke=\"" + c + "\" stroke-width=\"4\"");
    case Swatch::dot:
      return svgCircle(x + 15.0, y, 4.5, "fill=\"" + c + "\" stroke=\"white\" stroke-width=\"1\"");
    case Swatch::ring:
      return svgCircle(x + 15.0, y, 4.5, kNoteRing);
    case Swatch::entry:
      return svgCircle(x + 15.0, y, 6.0, "fill=\"none\" stroke=\"" + c + "\" stroke-width=\"2\"");
    case Swatch::cross:
      return crossAt(x + 15.0, y, c);
    case Swatch::diamond:
      return diamondAt(x + 15.0, y, c);
    case Swatch::none:
      return "";
  }
  return "";
}

std::string seriesPaths(const PlotFrame& f, const std::vector<Run>& runs, std::string_view attrs) {
  std::string s;
  for (const Run& run : runs) s += svgLinePath(run, f.box(), attrs);
  return s;
}

std::vector<SvgPoint> clipPolygon(const std::vector<SvgPoint>& pts, const SvgBox& box) {
  // Against each edge in turn: keep what lies inside, add the crossings.
  std::vector<SvgPoint> poly = pts;
  for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
    const auto inside = [&](const SvgPoint& p) {
      switch (edge) {
        case 0:
          return p.x >= box.left;
        case 1:
          return p.x <= box.right;
        case 2:
          return p.y >= box.top;
        default:
          return p.y <= box.bottom;
      }
    };
    const auto cross = [&](const SvgPoint& a, const SvgPoint& b) {
      const double t = edge == 0   ? (box.left - a.x) / (b.x - a.x)
                       : edge == 1 ? (box.right - a.x) / (b.x - a.x)
                       : edge == 2 ? (box.top - a.y) / (b.y - a.y)
                                   : (box.bottom - a.y) / (b.y - a.y);
      return SvgPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    std::vector<SvgPoint> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const SvgPoint& cur = poly[i];
      const SvgPoint& prev = poly[(i + poly.size() - 1) % poly.size()];
      if (inside(cur)) {
        if (!inside(prev)) out.push_back(cross(prev, cur));
        out.push_back(cur);
      } else if (inside(prev)) {
        out.push_back(cross(prev, cur));
      }
    }
    poly = std::move(out);
  }
  return poly;
}

SvgBox textBox(double x, double y, std::string_view text, double fontSize, std::string_view anchor,
               bool bold) {
  // Widths in ems of a sans-serif font: capitals wide, blanks narrow; a
  // character of several bytes (a degree sign) counts once.
  double em = 0.0;
  for (std::size_t i = 0; i < text.size(); i += std::max<std::size_t>(utf8Length(text, i), 1)) {
    const char c = text[i];
    em += c >= 'A' && c <= 'Z' ? (bold ? 0.8 : 0.72) : c == ' ' ? (bold ? 0.35 : 0.32) : (bold ? 0.66 : 0.6);
  }
  const double w = em * fontSize;
  const double left = anchor == "middle" ? x - w / 2.0 : anchor == "end" ? x - w : x;
  return {left, y - 0.75 * fontSize, left + w, y + 0.25 * fontSize};
}

bool crossesBox(SvgPoint a, SvgPoint b, const SvgBox& box) {
  return clipSegment(a, b, box);
}

bool clearOf(const SvgBox& box, const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.size(); ++i) {
      const SvgPoint& a = run[i];
      const SvgPoint& b = run[i + 1 < run.size() ? i + 1 : i];
      if (crossesBox(a, b, box)) return false;
    }
  }
  return true;
}

std::string labelBackground(const SvgBox& box, double pad) {
  return svgRect(box.left - pad, box.top - pad, box.right - box.left + 2.0 * pad,
                 box.bottom - box.top + 2.0 * pad, "fill=\"white\" stroke=\"none\"");
}

}  // namespace meldon
