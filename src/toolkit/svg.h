// Pieces of hand-written SVG shared by the tools' charts. Coordinates are in
// pixels, written to two decimals at most.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meldon {

// A coordinate or length to two decimals, without trailing zeros: "796",
// "12.5", "-3.25"; never "-0".
std::string svgNum(double v);
// Text with &, <, > and " escaped for XML text and attributes, as UTF-8
// (validUtf8), with the characters XML does not take (control characters
// other than tab and line ends, U+FFFE, U+FFFF) replaced by U+FFFD.
std::string svgEscape(std::string_view text);
// The document's start (XML declaration, svg element with size and viewBox,
// the title, a white background) and its end.
std::string svgBegin(double width, double height, std::string_view title);
std::string svgEnd();
// <text> at (x, y) with the attributes attrs (font size, anchor, ...).
std::string svgText(double x, double y, std::string_view body, std::string_view attrs);
// (Rotated text is avoided: ImageMagick's own renderer turns it the wrong
// way or drops it, so axis titles are written horizontally.)
std::string svgLine(double x1, double y1, double x2, double y2, std::string_view attrs);
std::string svgRect(double x, double y, double w, double h, std::string_view attrs);
std::string svgCircle(double cx, double cy, double r, std::string_view attrs);

struct SvgPoint {
  double x, y;
};
struct SvgBox {
  double left, top, right, bottom;
};
// Clips the segment a-b to box (Liang-Barsky): a and b become the ends of
// the part inside; false when none of it lies inside.
bool clipSegment(SvgPoint& a, SvgPoint& b, const SvgBox& box);
// A closed polygon through pts.
std::string svgPolygon(const std::vector<SvgPoint>& pts, std::string_view attrs);
// The line through pts, each piece clipped to box, as one <path> of
// two-point pieces with round caps and joins ("" when nothing is left).
// Renderers agree on it: some close a path or polyline of many points with
// a line from its last point back to its first, and not every renderer
// honours a clip path.
std::string svgLinePath(const std::vector<SvgPoint>& pts, const SvgBox& box, std::string_view attrs);

// Label of the decade 10^k on a logarithmic axis: plain decimals from 0.0001
// to 100000 ("0.01", "100"), "1e6" beyond.
std::string decadeLabel(int k);
// Label of m * 10^k (m 1 to 9) in the same way: "0.02", "500", "2e6".
std::string gridLabel(int m, int k);

// A value of the 1-2-5 sequence, m * 10^k with m 1, 2 or 5.
struct GridValue {
  int m;
  int k;
  double value() const;
};
// A logarithmic axis fitted to the data: from the largest 1-2-5 value at or
// below vmin to the smallest at or above vmax (values within a
// hundred-thousandth of one count as on it), at least one step apart. Both
// must be greater than 0.
struct LogAxis {
  GridValue lo, hi;
};
LogAxis fitLogAxis(double vmin, double vmax);
// The 1-2-5 values from lo to hi, in order.
std::vector<GridValue> logGridValues(const LogAxis& axis);
// Step for about n ticks over span on a linear axis: 1, 2 or 5 times a power
// of ten.
double niceStep(double span, int n);

}  // namespace meldon
