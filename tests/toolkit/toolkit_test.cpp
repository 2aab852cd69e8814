// The tools' shared writers: CSV fields and records, SVG pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/csv.h"
#include "toolkit/svg.h"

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
}

}  // namespace
}  // namespace meldon
