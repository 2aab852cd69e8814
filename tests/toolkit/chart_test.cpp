// The parts of the charts: the linear axis and its ticks, polygons and
// segments against a box, the room a label takes.
#include "toolkit/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace meldon {
namespace {

TEST(ChartAxis, TicksOnWholeStepsWithoutDrift) {
  struct Case {
    const char* name;
    double lo, hi;
    int n;
    double step;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {"eight over 55", -30.0, 25.0, 8, 10.0, {-30.0, -20.0, -10.0, 0.0, 10.0, 20.0}},
      {"tenths", 0.0, 0.5, 5, 0.1, {0.0, 0.1, 0.2, 0.3, 0.4, 0.5}},
      // Ends off the steps: the ticks inside them only.
      {"off the steps", 1.5, 11.5, 5, 2.0, {2.0, 4.0, 6.0, 8.0, 10.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinearAxis a = linearAxis(c.lo, c.hi, c.n);
    EXPECT_DOUBLE_EQ(a.step, c.step);
    const std::vector<double> t = tickValues(a);
    ASSERT_EQ(t.size(), c.ticks.size());
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-12);
  }
  // A hundred tenths: the last is 10, not 9.9 from a sum that drifted.
  const std::vector<double> many = tickValues({0.0, 10.0, 0.1});
  ASSERT_EQ(many.size(), 101u);
  EXPECT_EQ(tickLabel(many.back(), 0.1), "10.0");
}

TEST(ChartAxis, FittedWithAMarginOutToWholeSteps) {
  // 190.15-302.1: span 112 over six steps, 20 each; a fifth of a step
  // (4) beyond either end, then out to the steps: 180-320.
  const LinearAxis a = fitLinearAxis(190.15, 302.1, 6, 0.2);
  EXPECT_EQ(a.step, 20.0);
  EXPECT_EQ(a.lo, 180.0);
  EXPECT_EQ(a.hi, 320.0);
  // 200 exactly: the margin moves it a step out.
  const LinearAxis b = fitLinearAxis(200.0, 300.0, 5, 0.2);
  EXPECT_EQ(b.lo, 180.0);
  EXPECT_EQ(b.hi, 320.0);
}

TEST(ChartAxis, TickLabels) {
  EXPECT_EQ(tickLabel(-0.0, 5.0), "0");
  EXPECT_EQ(tickLabel(-1e-12, 0.5), "0.0");
  EXPECT_EQ(tickLabel(-12.5, 0.5), "-12.5");
  EXPECT_EQ(tickLabel(300.0, 20.0), "300");
}

TEST(ChartClip, PolygonCutAtTheBox) {
  const SvgBox box{0.0, 0.0, 10.0, 10.0};
  // A square half outside to the right: the half inside, area 50.
  const std::vector<SvgPoint> cut = clipPolygon({{5, 0}, {15, 0}, {15, 10}, {5, 10}}, box);
  double area = 0.0;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const SvgPoint& a = cut[i];
    const SvgPoint& b = cut[(i + 1) % cut.size()];
    area += a.x * b.y - b.x * a.y;
    EXPECT_GE(a.x, 0.0);
    EXPECT_LE(a.x, 10.0);
  }
  EXPECT_DOUBLE_EQ(std::fabs(area) / 2.0, 50.0);
  // Wholly outside: nothing; wholly inside: itself.
  EXPECT_TRUE(clipPolygon({{20, 20}, {30, 20}, {30, 30}}, box).empty());
  EXPECT_EQ(clipPolygon({{1, 1}, {9, 1}, {5, 9}}, box).size(), 3u);
}

TEST(ChartClip, SegmentsThroughABox) {
  const SvgBox box{10.0, 10.0, 20.0, 20.0};
  struct Case {
    const char* name;
    SvgPoint a, b;
    bool crosses;
  };
  const Case cases[] = {
      {"through", {0, 15}, {30, 15}, true},        {"corner to corner", {0, 0}, {30, 30}, true},
      {"inside", {12, 12}, {18, 18}, true},        {"passes above", {0, 5}, {30, 5}, false},
      {"stops short", {0, 15}, {9, 15}, false},    {"diagonal past the corner", {0, 25}, {25, 0}, true},
      {"diagonal clear", {0, 19}, {19, 0}, false}, {"a point inside", {15, 15}, {15, 15}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(crossesBox(c.a, c.b, box), c.crosses);
  }
  EXPECT_FALSE(clearOf(box, {{{0, 0}, {5, 5}, {30, 15}}}));
  EXPECT_TRUE(clearOf(box, {{{0, 0}, {30, 0}}, {{0, 30}}}));
}

TEST(ChartLabel, BoxFromTheFontAndTheAnchor) {
  // "NO HYDRATE": nine capitals and a blank, bold 15 px: (9 x 0.8 + 0.35)
  // x 15 = 113.25 px, centred.
  const SvgBox b = textBox(100.0, 50.0, "NO HYDRATE", 15.0, "middle", true);
  EXPECT_DOUBLE_EQ(b.right - b.left, 113.25);
  EXPECT_DOUBLE_EQ((b.left + b.right) / 2.0, 100.0);
  EXPECT_DOUBLE_EQ(b.top, 50.0 - 11.25);
  EXPECT_DOUBLE_EQ(b.bottom, 50.0 + 3.75);
  // A degree sign is one character; an end anchor ends at x.
  const SvgBox e = textBox(100.0, 50.0,
                           "0 \xC2\xB0"
                           "C",
                           10.0, "end");
  EXPECT_DOUBLE_EQ(e.right, 100.0);
  EXPECT_DOUBLE_EQ(e.right - e.left, (0.6 + 0.32 + 0.6 + 0.72) * 10.0);
}

}  // namespace
}  // namespace meldon
