#include "toolkit/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "toolkit/utf8.h"

namespace meldon {
namespace {

// "%.*f" as printf writes it in the classic locale, whatever locale the
// process has set (an SVG number takes a point, never a comma).
std::string decimals(double v, int d) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string svgNum(double v) {
  std::string s = decimals(v, 2);
  // Trailing zeros and a bare point say nothing.
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string svgEscape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\t':
      case '\n':
      case '\r':
        out.push_back(c);
        break;
      default: {
        // XML takes no other control character, not even as a reference,
        // nor U+FFFE and U+FFFF; bytes that are no UTF-8 become U+FFFD.
        const std::size_t n = static_cast<unsigned char>(c) < 0x20 ? 0 : utf8Length(text, i);
        const std::string_view seq = text.substr(i, n);
        if (n == 0 || seq == "\xEF\xBF\xBE" || seq == "\xEF\xBF\xBF") {
          out += kReplacementChar;
          i += n == 0 ? 1 : n;
        } else {
          out.append(seq);
          i += n;
        }
        continue;
      }
    }
    ++i;
  }
  return out;
}

std::string svgBegin(double width, double height, std::string_view title) {
  const std::string w = svgNum(width);
  const std::string h = svgNum(height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n"
         "<title>" +
         svgEscape(title) + "</title>\n" + svgRect(0.0, 0.0, width, height, "fill=\"white\" stroke=\"none\"");
}

std::string svgEnd() {
  return "</svg>\n";
}

std::string svgText(double x, double y, std::string_view body, std::string_view attrs) {
  return "<text x=\"" + svgNum(x) + "\" y=\"" + svgNum(y) + "\" " + std::string(attrs) + ">" +
         svgEscape(body) + "</text>\n";
}

std::string svgLine(double x1, double y1, double x2, double y2, std::string_view attrs) {
  return "<line x1=\"" + svgNum(x1) + "\" y1=\"" + svgNum(y1) + "\" x2=\"" + svgNum(x2) + "\" y2=\"" +
         svgNum(y2) + "\" " + std::string(attrs) + "/>\n";
}

std::string svgRect(double x, double y, double w, double h, std::string_view attrs) {
  return "<rect x=\"" + svgNum(x) + "\" y=\"" + svgNum(y) + "\" width=\"" + svgNum(w) + "\" height=\"" +
         svgNum(h) + "\" " + std::string(attrs) + "/>\n";
}

std::string svgCircle(double cx, double cy, double r, std::string_view attrs) {
  return "<circle cx=\"" + svgNum(cx) + "\" cy=\"" + svgNum(cy) + "\" r=\"" + svgNum(r) + "\" " +
         std::string(attrs) + "/>\n";
}

std::string svgPolygon(const std::vector<SvgPoint>& pts, std::string_view attrs) {
  std::string s = "<polygon points=\"";
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i > 0) s += ' ';
    s += svgNum(pts[i].x) + "," + svgNum(pts[i].y);
  }
  return s + "\" " + std::string(attrs) + "/>\n";
}

bool clipSegment(SvgPoint& a, SvgPoint& b, const SvgBox& box) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  const SvgPoint a0 = a;
  a = {a0.x + t0 * dx, a0.y + t0 * dy};
  b = {a0.x + t1 * dx, a0.y + t1 * dy};
  return true;
}

std::string svgLinePath(const std::vector<SvgPoint>& pts, const SvgBox& box, std::string_view attrs) {
  std::string d;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    SvgPoint a = pts[i - 1];
    SvgPoint b = pts[i];
    if (!clipSegment(a, b, box)) continue;
    if (!d.empty()) d += ' ';
    d += "M" + svgNum(a.x) + " " + svgNum(a.y) + " L" + svgNum(b.x) + " " + svgNum(b.y);
  }
  if (d.empty()) return "";
  return "<path d=\"" + d + "\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" " +
         std::string(attrs) + "/>\n";
}

std::string decadeLabel(int k) {
  return gridLabel(1, k);
}

std::string gridLabel(int m, int k) {
  if (k >= -4 && k <= 5) {
    return decimals(m * std::pow(10.0, k), k < 0 ? -k : 0);
  }
  return std::to_string(m) + "e" + std::to_string(k);
}

double GridValue::value() const {
  return m * std::pow(10.0, k);
}

namespace {

// The next and the previous value of the 1-2-5 sequence.
GridValue nextValue(GridValue g) {
  if (g.m == 1) return {2, g.k};
  if (g.m == 2) return {5, g.k};
  return {1, g.k + 1};
}

GridValue previousValue(GridValue g) {
  if (g.m == 5) return {2, g.k};
  if (g.m == 2) return {1, g.k};
  return {5, g.k - 1};
}

}  // namespace

LogAxis fitLogAxis(double vmin, double vmax) {
  constexpr double kSlack = 1e-5;
  // Start at the decade below vmin and step up while the next value fits.
  GridValue lo{1, static_cast<int>(std::floor(std::log10(vmin))) - 1};
  while (nextValue(lo).value() <= vmin * (1.0 + kSlack)) lo = nextValue(lo);
  GridValue hi{1, static_cast<int>(std::ceil(std::log10(vmax))) + 1};
  while (previousValue(hi).value() >= vmax * (1.0 - kSlack)) hi = previousValue(hi);
  if (hi.value() <= lo.value() * (1.0 + kSlack)) hi = nextValue(lo);
  return {lo, hi};
}

std::vector<GridValue> logGridValues(const LogAxis& axis) {
  std::vector<GridValue> v;
  const double top = axis.hi.value() * (1.0 + 1e-9);
  for (GridValue g = axis.lo; g.value() <= top; g = nextValue(g)) v.push_back(g);
  return v;
}

double niceStep(double span, int n) {
  const double raw = span / n;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * mag >= raw) return m * mag;
  }
  return 10.0 * mag;
}

}  // namespace meldon
