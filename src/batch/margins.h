// The margins of a set of operating points or of a profile: computed,
// tabulated and drawn over the hydrate curve of the gas. Shared by the
// subcommands margin and profile.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "batch/chart.h"
#include "batch/options.h"
#include "batch/output.h"
#include "problem/margin.h"
#include "problem/points.h"

namespace meldon::batch {

struct MarginResult {
  PointRow pt;        // as given, user units
  float tk = 0.0f;    // K
  float patm = 0.0f;  // atm
  Margin mg;
  Notes notes = 0;
};

// The margin of each point, one tick of bar each.
std::vector<MarginResult> computeMargins(Model& m, const UserUnits& u, const std::vector<PointRow>& pts,
                                         Progress& bar);
// Whether every margin has its hydrate pressure and formation temperature
// (or a range statement); a point beyond the data range, its verdict.
bool marginsComplete(const std::vector<MarginResult>& rs);

// The columns of the margins, with a first column of positions named
// posName when it is not empty.
std::vector<Column> marginColumns(const UserUnits& u, const std::string& posName);
// The table of the margins: a row per point.
Table marginTable(const UserUnits& u, const std::vector<MarginResult>& rs, const std::string& posName);
// The text table of the margins and the notes under it.
void printMargins(std::ostream& out, const Table& t);

// Temperatures of the hydrate curve drawn behind operating points.
inline constexpr int kChartCurvePoints = 61;
// The hydrate curve over the temperatures of the points and of their
// formation temperatures, a tenth of that span (at least 2 K) beyond
// either end, within the data range: kChartCurvePoints temperatures, one
// tick of bar each.
Series backgroundCurve(Model& m, const Problem& pb, const std::vector<MarginResult>& rs, Progress& bar);
// The points with their verdicts, for a chart.
std::vector<ChartPoint> chartPoints(const std::vector<MarginResult>& rs);

}  // namespace meldon::batch
