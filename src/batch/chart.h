// The charts of meldon-batch: hydrate pressure on a logarithmic axis
// against temperature, as an SVG document. One chart draws any of:
//   - hydrate curves (a curve, an inhibitor-free reference, a family of
//     doses), the hydrate region of the first one shaded and labelled with
//     its phase conditions (I-H-V, Lw-H-V, ...), structure changes and ice
//     points marked, temperatures without a converged pressure crossed on
//     the temperature axis;
//   - formation temperatures at a set of pressures (the same kind of curve,
//     a dot at each result), pressures without one crossed on the pressure
//     axis;
//   - operating points coloured by their verdict, and a profile through
//     them with the stretches inside the hydrate region drawn in red and
//     the point where it enters the region marked.
// The pressure axis is fitted to the data on the 1-2-5 sequence, with a
// grid line at 1, 2 and 5 in each decade; a gauge unit is drawn on its
// absolute scale (a logarithm needs a pressure above 0).
#pragma once

#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/report.h"
#include "problem/margin.h"
#include "problem/units.h"

namespace meldon::batch {

// Colour of curve i of a family (8 of them, then again).
std::string familyColour(int i);

// A curve: hydrate pressures (atm) against user temperature.
struct Series {
  std::string label;           // its legend entry
  std::vector<CurveRow> rows;  // a row that did not converge is crossed on the temperature axis
  float tice = kTicePure;      // its ice point, K
  std::string colour = "#08519c";
  bool dashed = false;
  bool dots = false;  // a dot at each point (results computed one by one)
};

// An operating point with its verdict; a profile point has a position.
struct ChartPoint {
  float t = 0.0f;     // user temperature
  float patm = 0.0f;  // pressure, atm
  Verdict verdict = Verdict::noConvergence;
};

struct Chart {
  UserUnits u;
  std::string title;
  std::string subtitle;        // the feed, wrapped at ", "
  std::vector<Series> curves;  // the first: region shaded, phase conditions labelled
  std::string missedLabel;     // legend of the pressures without a formation temperature
  std::vector<float> missed;   // those pressures, atm
  std::vector<ChartPoint> points;
  // A profile: the points joined in order; shares[i] is crossingShare of
  // points i and i+1. The entry into the hydrate region is marked at point
  // entry (and share of the stretch before it, when it is 0 to 1) with
  // entryLabel; firstLabel and lastLabel name the ends.
  bool profile = false;
  std::vector<float> shares;
  int entry = -1;
  float entryShare = -1.0f;
  std::string entryLabel, firstLabel, lastLabel;
};

std::string chartSvg(const Chart& chart);

// A chart of the problem: its units, the title, the feed as subtitle.
Chart chartOf(const Problem& pb, const Model& m, const std::string& title);

}  // namespace meldon::batch
