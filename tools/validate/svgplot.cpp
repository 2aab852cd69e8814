#include "svgplot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "toolkit/chart.h"

namespace meldon::validate {

namespace {

constexpr int kWidth = 1000;
constexpr int kPanelW = 500;
constexpr int kPanelH = 350;
constexpr int kTop = 56;     // space for the chart title
constexpr int kBottom = 40;  // space for the note
// Plot area inside a panel.
constexpr float kLeft = 70.0f;
constexpr float kRight = 20.0f;
constexpr float kPlotTop = 36.0f;
constexpr float kPlotBottom = 50.0f;

constexpr std::string_view kColours[] = {"#1f5f9e", "#c0392b", "#2e8b57", "#8e44ad", "#d35400", "#555555"};

std::string_view colour(int series) {
  const int n = static_cast<int>(std::size(kColours));
  return kColours[((series % n) + n) % n];
}

// A coordinate: two decimals (svgNum).
std::string fmt(float v) {
  return svgNum(static_cast<double>(v));
}

std::string anchored(std::string_view anchor, std::string_view extra) {
  std::string attrs = "text-anchor=\"" + std::string(anchor) + "\"";
  if (!extra.empty()) attrs += " " + std::string(extra);
  return attrs;
}

void text(std::string& s, float x, float y, std::string_view anchor, std::string_view body,
          std::string_view extra = {}) {
  s += svgText(static_cast<double>(x), static_cast<double>(y), body, anchored(anchor, extra));
}

void lineEl(std::string& s, float x1, float y1, float x2, float y2, std::string_view style) {
  s += svgLine(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
               static_cast<double>(y2), style);
}

void rect(std::string& s, float x, float y, float w, float h, std::string_view style) {
  s += svgRect(static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h),
               style);
}

void marker(std::string& s, float x, float y, bool quadruple, std::string_view col) {
  if (quadruple) {
    const float r = 5.0f;
    s += "<polygon points=\"" + fmt(x) + "," + fmt(y - r) + " " + fmt(x + r) + "," + fmt(y) + " " + fmt(x) +
         "," + fmt(y + r) + " " + fmt(x - r) + "," + fmt(y) + "\" fill=\"white\" stroke=\"" +
         std::string(col) + "\" stroke-width=\"1.6\"/>\n";
  } else {
    s += svgCircle(static_cast<double>(x), static_cast<double>(y), 3.5,
                   "fill=\"" + std::string(col) + "\" stroke=\"white\" stroke-width=\"0.6\"");
  }
}

void panel(std::string& s, const PlotPanel& p, float ox, float oy) {
  // Axes from the measured points.
  float tMin = 0.0f, tMax = 0.0f, pMin = 0.0f, pMax = 0.0f;
  bool first = true;
  for (const PlotPoint& q : p.points) {
    if (first) {
      tMin = tMax = q.T_K;
      pMin = pMax = q.P_MPa;
      first = false;
    }
    tMin = std::min(tMin, q.T_K);
    tMax = std::max(tMax, q.T_K);
    pMin = std::min(pMin, q.P_MPa);
    pMax = std::max(pMax, q.P_MPa);
  }
  if (first) return;
  const LinearAxis ta = temperatureAxis(tMin, tMax);
  const DecadeAxis pa = pressureAxis(pMin, pMax);
  PlotFrame f;
  f.left = static_cast<double>(ox + kLeft);
  f.right = static_cast<double>(ox + static_cast<float>(kPanelW) - kRight);
  f.bottom = static_cast<double>(oy + static_cast<float>(kPanelH) - kPlotBottom);
  f.top = static_cast<double>(oy + kPlotTop);
  f.xmin = ta.lo;
  f.xmax = ta.hi;
  f.lmin = pa.lo;
  f.lmax = pa.hi;
  const float x0 = static_cast<float>(f.left);
  const float x1 = static_cast<float>(f.right);
  const float y0 = static_cast<float>(f.bottom);  // bottom of the plot area
  const float y1 = static_cast<float>(f.top);
  auto X = [&](float t) { return static_cast<float>(f.x(static_cast<double>(t))); };
  auto Y = [&](float pr) { return static_cast<float>(f.y(std::log10(static_cast<double>(pr)))); };

  s += "<g>\n";
  text(s, ox + static_cast<float>(kPanelW) / 2.0f, oy + 22.0f, "middle", p.title,
       "font-size=\"15\" font-weight=\"bold\"");

  // Grid and ticks: decades with their minor ticks, whole temperature steps.
  for (int k = pa.lo; k <= pa.hi; ++k) {
    s += leftGridLine(
        f, k, decadeLabel(k),
        {"stroke=\"#d8d8d8\"", "stroke=\"black\"", 0.0, 6.0, "text-anchor=\"end\" font-size=\"12\"", 9.0});
  }
  s += leftMinorTicks(f, {"stroke=\"#f0f0f0\"", "stroke=\"black\"", 0.0, 3.0, "", 0.0});
  s += bottomAxis(
      f, ta,
      {"stroke=\"#e4e4e4\"", "stroke=\"black\"", 0.0, 6.0, "text-anchor=\"middle\" font-size=\"12\"", 20.0});
  s += frameOutline(f, "fill=\"none\" stroke=\"black\"");
  text(s, (x0 + x1) / 2.0f, y0 + 40.0f, "middle", "Temperature (K)", "font-size=\"13\"");
  // The pressure axis's title above it, horizontal (rotated text does not
  // render alike everywhere).
  text(s, ox + 10.0f, y1 - 6.0f, "start", "Pressure (MPa)", "font-size=\"13\"");

  // Predicted curves, broken where a prediction failed, clipped to the plot.
  for (const PlotCurve& c : p.curves) {
    std::vector<Run> runs(1);
    const std::size_t n = std::min(c.T_K.size(), c.P_MPa.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (!(c.P_MPa[i] > 0.0f) || !std::isfinite(c.P_MPa[i])) {
        runs.emplace_back();
        continue;
      }
      // Far-off values kept finite; the clipping cuts them at the frame.
      const float y = std::clamp(Y(c.P_MPa[i]), y1 - 1000.0f, y0 + 1000.0f);
      runs.back().push_back({static_cast<double>(X(c.T_K[i])), static_cast<double>(y)});
    }
    s += seriesPaths(f, runs, "stroke=\"" + std::string(colour(c.series)) + "\" stroke-width=\"1.8\"");
  }

  // Measured points.
  bool anyQuad = false;
  for (const PlotPoint& q : p.points) {
    marker(s, X(q.T_K), Y(q.P_MPa), q.quadruple, colour(q.series));
    anyQuad = anyQuad || q.quadruple;
  }

  // Legend in the corner of the plot that covers the least of the curves
  // and markers: what the markers and lines mean, then one entry per series
  // when there are several.
  std::vector<std::string> entries = {"measured", "predicted"};
  if (anyQuad) entries.push_back("measured quadruple point");
  const int nser = p.seriesLabels.size() > 1 ? static_cast<int>(p.seriesLabels.size()) : 0;
  for (int i = 0; i < nser; ++i) entries.push_back(p.seriesLabels[static_cast<std::size_t>(i)]);
  std::size_t longest = 0;
  for (const std::string& e : entries) longest = std::max(longest, e.size());
  const float boxW = 44.0f + 6.4f * static_cast<float>(longest);  // about 6.4 px a character at 11 px
  const float boxH = 8.0f + 17.0f * static_cast<float>(entries.size());
  const float pad = 8.0f;
  const float corners[4][2] = {{x0 + pad, y1 + pad},
                               {x1 - pad - boxW, y0 - pad - boxH},
                               {x1 - pad - boxW, y1 + pad},
                               {x0 + pad, y0 - pad - boxH}};
  int best = 0;
  int bestCount = -1;
  for (int k = 0; k < 4; ++k) {
    const float bx = corners[k][0];
    const float by = corners[k][1];
    auto inside = [&](float x, float y) { return x >= bx && x <= bx + boxW && y >= by && y <= by + boxH; };
    int count = 0;
    for (const PlotPoint& q : p.points) count += inside(X(q.T_K), Y(q.P_MPa)) ? 10 : 0;
    // Curves sampled every few pixels along their segments, so that a
    // steep segment with far-apart vertices counts as well.
    for (const PlotCurve& c : p.curves) {
      const std::size_t n = std::min(c.T_K.size(), c.P_MPa.size());
      for (std::size_t i = 1; i < n; ++i) {
        const float pa = c.P_MPa[i - 1];
        const float pb = c.P_MPa[i];
        if (!(pa > 0.0f) || !(pb > 0.0f) || !std::isfinite(pa) || !std::isfinite(pb)) continue;
        const float xa = X(c.T_K[i - 1]), xb = X(c.T_K[i]);
        const float ya = std::clamp(Y(pa), y1, y0), yb = std::clamp(Y(pb), y1, y0);
        const int steps = 1 + static_cast<int>(std::hypot(xb - xa, yb - ya) / 3.0f);
        for (int j = 0; j < steps; ++j) {
          const float f = static_cast<float>(j) / static_cast<float>(steps);
          if (inside(xa + f * (xb - xa), ya + f * (yb - ya))) ++count;
        }
      }
    }
    if (bestCount < 0 || count < bestCount) {
      best = k;
      bestCount = count;
    }
  }
  const float lx = corners[best][0] + 8.0f;
  float ly = corners[best][1] + 17.0f;
  rect(s, corners[best][0], corners[best][1], boxW, boxH, "fill=\"white\" stroke=\"#bbbbbb\"");
  const std::string_view lead = nser > 0 ? std::string_view("black") : colour(0);
  std::size_t e = 0;
  marker(s, lx + 12.0f, ly - 4.0f, false, lead);
  text(s, lx + 32.0f, ly, "start", entries[e++], "font-size=\"11\"");
  ly += 17.0f;
  lineEl(s, lx, ly - 4.0f, lx + 24.0f, ly - 4.0f,
         "stroke=\"" + std::string(lead) + "\" stroke-width=\"1.8\"");
  text(s, lx + 32.0f, ly, "start", entries[e++], "font-size=\"11\"");
  ly += 17.0f;
  if (anyQuad) {
    marker(s, lx + 12.0f, ly - 4.0f, true, lead);
    text(s, lx + 32.0f, ly, "start", entries[e++], "font-size=\"11\"");
    ly += 17.0f;
  }
  for (int i = 0; i < nser; ++i) {
    lineEl(s, lx, ly - 4.0f, lx + 24.0f, ly - 4.0f,
           "stroke=\"" + std::string(colour(i)) + "\" stroke-width=\"1.8\"");
    marker(s, lx + 12.0f, ly - 4.0f, false, colour(i));
    text(s, lx + 32.0f, ly, "start", entries[e++], "font-size=\"11\"");
    ly += 17.0f;
  }
  s += "</g>\n";
}

}  // namespace

