// The charts of meldon-batch read back from their SVG: the label of the
// region without hydrate crossed by no curve, a profile's axes fitted to
// the profile with everything drawn inside the frame, and each curve's ice
// point drawn in its colour and named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "batch_run.h"

namespace meldon::batch {
namespace {

using namespace batchtest;

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "batch_chart_" + name;
}

// The chart of a run of meldon-batch with --svg.
std::string chartOfRun(std::vector<std::string> args, const std::string& name) {
  const std::string svg = tempPath(name + ".svg");
  args.push_back("--svg");
  args.push_back(svg);
  args.push_back("--quiet");
  const Outcome r = run(args);
  EXPECT_LE(r.status, 1) << r.err;
  return slurp(svg);
}

double attr(const std::string& element, const std::string& name) {
  const std::regex re("\\s" + name + "=\"([-0-9.]+)\"");
  std::smatch m;
  if (!std::regex_search(element, m, re)) return std::nan("");
  return std::strtod(m[1].str().c_str(), nullptr);
}

std::string attrText(const std::string& element, const std::string& name) {
  const std::regex re("\\s" + name + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(element, m, re) ? m[1].str() : "";
}

// Every element <tag .../> or <tag ...>body</tag> of the document.
struct Element {
  std::string head;  // the start tag with its attributes
  std::string body;
};
std::vector<Element> elements(const std::string& svg, const std::string& tag) {
  std::vector<Element> v;
  const std::regex re("<" + tag + "\\s[^>]*?(/>|>([^<]*)</" + tag + ">)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it) {
    v.push_back({(*it)[0].str().substr(0, (*it)[0].str().find('>') + 1), (*it)[2].str()});
  }
  return v;
}

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};
struct P {
  double x, y;
};

Box frame(const std::string& svg) {
  for (const Element& e : elements(svg, "rect")) {
    if (e.head.find("fill=\"none\" stroke=\"#000000\"") == std::string::npos) continue;
    const double x = attr(e.head, "x"), y = attr(e.head, "y");
    return {x, y, x + attr(e.head, "width"), y + attr(e.head, "height")};
  }
  ADD_FAILURE() << "no frame";
  return {};
}

// The segments of every path (curves and a profile's stretches).
std::vector<std::pair<P, P>> segmentsOf(const std::string& svg) {
  std::vector<std::pair<P, P>> v;
  const std::regex piece("M(-?[0-9.]+) (-?[0-9.]+) L(-?[0-9.]+) (-?[0-9.]+)");
  for (const Element& e : elements(svg, "path")) {
    const std::string d = attrText(e.head, "d");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), piece); it != std::sregex_iterator(); ++it) {
      const auto num = [&](int i) { return std::strtod((*it)[i].str().c_str(), nullptr); };
      v.push_back({{num(1), num(2)}, {num(3), num(4)}});
    }
  }
  return v;
}

// Whether the segment passes through the box, tried every tenth of a pixel.
bool through(const std::pair<P, P>& s, const Box& b) {
  const double len = std::hypot(s.second.x - s.first.x, s.second.y - s.first.y);
  const int n = 1 + static_cast<int>(len * 10.0);
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double x = s.first.x + t * (s.second.x - s.first.x), y = s.first.y + t * (s.second.y - s.first.y);
    if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return true;
  }
  return false;
}

// The mapping of the temperature axis from its tick labels (centred below
// the frame): the temperature at pixel x.
struct Scale {
  double a = 0, b = 0;
  double at(double x) const { return a + b * x; }
};
Scale temperatureScale(const std::string& svg, const Box& f) {
  std::vector<P> ticks;  // (pixel, value)
  for (const Element& e : elements(svg, "text")) {
    if (std::fabs(attr(e.head, "y") - (f.bottom + 20.0)) > 0.01) continue;
    if (e.head.find("text-anchor=\"middle\"") == std::string::npos) continue;
    ticks.push_back({attr(e.head, "x"), std::strtod(e.body.c_str(), nullptr)});
  }
  EXPECT_GE(ticks.size(), 2u);
  if (ticks.size() < 2) return {};
  const P& p = ticks.front();
  const P& q = ticks.back();
  const double b = (q.y - p.y) / (q.x - p.x);
  return {p.y - b * p.x, b};
}

// The pressures labelled on the grid of the pressure axis (right-aligned
// beside it).
std::vector<double> pressureLabels(const std::string& svg, const Box& f) {
  std::vector<double> v;
  for (const Element& e : elements(svg, "text")) {
    if (std::fabs(attr(e.head, "x") - (f.left - 8.0)) > 0.01) continue;
    if (e.head.find("text-anchor=\"end\"") == std::string::npos) continue;
    v.push_back(std::strtod(e.body.c_str(), nullptr));
  }
  return v;
}

