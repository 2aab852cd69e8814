// Files of operating conditions, one point a line, in the user's units:
//   pressures      P             (the formation temperature at each)
//   points         T,P           (operating points)
//   profile        position,T,P  (a pipeline or well: distance or depth,
//                                 temperature and pressure along it)
// Blank lines and lines that begin with # are skipped. The first other line
// is a header when its first field is no number (T_C,P_bar or
// distance_km,T_C,P_bar); its names are kept, the position's for the
// reports. The problem layer parses the text; the front end reads the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "problem/refusal.h"
#include "problem/units.h"

namespace meldon {

enum class PointsLayout { pressures, points, profile };

// One line of such a file, in the user's units.
struct PointRow {
  int line = 0;           // 1-based line of the file
  float position = 0.0f;  // profile only, in the unit of the file
  float t = 0.0f;         // points and profile
  float p = 0.0f;
  std::string positionText;  // the position as written, for the reports
};

struct PointsText {
  std::vector<std::string> header;  // the names of the header line, or empty
  int headerLine = 0;               // its 1-based line, 0 without one
  std::vector<PointRow> rows;
};

// Reads the text of a file of the layout, in units u. Refused, naming the
// line ("line 4: ..."): a header that names one column twice (the names key
// the columns of the results), a line with another number of fields, a
// field that is no number, a temperature at or below absolute zero, a
// pressure at or below 0 absolute, more than kMaxFilePoints lines of data,
// and a file without any. Operating temperatures outside the data range
// (140-330 K) are taken: the studies answer for them (operatingMargin,
// methanolDose).
Refusal parsePoints(std::string_view text, PointsLayout layout, const UserUnits& u, PointsText& out);

// The name of a profile's position column: the header's first name, else
// "position".
std::string positionName(const PointsText& pts);

}  // namespace meldon
