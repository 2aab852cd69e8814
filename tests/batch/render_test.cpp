// The charts render the same with librsvg and with ImageMagick's own
// renderer. Rendered to pixels by both: a curve's colour lies on the curve
// inside the plot, nowhere on the chord from its first to its last point
// (which a renderer that closes a long path would draw) and nowhere outside
// the frame; both axis titles and the labels of the 1-2-5 grid are there;
// each curve of a family in its own colour; operating points in the colour
// of their verdict, and a profile red where it lies inside the hydrate
// region.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/chart.h"

namespace meldon::batch {
namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // Squared distance of pixel (x, y) from a colour.
  int distance2(int x, int y, int r, int g, int b) const {
    const std::size_t i =
        3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x));
    const int dr = rgb[i] - r, dg = rgb[i + 1] - g, db = rgb[i + 2] - b;
    return dr * dr + dg * dg + db * db;
  }
  bool dark(int x, int y) const {
    const std::size_t i =
        3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x));
    return rgb[i] + rgb[i + 1] + rgb[i + 2] < 3 * 100;
  }
};

// A binary PPM (P6, maxval 255).
bool readPpm(const std::string& path, Image& img) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.w >> img.h >> maxval;
  if (magic != "P6" || maxval != 255 || img.w <= 0 || img.h <= 0) return false;
  in.get();
  img.rgb.resize(3 * static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h));
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  return static_cast<std::size_t>(in.gcount()) == img.rgb.size();
}

int shell(const std::string& cmd) {
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The plot frame as written: <rect x= y= width= height= fill="none" stroke="#000000" ...>.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};
bool frameOf(const std::string& svg, Box& b) {
  const std::size_t at = svg.find("fill=\"none\" stroke=\"#000000\"");
  if (at == std::string::npos) return false;
  const std::size_t start = svg.rfind("<rect ", at);
  const auto attr = [&](const char* name) {
    const std::size_t p = svg.find(std::string(name) + "=\"", start);
    return std::strtod(svg.c_str() + p + std::string(name).size() + 2, nullptr);
  };
  b.left = attr("x");
  b.top = attr("y");
  b.right = b.left + attr("width");
  b.bottom = b.top + attr("height");
  return true;
}

// A convex curve in log pressure: P = 10^(1 + (T/10)^2) bar for T = 0..10 C,
// from 10 to 100 bar, so that the plot spans the one decade 10-100 bar and
// the chord from the first point to the last lies well above the curve.
// shift moves the curve along the pressure axis by that many decades.
Series testSeries(double shift = 0.0) {
  Series sr;
  sr.label = "without inhibitor";
  for (int i = 0; i <= 10; ++i) {
    CurveRow r;
    r.tuser = static_cast<float>(i);
    const double lp = 1.0 + (i / 10.0) * (i / 10.0) - shift;
    r.p.temperatureK = 273.15f + r.tuser;
    r.p.pressureAtm = static_cast<float>(std::pow(10.0, lp) / 1.01325);
    r.p.converged = true;
    r.p.structure = Structure::I;
    sr.rows.push_back(r);
  }
  return sr;
}

Chart testChart() {
  Chart chart;
  chart.u = UserUnits{};
  chart.title = "Hydrate curve";
  chart.subtitle = "Feed: Methane 1.0000";
  chart.curves.push_back(testSeries());
  return chart;
}

struct Renderer {
  const char* name;
  std::string command;  // renders IN.svg to OUT.ppm
};

std::vector<Renderer> renderers(bool& missing) {
  std::vector<Renderer> v;
  missing = false;
#if defined(MELDON_RSVG) && defined(MELDON_CONVERT)
  v.push_back({"librsvg", std::string(MELDON_RSVG) + " -b white IN.svg | " + MELDON_CONVERT +
                              " png:- -depth 8 OUT.ppm"});
#else
  missing = true;
#endif
#if defined(MELDON_CONVERT)
  v.push_back(
      {"ImageMagick", std::string(MELDON_CONVERT) + " -background white MSVG:IN.svg -depth 8 OUT.ppm"});
#else
  missing = true;
#endif
  return v;
}