// The chart of the README's inhibited curve: with 20 wt% methanol, the
// dashed inhibitor-free curve runs through the region without hydrate.
const std::vector<std::string> kInhibited = {"curve", "--feed", kGas, "--methanol", "20", "--from",
                                             "-30",   "--to",   "25", "--step",     "1"};

TEST(Chart, NoHydrateLabelCrossedByNoCurve) {
  const std::vector<std::vector<std::string>> runs = {
      kInhibited,
      {"curve", "--feed", kGas, "--from", "-10", "--to", "25", "--step", "1"},
      {"curve", "--feed", kGas, "--methanol", "0,10,20,30", "--from", "-30", "--to", "25", "--step", "1"},
      {"curve", "--feed", kGas, "--salt", "10", "--from", "-20", "--to", "20", "--step", "2"},
  };
  int k = 0;
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[3] + " " + args[4]);
    const std::string svg = chartOfRun(args, "label" + std::to_string(k++));
    const Box f = frame(svg);
    int labels = 0;
    for (const Element& e : elements(svg, "text")) {
      if (e.body != "NO HYDRATE") continue;
      ++labels;
      // Bold 15 px capitals: at most 0.8 of the size each, centred on x;
      // from the cap height above the baseline to the descent below it.
      const double x = attr(e.head, "x"), y = attr(e.head, "y");
      const Box b{x - 60.0, y - 12.0, x + 60.0, y + 4.0};
      EXPECT_GE(b.left, f.left);
      EXPECT_LE(b.right, f.right);
      EXPECT_GE(b.top, f.top);
      EXPECT_LE(b.bottom, f.bottom);
      for (const auto& s : segmentsOf(svg)) {
        EXPECT_FALSE(through(s, b)) << "a curve from (" << s.first.x << ", " << s.first.y << ") to ("
                                    << s.second.x << ", " << s.second.y << ") crosses the label at " << x
                                    << ", " << y;
      }
    }
    EXPECT_EQ(labels, 1);
  }
}

// A pipeline from 30 C at 100 bar down to 5 C at 60 bar.
const char* const kPipeline = "distance_km,T_C,P_bar\n0,30,100\n10,20,90\n20,10,80\n30,5,60\n";

