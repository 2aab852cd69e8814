// The curve SVG renders the same with librsvg and with ImageMagick's own
// renderer: rendered to pixels by both, the curve's colour lies on the curve
// inside the plot, nowhere on the chord from its first to its last point
// (which a renderer that closes a long path would draw) and nowhere outside
// the frame, and both axis titles are there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/report.h"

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
Plot testPlot() {
  Plot plot;
  plot.u = UserUnits{};
  plot.title = "Hydrate curve";
  plot.subtitle = "Feed: Methane 1.0000";
  plot.curveLabel = "without inhibitor";
  for (int i = 0; i <= 10; ++i) {
    CurveRow r;
    r.tuser = static_cast<float>(i);
    const double lp = 1.0 + (i / 10.0) * (i / 10.0);
    r.p.tempk = 273.15f + r.tuser;
    r.p.peq = static_cast<float>(std::pow(10.0, lp) / 1.01325);
    r.p.converged = true;
    r.p.istruc = 1;
    plot.curve.push_back(r);
  }
  return plot;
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

TEST(Render, CurveSvgAlikeInTwoRenderers) {
  bool missing = false;
  const std::vector<Renderer> rs = renderers(missing);
  if (missing)
    GTEST_SKIP() << "rsvg-convert or ImageMagick's convert is not installed (scripts/deps.sh installs them)";
  const std::string svg = curveSvg(testPlot());
  Box f;
  ASSERT_TRUE(frameOf(svg, f));
  const std::string base = ::testing::TempDir() + "render_curve";
  std::ofstream(base + ".svg") << svg;
  // Pixel of temperature t (C) and log10 pressure lp (bar).
  const auto px = [&](double t) {
    return static_cast<int>(std::lround(f.left + t / 10.0 * (f.right - f.left)));
  };
  const auto py = [&](double lp) {
    return static_cast<int>(std::lround(f.bottom - (lp - 1.0) * (f.bottom - f.top)));
  };
  // The curve's colour, #08519c, within the blur of anti-aliasing.
  constexpr int kNear2 = 60 * 60;

  for (const Renderer& r : rs) {
    SCOPED_TRACE(r.name);
    const std::string ppm = base + "_" + r.name + ".ppm";
    const std::string cmd =
        replaced(replaced(r.command, "IN.svg", base + ".svg"), "OUT.ppm", ppm) + " 2>/dev/null";
    ASSERT_EQ(shell(cmd), 0) << cmd;
    Image img;
    ASSERT_TRUE(readPpm(ppm, img));
    ASSERT_GT(img.w, static_cast<int>(f.right));
    ASSERT_GT(img.h, static_cast<int>(f.bottom));
    const auto curveNear = [&](int x, int y, int radius) {
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          if (img.distance2(x + dx, y + dy, 0x08, 0x51, 0x9c) < kNear2) return true;
        }
      }
      return false;
    };
    // On the curve, between the points and at them.
    for (const double t : {2.5, 5.0, 7.5, 9.0}) {
      SCOPED_TRACE(t);
      EXPECT_TRUE(curveNear(px(t), py(1.0 + (t / 10.0) * (t / 10.0)), 3));
    }
    // Not on the chord from the first point to the last.
    for (const double t : {2.5, 5.0, 7.5}) {
      SCOPED_TRACE(t);
      EXPECT_FALSE(curveNear(px(t), py(1.0 + t / 10.0), 2));
    }
    // Nowhere outside the frame, below the legend.
    int outside = 0;
    for (int y = static_cast<int>(f.top); y < img.h; ++y) {
      for (int x = 0; x < img.w; ++x) {
        const bool inFrame = x > f.left - 4 && x < f.right + 4 && y < f.bottom + 4;
        if (!inFrame && img.distance2(x, y, 0x08, 0x51, 0x9c) < kNear2) ++outside;
      }
    }
    EXPECT_EQ(outside, 0);
    // The axis titles: ink where each is written.
    const auto ink = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) n += img.dark(x, y) ? 1 : 0;
      }
      return n;
    };
    const int xm = static_cast<int>((f.left + f.right) / 2.0);
    EXPECT_GT(ink(xm - 60, static_cast<int>(f.bottom) + 30, xm + 60, static_cast<int>(f.bottom) + 48), 40)
        << "temperature axis title";
    EXPECT_GT(ink(16, static_cast<int>(f.top) - 24, 200, static_cast<int>(f.top) - 6), 40)
        << "pressure axis title";
  }
}

}  // namespace
}  // namespace meldon::batch
