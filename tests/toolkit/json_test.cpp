// The JSON writer: escapes, numbers, layout, and documents that Python's
// json module reads back to the very strings and numbers written.
#include "toolkit/json.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace meldon {
namespace {

TEST(JsonEscape, QuotesBackslashesAndControlCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {"plain", "methane", "methane"},
      {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
      {"line ends and tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"backspace and form feed", "\b\f", "\\b\\f"},
      {"other controls", std::string("\x01\x1f", 2), "\\u0001\\u001f"},
      {"a zero byte", std::string("a\0b", 3), "a\\u0000b"},
      {"delete is allowed", "\x7f", "\x7f"},
      {"solidus stays", "km/h", "km/h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonEscape(c.text), c.escaped);
  }
}

TEST(JsonEscape, Utf8KeptAndBrokenBytesReplaced) {
  struct Case {
    const char* name;
    std::string text;
    std::string escaped;
  };
  // Well-formed UTF-8 (RFC 3629) passes as it is; any other byte becomes
  // U+FFFD, one for each byte that starts no sequence.
  const Case cases[] = {
      {"two bytes", "\xc3\xa9", "\xc3\xa9"},                   // e acute
      {"three bytes", "\xe2\x82\xac", "\xe2\x82\xac"},         // euro sign
      {"four bytes", "\xf0\x9d\x84\x9e", "\xf0\x9d\x84\x9e"},  // G clef
      {"lone continuation",
       "a\x80"
       "b",
       "a\\ufffdb"},
      {"byte ff", "\xff", "\\ufffd"},
      {"overlong slash", "\xc0\xaf", "\\ufffd\\ufffd"},
      {"overlong three bytes", "\xe0\x80\xaf", "\\ufffd\\ufffd\\ufffd"},
      {"surrogate", "\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},
      {"cut short at the end", "x\xe2\x82", "x\\ufffd\\ufffd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonEscape(c.text), c.escaped);
  }
}

TEST(JsonWriter, NumbersAndLiterals) {
  JsonWriter w;
  w.beginArray(true);
  w.number(0.1f).number(70.0f).number(-0.5f).number(1e-5f).number(3.4e38f).number(42);
  w.number(std::numeric_limits<float>::quiet_NaN()).number(std::numeric_limits<float>::infinity());
  w.boolean(true).boolean(false).null();
  w.endArray();
  // The shortest decimals that read back as the floats; NaN and infinity,
  // which JSON cannot hold, as null.
  EXPECT_EQ(w.text(), "[0.1, 70, -0.5, 1e-05, 3.4e+38, 42, null, null, true, false, null]\n");
}

TEST(JsonWriter, LayoutOneMemberALineAndFlatRows) {
  JsonWriter w;
  w.beginObject();
  w.key("name").string("x");
  w.key("empty").beginArray().endArray();
  w.key("none").beginObject().endObject();
  w.key("rows").beginArray();
  w.beginObject(true)
      .key("T_C")
      .number(5.0f)
      .key("notes")
      .beginArray()
      .string("a")
      .string("b")
      .endArray()
      .endObject();
  w.beginObject(true).key("T_C").number(6.0f).key("notes").beginArray().endArray().endObject();
  w.endArray();
  w.endObject();
  EXPECT_EQ(w.text(),
            "{\n"
            "  \"name\": \"x\",\n"
            "  \"empty\": [],\n"
            "  \"none\": {},\n"
            "  \"rows\": [\n"
            "    {\"T_C\": 5, \"notes\": [\"a\", \"b\"]},\n"
            "    {\"T_C\": 6, \"notes\": []}\n"
            "  ]\n"
            "}\n");
}

#ifdef MELDON_PYTHON3
int shell(const std::string& cmd) {
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string hex(const std::string& bytes) {
  std::string s;
  char buf[4];
  for (const char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    s += buf;
  }
  return s;
}

// Python's json module reads the document and prints each string as the
// hexadecimal of its UTF-8 and each number as the hexadecimal of the
// float32 it rounds to: exactly what went in, with U+FFFD (ef bf bd) for
// each broken byte.
TEST(JsonWriter, PythonReadsBackWhatWasWritten) {
  const std::vector<std::string> strings = {
      "plain",
      "a\"b\\c",
      "line\nend\ttab",
      std::string("nul\0x", 5),
      "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e",
      "\xff\xc0\xaf",
      "</script>",
      "",
  };
  const std::vector<std::string> expected = {
      hex("plain"),
      hex("a\"b\\c"),
      hex("line\nend\ttab"),
      hex(std::string("nul\0x", 5)),
      hex("\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e"),
      hex("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"),
      hex("</script>"),
      "",
  };
  const std::vector<float> numbers = {0.1f, 70.54337f, -273.15f, 1e-30f, 3.4e38f, 1.01325f, 0.0f};
  JsonWriter w;
  w.beginObject();
  w.key("strings").beginArray();
  for (const std::string& s : strings) w.string(s);
  w.endArray();
  w.key("numbers").beginArray(true);
  for (const float v : numbers) w.number(v);
  w.endArray();
  w.key(std::string("key \"with\" \xff")).boolean(true);
  w.endObject();
  const std::string base = ::testing::TempDir() + "json_writer";
  std::ofstream(base + ".json", std::ios::binary) << w.text();
  const std::string script =
      "import json, struct, sys\n"
      "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "for s in d['strings']: print(s.encode('utf-8').hex())\n"
      "for v in d['numbers']: print(struct.pack('>f', v).hex())\n"
      "print(sorted(k for k in d if k.startswith('key'))[0].encode('utf-8').hex())\n";
  std::ofstream(base + ".py") << script;
  ASSERT_EQ(shell(std::string(MELDON_PYTHON3) + " " + base + ".py " + base + ".json > " + base + ".out 2>&1"),
            0)
      << slurp(base + ".out");
  std::istringstream out(slurp(base + ".out"));
  std::string line;
  for (const std::string& e : expected) {
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, e);
  }
  for (const float v : numbers) {
    ASSERT_TRUE(std::getline(out, line));
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    char want[16];
    std::snprintf(want, sizeof want, "%02x%02x%02x%02x", b[3], b[2], b[1], b[0]);
    EXPECT_EQ(line, want) << v;
  }
  ASSERT_TRUE(std::getline(out, line));
  EXPECT_EQ(line, hex("key \"with\" \xef\xbf\xbd"));
}
#endif

}  // namespace
}  // namespace meldon