std::string replaced(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
    s.replace(at, what.size(), with);
  }
  return s;
}

// An SVG rendered by each renderer, with its frame and the mapping of a
// chart whose axes run over t0-t1 C (0-10 unless set) and 10-100 bar.
struct Rendered {
  const char* renderer;
  Image img;
};
struct Rendering {
  Box f;
  double t0 = 0.0, t1 = 10.0;
  std::vector<Rendered> images;
  // Pixel of temperature t (C) and log10 pressure lp (bar).
  int px(double t) const {
    return static_cast<int>(std::lround(f.left + (t - t0) / (t1 - t0) * (f.right - f.left)));
  }
  int py(double lp) const {
    return static_cast<int>(std::lround(f.bottom - (lp - 1.0) * (f.bottom - f.top)));
  }
};

// Renders svg with both renderers; false (with the reason) when one fails.
bool renderBoth(const std::string& svg, const std::string& name, Rendering& out, std::string& why) {
  bool missing = false;
  const std::vector<Renderer> rs = renderers(missing);
  if (!frameOf(svg, out.f)) {
    why = "no frame";
    return false;
  }
  const std::string base = ::testing::TempDir() + "render_" + name;
  std::ofstream(base + ".svg") << svg;
  for (const Renderer& r : rs) {
    const std::string ppm = base + "_" + r.name + ".ppm";
    const std::string cmd =
        replaced(replaced(r.command, "IN.svg", base + ".svg"), "OUT.ppm", ppm) + " 2>/dev/null";
    Rendered done{r.name, {}};
    if (shell(cmd) != 0 || !readPpm(ppm, done.img)) {
      why = cmd;
      return false;
    }
    out.images.push_back(std::move(done));
  }
  return true;
}

// A colour within the blur of anti-aliasing.
constexpr int kNear2 = 60 * 60;

struct Rgb {
  int r, g, b;
};
// The colour c within radius pixels of (x, y), within near2 (squared
// distance in RGB).
bool colourNear(const Image& img, int x, int y, int radius, Rgb c, int near2 = kNear2) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (img.distance2(x + dx, y + dy, c.r, c.g, c.b) < near2) return true;
    }
  }
  return false;
}

int ink(const Image& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += img.dark(x, y) ? 1 : 0;
  }
  return n;
}

#define RENDER_OR_SKIP(svg, name, rendering)                                                           \
  do {                                                                                                 \
    bool missing_ = false;                                                                             \
    renderers(missing_);                                                                               \
    if (missing_)                                                                                      \
      GTEST_SKIP()                                                                                     \
          << "rsvg-convert or ImageMagick's convert is not installed (scripts/deps.sh installs them)"; \
    std::string why_;                                                                                  \
    ASSERT_TRUE(renderBoth(svg, name, rendering, why_)) << why_;                                       \
  } while (false)

constexpr Rgb kBlue{0x08, 0x51, 0x9c};