TEST(Chart, ProfileAxesFitTheProfile) {
  const std::string path = tempPath("pipeline.csv");
  {
    std::FILE* fp = std::fopen(path.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fputs(kPipeline, fp);
    std::fclose(fp);
  }
  const std::string svg = chartOfRun({"profile", "--feed", kGas, "--profile", path}, "profile");
  const Box f = frame(svg);
  // The pressure axis: its labels from the lowest 1-2-5 value below the
  // profile's 60 bar to the highest above its 100 bar, each within a factor
  // of three of them (the background curve reaches thousands of bar).
  const std::vector<double> p = pressureLabels(svg, f);
  ASSERT_GE(p.size(), 2u);
  const auto [lo, hi] = std::minmax_element(p.begin(), p.end());
  EXPECT_LE(*lo, 60.0);
  EXPECT_GE(*lo, 60.0 / 3.0);
  EXPECT_GE(*hi, 100.0);
  EXPECT_LE(*hi, 100.0 * 3.0);
  // The temperature axis: 5-30 C with a margin of at most a quarter of it.
  const Scale t = temperatureScale(svg, f);
  EXPECT_LE(t.at(f.left), 5.0);
  EXPECT_GE(t.at(f.left), 5.0 - 0.25 * 25.0);
  EXPECT_GE(t.at(f.right), 30.0);
  EXPECT_LE(t.at(f.right), 30.0 + 0.25 * 25.0);
  // Every line and the shaded region inside the frame.
  for (const auto& s : segmentsOf(svg)) {
    for (const P& q : {s.first, s.second}) {
      EXPECT_TRUE(q.x >= f.left - 0.01 && q.x <= f.right + 0.01 && q.y >= f.top - 0.01 &&
                  q.y <= f.bottom + 0.01)
          << q.x << ", " << q.y;
    }
  }
  for (const Element& e : elements(svg, "polygon")) {
    if (e.head.find("#cee4f0") == std::string::npos) continue;
    const std::string pts = attrText(e.head, "points");
    const std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
    for (auto it = std::sregex_iterator(pts.begin(), pts.end(), pair); it != std::sregex_iterator(); ++it) {
      const double x = std::strtod((*it)[1].str().c_str(), nullptr),
                   y = std::strtod((*it)[2].str().c_str(), nullptr);
      EXPECT_TRUE(x >= f.left - 0.01 && x <= f.right + 0.01 && y >= f.top - 0.01 && y <= f.bottom + 0.01)
          << "region at " << x << ", " << y;
    }
  }
  // The ends' names inside the frame: 11 px, at most 0.66 of it a character.
  int ends = 0;
  for (const Element& e : elements(svg, "text")) {
    if (e.body != "distance_km 0" && e.body != "distance_km 30") continue;
    ++ends;
    const double w = 0.66 * 11.0 * static_cast<double>(e.body.size());
    const double x = attr(e.head, "x"), y = attr(e.head, "y");
    const bool end = e.head.find("text-anchor=\"end\"") != std::string::npos;
    EXPECT_GE(end ? x - w : x, f.left) << e.body;
    EXPECT_LE(end ? x : x + w, f.right) << e.body;
    EXPECT_GE(y - 9.0, f.top) << e.body;
    EXPECT_LE(y + 3.0, f.bottom) << e.body;
  }
  EXPECT_EQ(ends, 2);
}

// The legend names the notes of what the frame shows. The background curve
// of a pipeline from 33 C at 100 bar runs two degrees past its hot end,
// where it passes the measured 742.91 bar far above the frame's 180 bar: no
// note 5. A well at 30-36 C and 800-900 bar shows the curve above 742.91
// bar (about 800 bar at 34.4 C) in its frame: note 5.
TEST(Chart, AProfilesLegendNamesTheNotesInItsFrame) {
  struct Case {
    const char* name;
    const char* profile;
    bool note5;
  };
  const Case cases[] = {
      {"hot pipeline", "distance_km,T_C,P_bar\n0,33,100\n10,20,80\n20,5,50\n", false},
      {"deep well", "depth_m,T_C,P_bar\n0,36,900\n1000,30,800\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tempPath(std::string(c.name) + ".csv");
    std::FILE* fp = std::fopen(path.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fputs(c.profile, fp);
    std::fclose(fp);
    const std::string svg = chartOfRun({"profile", "--feed", kGas, "--profile", path}, c.name);
    EXPECT_EQ(svg.find(">Note 5: ") != std::string::npos, c.note5);
  }
}

// The curves' legend lines (30 px swatches), in order: colour and text.
std::vector<std::pair<std::string, std::string>> legendOf(const std::string& svg, const Box& f) {
  std::vector<std::pair<std::string, std::string>> v;
  const std::vector<Element> texts = elements(svg, "text");
  for (const Element& e : elements(svg, "line")) {
    if (std::fabs(attr(e.head, "x1") - f.left) > 0.01 || std::fabs(attr(e.head, "x2") - f.left - 30.0) > 0.01)
      continue;
    std::string text;
    for (const Element& t : texts) {
      if (std::fabs(attr(t.head, "x") - f.left - 36.0) < 0.01 &&
          std::fabs(attr(t.head, "y") - attr(e.head, "y1") - 4.0) < 0.01)
        text = t.body;
    }
    v.push_back({attrText(e.head, "stroke"), text});
  }
  return v;
}

TEST(Chart, EachCurvesIcePointInItsColour) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int drawn;  // ice points on the axis; the others named in the legend
  };
  const Case cases[] = {
      {"inhibited and the dashed curve without", kInhibited, 2},
      {"a family",
       {"curve", "--feed", kGas, "--methanol", "0,10,20,30", "--from", "-30", "--to", "25", "--step", "1"},
       4},
      // The inhibited ice point, -15.13 C, lies below -10 C.
      {"inhibited, its ice point off the axis",
       {"curve", "--feed", kGas, "--methanol", "20", "--from", "-10", "--to", "25", "--step", "1"},
       1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = chartOfRun(c.args, "ice" + std::to_string(n++));
    const Box f = frame(svg);
    const Scale t = temperatureScale(svg, f);
    const auto legend = legendOf(svg, f);
    ASSERT_GE(legend.size(), 2u);
    int drawn = 0;
    for (const auto& [colour, text] : legend) {
      SCOPED_TRACE(text);
      // One dashed line in the curve's colour, with one label in that
      // colour naming the temperature where the line stands (and the
      // curve, when it names one)...
      int lines = 0;
      for (const Element& e : elements(svg, "line")) {
        if (e.head.find("stroke-dasharray=\"3 3\"") == std::string::npos ||
            attrText(e.head, "stroke") != colour)
          continue;
        ++lines;
        const double at = t.at(attr(e.head, "x1"));
        int named = 0;
        for (const Element& l : elements(svg, "text")) {
          if (attrText(l.head, "fill") != colour || l.body.rfind("ice point ", 0) != 0) continue;
          ++named;
          EXPECT_NEAR(std::strtod(l.body.c_str() + 10, nullptr), at, 0.05) << l.body;
          const std::size_t paren = l.body.find(" (");
          if (paren != std::string::npos) {
            EXPECT_EQ(l.body.substr(paren + 2, text.size()), text) << l.body;
          }
        }
        EXPECT_EQ(named, 1);
      }
      // ... or, off the axis, its ice point in its legend line.
      if (lines == 0) {
        EXPECT_NE(text.find("; ice point "), std::string::npos);
        EXPECT_NE(text.find("the temperatures shown"), std::string::npos);
      } else {
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(text.find("; ice point "), std::string::npos);
      }
      drawn += lines;
    }
    EXPECT_EQ(drawn, c.drawn);
  }
}

}  // namespace
}  // namespace meldon::batch