LinearAxis temperatureAxis(float tMin, float tMax) {
  // At most six steps, a margin of a fifth of a step, then out to whole steps.
  return fitLinearAxis(static_cast<double>(tMin), static_cast<double>(tMax), 6, 0.2);
}

DecadeAxis pressureAxis(float pMin, float pMax) {
  DecadeAxis a;
  a.lo = static_cast<int>(std::floor(std::log10(pMin)));
  a.hi = static_cast<int>(std::ceil(std::log10(pMax)));
  if (a.hi <= a.lo) a.hi = a.lo + 1;
  return a;
}

float axisMap(float v, float a, float b, float pa, float pb, bool logScale) {
  const float f = logScale ? (std::log(v) - std::log(a)) / (std::log(b) - std::log(a)) : (v - a) / (b - a);
  return pa + f * (pb - pa);
}

std::string svgChart(std::string_view title, std::string_view note, const std::vector<PlotPanel>& panels) {
  const int rows = (static_cast<int>(panels.size()) + 1) / 2;
  const int height = kTop + rows * kPanelH + kBottom;
  std::string s = svgBegin(static_cast<double>(kWidth), static_cast<double>(height), title);
  text(s, static_cast<float>(kWidth) / 2.0f, 32.0f, "middle", title, "font-size=\"18\" font-weight=\"bold\"");
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const float ox = static_cast<float>((i % 2) * kPanelW);
    const float oy = static_cast<float>(kTop + static_cast<int>(i / 2) * kPanelH);
    panel(s, panels[i], ox, oy);
  }
  text(s, static_cast<float>(kWidth) / 2.0f, static_cast<float>(height - 14), "middle", note,
       "font-size=\"12\" fill=\"#444444\"");
  s += svgEnd();
  return s;
}

}  // namespace meldon::validate