TEST(Render, CurveSvgAlikeInTwoRenderers) {
  Rendering r;
  RENDER_OR_SKIP(chartSvg(testChart()), "curve", r);
  const Box& f = r.f;
  for (const Rendered& one : r.images) {
    SCOPED_TRACE(one.renderer);
    const Image& img = one.img;
    ASSERT_GT(img.w, static_cast<int>(f.right));
    ASSERT_GT(img.h, static_cast<int>(f.bottom));
    // On the curve, between the points and at them.
    for (const double t : {2.5, 5.0, 7.5, 9.0}) {
      SCOPED_TRACE(t);
      EXPECT_TRUE(colourNear(img, r.px(t), r.py(1.0 + (t / 10.0) * (t / 10.0)), 3, kBlue));
    }
    // Not on the chord from the first point to the last.
    for (const double t : {2.5, 5.0, 7.5}) {
      SCOPED_TRACE(t);
      EXPECT_FALSE(colourNear(img, r.px(t), r.py(1.0 + t / 10.0), 2, kBlue));
    }
    // Nowhere outside the frame, below the legend.
    int outside = 0;
    for (int y = static_cast<int>(f.top); y < img.h; ++y) {
      for (int x = 0; x < img.w; ++x) {
        const bool inFrame = x > f.left - 4 && x < f.right + 4 && y < f.bottom + 4;
        if (!inFrame && img.distance2(x, y, kBlue.r, kBlue.g, kBlue.b) < kNear2) ++outside;
      }
    }
    EXPECT_EQ(outside, 0);
    // The axis titles: ink where each is written.
    const int xm = static_cast<int>((f.left + f.right) / 2.0);
    EXPECT_GT(ink(img, xm - 60, static_cast<int>(f.bottom) + 30, xm + 60, static_cast<int>(f.bottom) + 48),
              40)
        << "temperature axis title";
    EXPECT_GT(ink(img, 16, static_cast<int>(f.top) - 24, 200, static_cast<int>(f.top) - 6), 40)
        << "pressure axis title";
    // The labels of the grid at 10, 20, 50 and 100 bar, left of the axis;
    // none between them (at 30 bar).
    const int xl = static_cast<int>(f.left);
    for (const double p : {10.0, 20.0, 50.0, 100.0}) {
      SCOPED_TRACE(p);
      const int y = r.py(std::log10(p));
      EXPECT_GT(ink(img, xl - 40, y - 6, xl - 8, y + 6), 10) << "grid label";
    }
    const int y30 = r.py(std::log10(30.0));
    EXPECT_EQ(ink(img, xl - 40, y30 - 4, xl - 8, y30 + 4), 0);
  }
}

// Three curves of a family over 0-10 C from 10 bar: log10 P = 1 +
// a (T/10)^2 with a = 1, 0.75 and 0.5, so that the axes stay 0-10 C and
// 10-100 bar and the curves part by 27 pixels or more at 5 C.
TEST(Render, FamilyCurvesEachInItsColour) {
  Chart chart = testChart();
  chart.curves.clear();
  const double slopes[] = {1.0, 0.75, 0.5};
  for (int k = 0; k < 3; ++k) {
    Series sr = testSeries();
    for (CurveRow& row : sr.rows) {
      const double t = static_cast<double>(row.tuser) / 10.0;
      row.p.pressureAtm = static_cast<float>(std::pow(10.0, 1.0 + slopes[k] * t * t) / 1.01325);
    }
    sr.label = "curve " + std::to_string(k);
    sr.colour = familyColour(k);
    chart.curves.push_back(sr);
  }
  Rendering r;
  RENDER_OR_SKIP(chartSvg(chart), "family", r);
  // The colours of familyColour 0, 1 and 2; blue and purple lie 98 apart,
  // so that the blurred edge of one comes within 60 of the other: matched
  // within 35 here (the core of a 2.5-pixel line has its colour exactly).
  const Rgb colours[] = {kBlue, {0x23, 0x8b, 0x45}, {0x6a, 0x51, 0xa3}};
  constexpr int kTight2 = 35 * 35;
  for (const Rendered& one : r.images) {
    SCOPED_TRACE(one.renderer);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      for (const double t : {5.0, 7.5, 9.0}) {
        SCOPED_TRACE(t);
        const double lp = 1.0 + slopes[k] * (t / 10.0) * (t / 10.0);
        EXPECT_TRUE(colourNear(one.img, r.px(t), r.py(lp), 3, colours[k], kTight2));
        // Not on the neighbouring curves, nor on its own chord.
        for (int j = 0; j < 3; ++j) {
          if (j == k) continue;
          const double other = 1.0 + slopes[j] * (t / 10.0) * (t / 10.0);
          EXPECT_FALSE(colourNear(one.img, r.px(t), r.py(other), 2, colours[k], kTight2)) << "on curve " << j;
        }
        if (t < 9.0) {
          EXPECT_FALSE(
              colourNear(one.img, r.px(t), r.py(1.0 + slopes[k] * t / 10.0), 2, colours[k], kTight2));
        }
      }
    }
  }
}

