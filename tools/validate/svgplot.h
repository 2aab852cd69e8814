// A hand-written SVG chart: panels of hydrate equilibrium curves, pressure
// on a logarithmic axis against temperature, measured points as markers and
// predicted curves as lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/chart.h"

namespace meldon::validate {

// A measured point; series picks its colour and legend entry.
struct PlotPoint {
  float T_K = 0.0f;
  float P_MPa = 0.0f;
  bool quadruple = false;
  int series = 0;
};

// A predicted curve. A pressure that is not positive (a failed prediction)
// breaks the line.
struct PlotCurve {
  int series = 0;
  std::vector<float> T_K;
  std::vector<float> P_MPa;
};

struct PlotPanel {
  std::string title;
  std::vector<std::string> seriesLabels;  // one per series
  std::vector<PlotPoint> points;
  std::vector<PlotCurve> curves;
};

// Temperature axis of a panel: bounds on whole tick steps around the
// measured temperatures, with at most about six steps (toolkit/chart.h).
using LinearAxis = meldon::LinearAxis;
LinearAxis temperatureAxis(float tMin, float tMax);

// Pressure axis: whole decades around the measured pressures, as powers of 10.
struct DecadeAxis {
  int lo = 0;
  int hi = 0;
};
DecadeAxis pressureAxis(float pMin, float pMax);

// Position of value v on an axis from a to b mapped onto pixels pa to pb;
// logarithmic in v when logScale.
float axisMap(float v, float a, float b, float pa, float pb, bool logScale);

// The whole chart, panels two to a row.
std::string svgChart(std::string_view title, std::string_view note, const std::vector<PlotPanel>& panels);

}  // namespace meldon::validate
