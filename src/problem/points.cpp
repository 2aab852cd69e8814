#include "problem/points.h"

#include "problem/limits.h"
#include "problem/text.h"

namespace meldon {

namespace {

// The fields of a line of the layout, and how a wrong count is described.
struct Layout {
  std::size_t fields;
  const char* expected;
};

Layout layoutOf(PointsLayout l) {
  switch (l) {
    case PointsLayout::pressures:
      return {1, "one column, the pressure"};
    case PointsLayout::points:
      return {2, "two columns, temperature and pressure"};
    case PointsLayout::profile:
      return {3, "three columns, position (distance or depth), temperature and pressure"};
  }
  return {2, ""};
}

}  // namespace

Refusal parsePoints(std::string_view text, PointsLayout layout, const UserUnits& u, PointsText& out) {
  out = PointsText{};
  const Layout lay = layoutOf(layout);
  const bool hasT = layout != PointsLayout::pressures;
  const bool hasPos = layout == PointsLayout::profile;
  int n = 0;
  bool first = true;
  for (std::string_view rec : split(text, '\n')) {
    ++n;
    const std::string_view body = trim(rec);
    if (body.empty() || body.front() == '#') continue;
    const std::vector<std::string_view> f = split(body, ',');
    const std::string where = "line " + std::to_string(n) + ": ";
    float x = 0.0f;
    if (first && readReal(f[0], x) == NumberRead::notNumber && f.size() == lay.fields) {
      first = false;  // a header line such as T_C,P_bar
      out.headerLine = n;
      for (std::string_view name : f) {
        const std::string typed(trim(name));
        for (const std::string& earlier : out.header) {
          if (!typed.empty() && typed == earlier)
            return {where + "the header names the column '" + typed + "' twice"};
        }
        out.header.push_back(typed);
      }
      continue;
    }
    first = false;
    if (f.size() != lay.fields) return {where + "expected " + lay.expected};
    PointRow row;
    row.line = n;
    std::size_t k = 0;
    if (hasPos) {
      row.positionText = std::string(trim(f[k]));
      if (const NumberRead r = readReal(f[k], row.position); r != NumberRead::ok) {
        return {where + numberFault(row.positionText, r, "a position")};
      }
      ++k;
    }
    if (hasT) {
      const std::string typed(trim(f[k]));
      if (const NumberRead r = readReal(typed, row.t); r != NumberRead::ok) {
        return {where + numberFault(typed, r, "a temperature")};
      }
      if (Refusal r = checkOperatingTemperature(u.t, row.t, typed))
        return {where + "the temperature " + r.why};
      ++k;
    }
    const std::string typed(trim(f[k]));
    if (const NumberRead r = readReal(typed, row.p); r != NumberRead::ok) {
      return {where + numberFault(typed, r, "a pressure")};
    }
    if (Refusal r = checkUserPressure(u.p, row.p, typed)) return {where + "the pressure " + r.why};
    if (out.rows.size() >= static_cast<std::size_t>(kMaxFilePoints)) {
      return {where + "more than " + std::to_string(kMaxFilePoints) + " points"};
    }
    out.rows.push_back(row);
  }
  if (out.rows.empty()) {
    return {"holds no " + std::string(hasPos ? "profile point" : hasT ? "operating point" : "pressure")};
  }
  return {};
}

std::string positionName(const PointsText& pts) {
  return pts.header.empty() || pts.header.front().empty() ? "position" : pts.header.front();
}

}  // namespace meldon