// A profile of four points over the test curve (hydrate pressure 10^(1 +
// (T/10)^2) bar): 9.5 C, 25 bar and 8 C, 30 bar lie below the curve
// (outside the hydrate region), 5 C, 35 bar and 2 C, 40 bar above it (at
// risk); between the second and the third the subcooling passes through
// zero half way.
TEST(Render, ProfileRedInsideTheHydrateRegion) {
  Chart chart = testChart();
  chart.profile = true;
  const double t[] = {9.5, 8.0, 5.0, 2.0};
  const double p[] = {25.0, 30.0, 35.0, 40.0};
  const Verdict v[] = {Verdict::outsideHydrateRegion, Verdict::outsideHydrateRegion, Verdict::hydrateRisk,
                       Verdict::hydrateRisk};
  for (int i = 0; i < 4; ++i) {
    chart.points.push_back({static_cast<float>(t[i]), static_cast<float>(p[i] / 1.01325), v[i]});
  }
  chart.shares = {-1.0f, 0.5f, -1.0f};
  chart.entry = 2;
  chart.entryShare = 0.5f;
  chart.entryLabel = "enters the hydrate region at about km 15";
  chart.firstLabel = "km 0";
  chart.lastLabel = "km 30";
  // The axes fitted to the profile, not to the curve behind it: 2-9.5 C
  // with a degree's margin (a tenth of its span, at least one degree), 1-10.5
  // C; 25-40 bar a quarter of a decade wider, 14.1-71.1 bar, out to the
  // 1-2-5 values 10 and 100 bar.
  Rendering r;
  r.t0 = 1.0;
  r.t1 = 10.5;
  RENDER_OR_SKIP(chartSvg(chart), "profile", r);
  constexpr Rgb kRed{0xd7, 0x30, 0x1f};
  constexpr Rgb kGreen{0x1a, 0x98, 0x50};
  constexpr Rgb kDark{0x25, 0x25, 0x25};
  // The pixel a share w of the way from point i to point i + 1.
  const auto along = [&](int i, double w, int& x, int& y) {
    const double lp0 = std::log10(p[i]), lp1 = std::log10(p[i + 1]);
    x = r.px(t[i] + w * (t[i + 1] - t[i]));
    y = r.py(lp0 + w * (lp1 - lp0));
  };
  for (const Rendered& one : r.images) {
    SCOPED_TRACE(one.renderer);
    int x = 0, y = 0;
    // Outside: the first stretch dark, not red.
    along(0, 0.5, x, y);
    EXPECT_TRUE(colourNear(one.img, x, y, 2, kDark));
    EXPECT_FALSE(colourNear(one.img, x, y, 2, kRed));
    // The second stretch: dark before its middle, red after it.
    along(1, 0.25, x, y);
    EXPECT_TRUE(colourNear(one.img, x, y, 2, kDark));
    EXPECT_FALSE(colourNear(one.img, x, y, 2, kRed));
    along(1, 0.8, x, y);
    EXPECT_TRUE(colourNear(one.img, x, y, 2, kRed));
    // Inside: the last stretch red.
    along(2, 0.5, x, y);
    EXPECT_TRUE(colourNear(one.img, x, y, 2, kRed));
    // The points in the colours of their verdicts.
    EXPECT_TRUE(colourNear(one.img, r.px(t[0]), r.py(std::log10(p[0])), 1, kGreen));
    EXPECT_TRUE(colourNear(one.img, r.px(t[3]), r.py(std::log10(p[3])), 1, kRed));
    EXPECT_FALSE(colourNear(one.img, r.px(t[0]), r.py(std::log10(p[0])), 1, kRed));
  }
}

}  // namespace
}  // namespace meldon::batch
