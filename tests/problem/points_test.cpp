// Files of pressures, operating points and profiles, and a profile's entry
// into the hydrate region.
#include "problem/points.h"

#include <gtest/gtest.h>

#include <string>

#include "problem/limits.h"
#include "problem/profile.h"

namespace meldon {
namespace {

TEST(PointsFile, LayoutsHeadersAndComments) {
  const UserUnits u;  // C and bar
  PointsText pts;
  ASSERT_EQ(parsePoints("# a well\ndepth_m,T_C,P_bar\n0,50,200\n\n1500, 35.5 ,150.25\r\n",
                        PointsLayout::profile, u, pts)
                .why,
            "");
  ASSERT_EQ(pts.rows.size(), 2u);
  EXPECT_EQ(positionName(pts), "depth_m");
  EXPECT_EQ(pts.headerLine, 2);
  EXPECT_EQ(pts.rows[1].line, 5);
  // The blanks around " 35.5 " and the trailing \r are stripped before the numbers are read.
  EXPECT_EQ(pts.rows[1].position, 1500.0f);
  // positionText keeps the field as written, next to its parsed value.
  EXPECT_EQ(pts.rows[1].positionText, "1500");
  EXPECT_EQ(pts.rows[1].t, 35.5f);
  EXPECT_EQ(pts.rows[1].p, 150.25f);

  // The same pts is reused here; the empty header shows that each parse replaces the earlier
  // result. In the points layout the first column is the temperature, so rows[1].t is 10, and
  // positionName falls back to "position".
  ASSERT_EQ(parsePoints("5,70\n10,50\n", PointsLayout::points, u, pts).why, "");
  EXPECT_TRUE(pts.header.empty());
  EXPECT_EQ(positionName(pts), "position");
  EXPECT_EQ(pts.rows[1].t, 10.0f);

  // The non-numeric "P_bar" line is taken as the header, and each value after it fills p alone.
  ASSERT_EQ(parsePoints("P_bar\n10\n20.5\n", PointsLayout::pressures, u, pts).why, "");
  ASSERT_EQ(pts.rows.size(), 2u);
  EXPECT_EQ(pts.rows[1].p, 20.5f);
}

TEST(PointsFile, RefusalsNameTheLine) {
  struct Case {
    const char* name;
    PointsLayout layout;
    PresUnit p;
    const char* text;
    const char* why;
  };
  // The units stay at the default Celsius, so -273.15 is refused as being at absolute zero. Only
  // the pressure unit changes from case to case.
  const Case cases[] = {
      {"two columns in a profile", PointsLayout::profile, PresUnit::bar, "5,70\n",
       "line 1: expected three columns, position (distance or depth), temperature and pressure"},
      {"bad position", PointsLayout::profile, PresUnit::bar, "km,T,P\nx,5,70\n",
       "line 2: 'x' is not a position"},
      {"bad temperature", PointsLayout::points, PresUnit::bar, "5,70\nx,70\n",
       "line 2: 'x' is not a temperature"},
      {"at absolute zero", PointsLayout::points, PresUnit::bar, "-273.15,50\n",
       "line 1: the temperature -273.15 C is at or below absolute zero (-273.15 C)"},
      {"below absolute zero in a profile", PointsLayout::profile, PresUnit::bar, "0,5,70\n1,-500,70\n",
       "line 2: the temperature -500 C is at or below absolute zero (-273.15 C)"},
      {"zero pressure", PointsLayout::pressures, PresUnit::bar, "0\n",
       "line 1: the pressure must be greater than 0 (got 0)"},
      {"full vacuum in barg", PointsLayout::points, PresUnit::barg, "5,-1.5\n",
       "line 1: the pressure -1.5 barg is 0 or below 0 bar absolute"},
      {"two pressures a line", PointsLayout::pressures, PresUnit::bar, "10\n10,20\n",
       "line 2: expected one column, the pressure"},
      {"nothing", PointsLayout::pressures, PresUnit::bar, "P_bar\n# none\n", "holds no pressure"},
      {"no operating point", PointsLayout::points, PresUnit::bar, "", "holds no operating point"},
      {"a column named twice", PointsLayout::profile, PresUnit::bar, "# a well\nT_C,T_C,P_bar\n0,5,70\n",
       "line 2: the header names the column 'T_C' twice"},
      {"named twice, blanks aside", PointsLayout::points, PresUnit::bar, "T , T\n5,70\n",
       "line 1: the header names the column 'T' twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserUnits u;
    u.p = c.p;
    PointsText pts;
    const std::string why = parsePoints(c.text, c.layout, u, pts).why;
    // rfind(c.why, 0) == 0 checks only that the message starts with the expected text, so any
    // detail added after it still passes.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

TEST(PointsFile, AtMostTenThousandPoints) {
  std::string text;
  // The loop uses <=, so it writes kMaxFilePoints + 1 lines and the extra line is the first one
  // refused.
  for (int i = 0; i <= kMaxFilePoints; ++i) text += "10\n";
  PointsText pts;
  const std::string why = parsePoints(text, PointsLayout::pressures, UserUnits{}, pts).why;
  EXPECT_EQ(why, "line 10001: more than 10000 points");
}

// Margins with a formation temperature and the given subcooling (K).
Margin marginOf(float subcooling) {
  Margin m;
  m.formation.status = FormationStatus::found;
  m.subcoolingK = subcooling;
  // A subcooling of exactly 0 counts as hydrateRisk, so zero belongs to the at-risk side.
  m.verdict = subcooling >= 0.0f ? Verdict::hydrateRisk : Verdict::outsideHydrateRegion;
  return m;
}

// The share is a / (a - b). From -2 to 6 this is -2 / -8 = 0.25, and from 6 to -2 it is 6 / 8 =
// 0.75. A share of -1 means there is no crossing.
TEST(Profile, CrossingShareInterpolatesTheSubcooling) {
  // From -2 K to +6 K of subcooling, zero is a quarter of the way; from +6
  // to -2 three quarters.
  EXPECT_EQ(crossingShare(marginOf(-2.0f), marginOf(6.0f)), 0.25f);
  EXPECT_EQ(crossingShare(marginOf(6.0f), marginOf(-2.0f)), 0.75f);
  // Both on one side, or one without a formation temperature: no crossing.
  EXPECT_EQ(crossingShare(marginOf(-2.0f), marginOf(-1.0f)), -1.0f);
  // This margin has a risk verdict but no formation temperature found, and that alone is enough to
  // refuse interpolation.
  Margin above;
  above.formation.status = FormationStatus::aboveRange;
  above.verdict = Verdict::hydrateRisk;
  EXPECT_EQ(crossingShare(marginOf(-2.0f), above), -1.0f);
  // Positions between two points: 10 + 0.25 * (20 - 10).
  EXPECT_EQ(positionAt(10.0f, 20.0f, 0.25f), 12.5f);
}

TEST(Profile, FirstPointAtRisk) {
  // The first point at risk is index 2 (6 K). Its share comes from the pair (-2, 6), which gives
  // 0.25.
  const std::vector<Margin> entering = {marginOf(-8.0f), marginOf(-2.0f), marginOf(6.0f), marginOf(9.0f)};
  ProfileEntry e = profileEntry(entering);
  EXPECT_TRUE(e.found);
  EXPECT_EQ(e.index, 2u);
  EXPECT_EQ(e.share, 0.25f);

  // An entry at index 0 has no earlier point to interpolate from, so its share is -1.
  e = profileEntry({marginOf(1.0f), marginOf(-1.0f)});
  EXPECT_TRUE(e.found);
  EXPECT_EQ(e.index, 0u);
  EXPECT_EQ(e.share, -1.0f);

  EXPECT_FALSE(profileEntry({marginOf(-1.0f), marginOf(-3.0f)}).found);

  // After a point without a verdict: found, but not interpolated.
  Margin unknown;
  // A default Margin before the entry leaves the entry found, but with no share.
  e = profileEntry({marginOf(-1.0f), unknown, marginOf(2.0f)});
  EXPECT_EQ(e.index, 2u);
  EXPECT_EQ(e.share, -1.0f);
}

}  // namespace
}  // namespace meldon
