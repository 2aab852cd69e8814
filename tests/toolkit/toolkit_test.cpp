// The tools' shared writers (CSV fields and records, SVG pieces) and
// their entry point.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/csv.h"
#include "toolkit/error.h"
#include "toolkit/svg.h"
#include "toolkit/tool.h"
#include "toolkit/utf8.h"

namespace meldon {
namespace {

// ---------------------------------------------------------------- CSV

TEST(SplitCsv, Fields) {
  struct Row {
    const char* name;
    const char* record;
    std::vector<std::string> fields;
  };
  const Row rows[] = {
      {"plain", "a,b,c", {"a", "b", "c"}},
      {"quoted comma", "x,\"one, two\",y", {"x", "one, two", "y"}},
      {"doubled quote", "\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
      {"empty fields", ",,", {"", "", ""}},
      {"quoted last field", "a,\"b,c\"", {"a", "b,c"}},
      {"carriage return", "a,b\r", {"a", "b"}},
      {"empty quoted", "\"\",q", {"", "q"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::string> f;
    ASSERT_TRUE(splitCsv(r.record, f));
    EXPECT_EQ(f, r.fields);
  }
}

TEST(SplitCsv, MalformedQuotes) {
  std::vector<std::string> f;
  EXPECT_FALSE(splitCsv("a,\"unterminated", f));
  EXPECT_FALSE(splitCsv("\"closed\"then,b", f));
}

TEST(CsvField, QuotedOnlyWhenItMustBe) {
  EXPECT_EQ(csvField("plain"), "plain");
  EXPECT_EQ(csvField("one, two"), "\"one, two\"");
  EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csvRow({"a", "b,c", ""}), "a,\"b,c\",\n");
  // What csvRow writes, splitCsv reads back.
  std::vector<std::string> f;
  const std::vector<std::string> fields = {"x", "1,5", "q\"uote", ""};
  std::string row = csvRow(fields);
  row.pop_back();
  ASSERT_TRUE(splitCsv(row, f));
  EXPECT_EQ(f, fields);
}

// ---------------------------------------------------------------- text

// The replacement character U+FFFD, EF BF BD in UTF-8.
#define FFFD "\xEF\xBF\xBD"

// Every byte that begins no well-formed UTF-8 sequence becomes U+FFFD
// (the expected texts written out by hand from the UTF-8 rules of RFC 3629).
TEST(Utf8, BytesOfAnotherEncodingBecomeTheReplacementCharacter) {
  struct Case {
    const char* name;
    std::string text, valid;
  };
  const Case cases[] = {
      {"ASCII", "T_C P_bar", "T_C P_bar"},
      {"two bytes", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"Latin-1", "caf\xE9", "caf" FFFD},
      {"overlong slash", "\xC0\xAF", FFFD FFFD},
      {"a surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
      {"above U+10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
      {"cut short at the end", "ab\xE2\x82", "ab" FFFD FFFD},
      {"a lone continuation byte", "a\x80z", "a" FFFD "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(validUtf8(c.text), c.valid);
    // A field of a CSV file and the text of an SVG document alike.
    EXPECT_EQ(csvField(c.text), c.valid);
    EXPECT_EQ(svgEscape(c.text), c.valid);
  }
}

// XML takes no control character but tab and line ends, not even as a
// reference, nor U+FFFE and U+FFFF: they become U+FFFD in SVG text. CSV
// quotes a field with a line end and keeps the rest.
TEST(Utf8, EachFormatEscapesWhatItMust) {
  struct Case {
    const char* name;
    std::string text, svg, csv;
  };
  const Case cases[] = {
      {"markup", "a<b & \"c\">", "a&lt;b &amp; &quot;c&quot;&gt;", "\"a<b & \"\"c\"\">\""},
      {"tab and line end", "a\tb\nc", "a\tb\nc", "\"a\tb\nc\""},
      {"a control character", "a\x01z", "a" FFFD "z", "a\x01z"},
      {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", FFFD FFFD, "\xEF\xBF\xBE\xEF\xBF\xBF"},
      {"Latin-1 beside a comma", "d\xE9,km", "d" FFFD ",km", "\"d" FFFD ",km\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(svgEscape(c.text), c.svg);
    EXPECT_EQ(csvField(c.text), c.csv);
  }
}

#undef FFFD

TEST(Svg, NumbersEscapesAndDecades) {
  EXPECT_EQ(svgNum(796.0), "796");
  EXPECT_EQ(svgNum(12.5), "12.5");
  EXPECT_EQ(svgNum(-3.254), "-3.25");
  EXPECT_EQ(svgNum(-0.001), "0");
  EXPECT_EQ(svgEscape("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
  EXPECT_EQ(decadeLabel(-2), "0.01");
  EXPECT_EQ(decadeLabel(0), "1");
  EXPECT_EQ(decadeLabel(3), "1000");
  EXPECT_EQ(decadeLabel(6), "1e6");
  EXPECT_EQ(niceStep(35.0, 8), 5.0);
  EXPECT_EQ(niceStep(190.0, 8), 50.0);
  EXPECT_EQ(niceStep(0.9, 8), 0.2);
  EXPECT_EQ(gridLabel(2, -2), "0.02");
  EXPECT_EQ(gridLabel(5, 2), "500");
  EXPECT_EQ(gridLabel(2, 6), "2e6");
  EXPECT_EQ(svgPolygon({{1.0, 2.0}, {3.5, 4.0}, {5.0, 6.25}}, "fill=\"red\""),
            "<polygon points=\"1,2 3.5,4 5,6.25\" fill=\"red\"/>\n");
}

TEST(Svg, LogAxisFittedOnTheOneTwoFiveSequence) {
  struct Case {
    const char* name;
    double vmin, vmax;
    double lo, hi;
    std::vector<double> grid;
  };
  // The largest of 1, 2, 5 times a power of ten at or below the least value
  // and the smallest at or above the greatest.
  const Case cases[] = {
      {"a curve of 7.3 to 648 bar", 7.3, 648.0, 5.0, 1000.0, {5, 10, 20, 50, 100, 200, 500, 1000}},
      {"one decade, ends a float step off", 10.000001, 99.99999, 10.0, 100.0, {10, 20, 50, 100}},
      {"a narrow range", 26.0, 27.5, 20.0, 50.0, {20, 50}},
      {"one value on the sequence", 20.0, 20.0, 20.0, 50.0, {20, 50}},
      {"below 1", 0.0123, 0.0456, 0.01, 0.05, {0.01, 0.02, 0.05}},
      {"across 2", 1.9, 2.1, 1.0, 5.0, {1, 2, 5}},
      {"within a step", 150.0, 190.0, 100.0, 200.0, {100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LogAxis a = fitLogAxis(c.vmin, c.vmax);
    EXPECT_NEAR(a.lo.value(), c.lo, 1e-12 * c.lo);
    EXPECT_NEAR(a.hi.value(), c.hi, 1e-12 * c.hi);
    const std::vector<GridValue> g = logGridValues(a);
    ASSERT_EQ(g.size(), c.grid.size());
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_NEAR(g[i].value(), c.grid[i], 1e-12 * c.grid[i]);
  }
}

// ---------------------------------------------------------------- entry point

// What ends a run besides the tool's own errors: an allocation failure or
// another exception of the standard library is status 2 with a message,
// never an abort (status 134).
TEST(GuardedRun, ExceptionsEndTheRunWithStatusTwo) {
  struct Case {
    const char* name;
    std::function<int()> run;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"a result", [] { return kExitNoResult; }, kExitNoResult, ""},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, kExitUsage,
       "tool: out of memory; the run was stopped\n"},
      {"another exception", []() -> int { throw std::length_error("basic_string::_M_create"); }, kExitUsage,
       "tool: basic_string::_M_create\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    EXPECT_EQ(guardedRun("tool", err, c.run), c.status);
    EXPECT_EQ(err.str(), c.message);
  }
}

}  // namespace
}  // namespace meldon
