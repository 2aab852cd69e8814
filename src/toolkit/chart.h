// The parts of the tools' charts: a plot frame with a linear horizontal
// axis and a logarithmic vertical one, the axes with their ticks and grid,
// the legend's swatches, series drawn as lines clipped to the frame, and
// labels placed where no line crosses them. meldon-batch (and so
// meldon-web) and meldon-validate draw their charts with these; the pieces
// of SVG themselves, and the escaping of text, are svg.h's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/svg.h"

namespace meldon {

// The plot area in pixels, a linear axis across it and a logarithmic one up
// it (log10 of the value at its bottom and its top).
struct PlotFrame {
  double left = 0.0, top = 0.0, right = 1.0, bottom = 1.0;
  double xmin = 0.0, xmax = 1.0;
  double lmin = 0.0, lmax = 1.0;
  double x(double v) const { return left + (v - xmin) / (xmax - xmin) * (right - left); }
  // The height of a value given as its log10.
  double y(double logv) const { return bottom - (logv - lmin) / (lmax - lmin) * (bottom - top); }
  SvgBox box() const { return {left, top, right, bottom}; }
};

// A linear axis from lo to hi with a tick every step (lo and hi whole
// steps when the axis was fitted).
struct LinearAxis {
  double lo = 0.0, hi = 1.0, step = 1.0;
};
// Ticks at the whole steps from lo to hi, 1, 2 or 5 times a power of ten
// for about n of them (niceStep); the axis's ends are lo and hi.
LinearAxis linearAxis(double lo, double hi, int n);
// An axis around data from lo to hi: the step for at most n steps over the
// span (at least 1), the ends a share margin of a step beyond the data,
// then out to whole steps.
LinearAxis fitLinearAxis(double lo, double hi, int n, double margin);
// The tick values of an axis, each a whole number of steps (no drift).
std::vector<double> tickValues(const LinearAxis& a);
// A tick's label with one decimal when the step is below 1, else none;
// never "-0".
std::string tickLabel(double v, double step);

// How the grid of an axis is drawn: the grid line across the frame, the
// tick mark (from inside to outside pixels off the axis; outward is
// positive), the label's attributes and its distance from the axis.
struct GridStyle {
  std::string line;  // attributes of a grid line; "" draws none
  std::string tick;  // attributes of a tick mark
  double inside = 0.0, outside = 5.0;
  std::string label;  // attributes of a label; "" draws none
  double labelOffset = 20.0;
};
// The linear axis along the bottom: a grid line, tick and label at each tick.
std::string bottomAxis(const PlotFrame& f, const LinearAxis& a, const GridStyle& s);
// A grid line, tick and label on the left axis at a value given as its
// log10, labelled text ("" for none).
std::string leftGridLine(const PlotFrame& f, double logv, const std::string& text, const GridStyle& s);
// Minor ticks (and lines, when s.line) on the left axis at 2..9 times each
// power of ten within the axis.
std::string leftMinorTicks(const PlotFrame& f, const GridStyle& s);
// The frame's outline.
std::string frameOutline(const PlotFrame& f, std::string_view attrs);

// Legend swatches, 30 pixels wide from (x, y) at their middle.
enum class Swatch { line, dashed, thick, dot, ring, entry, cross, diamond, none };
std::string swatch(Swatch kind, std::string_view colour, double x, double y);
// The marks themselves: an X of 8 pixels, a diamond of 11.
std::string crossAt(double x, double y, std::string_view colour);
std::string diamondAt(double x, double y, std::string_view colour);
// A ring for a point that carries a note.
inline constexpr std::string_view kNoteRing = "fill=\"none\" stroke=\"#e6550d\" stroke-width=\"1.5\"";

// A series: runs of points in pixels, each drawn as one path clipped to the
// frame.
using Run = std::vector<SvgPoint>;
std::string seriesPaths(const PlotFrame& f, const std::vector<Run>& runs, std::string_view attrs);
// The part of the polygon pts inside box (Sutherland-Hodgman), so that a
// shaded region ends at the frame.
std::vector<SvgPoint> clipPolygon(const std::vector<SvgPoint>& pts, const SvgBox& box);

// Labels. The box a text takes, from the size of its font (a capital 0.72
// of it, 0.8 in bold; a blank about a third; another character 0.6, 0.66
// in bold; ascent 0.75, descent 0.25) and its anchor ("start", "middle",
// "end"): a little more than the common sans-serif fonts take.
SvgBox textBox(double x, double y, std::string_view text, double fontSize, std::string_view anchor,
               bool bold = false);
// Whether the segment a-b passes through box.
bool crossesBox(SvgPoint a, SvgPoint b, const SvgBox& box);
// Whether no run crosses box.
bool clearOf(const SvgBox& box, const std::vector<Run>& runs);
// A white box behind a label, pad pixels around its text.
std::string labelBackground(const SvgBox& box, double pad);

}  // namespace meldon
