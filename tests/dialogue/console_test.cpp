// The free-format reader of the console.
#include "dialogue/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace meldon {
namespace {

// A console reading the given text.
struct Keyboard {
  std::istringstream in;
  std::ostringstream out, err;
  Screen scr;
  Console con;

  explicit Keyboard(const std::string& text) : in(text) {
    scr.os = &out;
    con = Console{&in, &scr, &err, 0};
  }
};

TEST(Reader, TakesItemsAcrossLinesSkippingEmptyOnesAndDiscardsTheRest) {
  Keyboard k("1\n\n   \n2 3 4\n5\n");
  Vec<int, 20> v;
  ASSERT_EQ(Got::ok, readInts(k.con, v, 3));
  EXPECT_EQ(1, v(1));
  EXPECT_EQ(2, v(2));
  EXPECT_EQ(3, v(3));
  // 4 was on the last line read and is gone.
  int n = 0;
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(5, n);
}

TEST(Reader, CommasBlanksAndTabsSeparate) {
  Keyboard k("1,2,,3\t4 , 5\n");
  Vec<int, 20> v;
  ASSERT_EQ(Got::ok, readInts(k.con, v, 5));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(i, v(i));
}

TEST(Reader, OneItemReadDiscardsTheRestOfItsLine) {
  Keyboard k("7 8 9\n10\n");
  int n = 0;
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(7, n);
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(10, n);
}

TEST(Reader, ReadingNoItemsReadsNoLine) {
  Keyboard k("4\n");
  Vec<int, 20> v;
  EXPECT_EQ(Got::ok, readInts(k.con, v, 0));
  int n = 0;
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(4, n);
}

TEST(Reader, OneCharacterAnswerIsTheFirstCharacterOfTheNextItem) {
  struct Case {
    const char* name;
    const char* text;
    char answer;
  } cases[] = {
      {"word", "yes\n", 'y'},
      {"leading blanks", "   Q\n", 'Q'},
      {"after empty lines", "\n\n N \n", 'N'},
      {"after a comma", ",n\n", 'n'},
      {"digit", "12\n", '1'},
      {"crlf", "\r\ny\r\n", 'y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard k(c.text);
    char a = ' ';
    ASSERT_EQ(Got::ok, readChar(k.con, a));
    EXPECT_EQ(c.answer, a);
  }
}

TEST(Reader, PauseReadsOneLineWhateverItHolds) {
  Keyboard k("anything 5\n\n6\n");
  EXPECT_TRUE(pause(k.con));
  EXPECT_TRUE(pause(k.con));  // the empty line
  int n = 0;
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(6, n);
  EXPECT_FALSE(pause(k.con));
}

TEST(Reader, CrLfReadsLikeLf) {
  Keyboard k("5\r\n\r\n6 7\r\nx\r\n8\r\n");
  int n = 0;
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(5, n);
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(6, n);
  EXPECT_TRUE(pause(k.con));
  float x = 0.0f;
  ASSERT_EQ(Got::ok, readReal(k.con, x));
  EXPECT_EQ(8.0f, x);
}

TEST(Reader, IntegerItems) {
  struct Case {
    const char* item;
    bool ok;
    int value;
  } cases[] = {
      {"5", true, 5},
      {"+5", true, 5},
      {"-5", true, -5},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"1.5", false, 0},
      {"5.", false, 0},
      {"1e2", false, 0},
      {"1d2", false, 0},
      {"abc", false, 0},
      {"5x", false, 0},
      {"0x10", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"+-5", false, 0},
      {"--5", false, 0},
      {"++5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Keyboard k(std::string(c.item) + "\n");
    int n = 12345;
    const Got got = readInt(k.con, n);
    if (c.ok) {
      ASSERT_EQ(Got::ok, got);
      EXPECT_EQ(c.value, n);
    } else {
      EXPECT_EQ(Got::bad, got);
      EXPECT_EQ(12345, n) << "a malformed item leaves the value as it was";
    }
  }
}

TEST(Reader, RealItems) {
  // Expected values are the compiler's own rounding of the same decimal
  // literal to float, independent of the reader's conversion.
  struct Case {
    const char* item;
    bool ok;
    float value;
  } cases[] = {
      {"0.5", true, 0.5f},        {"1d2", true, 100.0f},     {"2.5D+1", true, 25.0f},
      {"1E-3", true, 1e-3f},      {"+5", true, 5.0f},        {".5", true, 0.5f},
      {"5.", true, 5.0f},         {"-0.25", true, -0.25f},   {"0.1", true, 0.1f},
      {"273.15", true, 273.15f},  {"1.0005", true, 1.0005f}, {"3.4028234e38", true, 3.4028234e38f},
      {"1e-50", true, 0.0f},      {"1e39", false, 0.0f},     {"3.5e38", false, 0.0f},
      {"nan", false, 0.0f},       {"NaN", false, 0.0f},      {"inf", false, 0.0f},
      {"-Infinity", false, 0.0f}, {"0x1p3", false, 0.0f},    {".", false, 0.0f},
      {"e5", false, 0.0f},        {"1e", false, 0.0f},       {"1e+", false, 0.0f},
      {"1.2.3", false, 0.0f},     {"1+2", false, 0.0f},      {"five", false, 0.0f},
      {"+-1", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Keyboard k(std::string(c.item) + "\n");
    float x = 7.0f;
    const Got got = readReal(k.con, x);
    if (c.ok) {
      ASSERT_EQ(Got::ok, got);
      EXPECT_EQ(c.value, x);
    } else {
      EXPECT_EQ(Got::bad, got);
      EXPECT_EQ(7.0f, x);
    }
  }
}

TEST(Reader, MalformedItemDiscardsItsLine) {
  Keyboard k("abc 5\n7\n");
  int n = 0;
  EXPECT_EQ(Got::bad, readInt(k.con, n));
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(7, n);
}

TEST(Reader, MalformedItemInTheMiddleOfSeveralIsBad) {
  Keyboard k("1 x 3\n");
  Vec<int, 20> v;
  EXPECT_EQ(Got::bad, readInts(k.con, v, 3));
}

TEST(Reader, EndOfInput) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {{"nothing", ""}, {"empty lines only", "\n\n  \n"}, {"separators only", " , ,\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard ki(c.text);
    int n = 0;
    EXPECT_EQ(Got::end, readInt(ki.con, n));
    Keyboard kr(c.text);
    float x = 0.0f;
    EXPECT_EQ(Got::end, readReal(kr.con, x));
    Keyboard kc(c.text);
    char a = ' ';
    EXPECT_EQ(Got::end, readChar(kc.con, a));
  }
  Keyboard k("1 2\n");
  Vec<int, 20> v;
  EXPECT_EQ(Got::end, readInts(k.con, v, 3)) << "too few items before the end";
}

TEST(Reader, LastLineWithoutLineBreakIsRead) {
  Keyboard k("3");
  int n = 0;
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(3, n);
  EXPECT_EQ(Got::end, readInt(k.con, n));
}

TEST(Reader, LinesTheCalculationWaitsForComeFirst) {
  Keyboard k("skip me\n9\n");
  k.scr.pendingWaits = 1;
  int n = 0;
  ASSERT_EQ(Got::ok, readInt(k.con, n));
  EXPECT_EQ(9, n);
  EXPECT_EQ(0, k.scr.pendingWaits);
}

TEST(Reader, FailNamesTheInputAndSetsStatusOne) {
  Keyboard k("");
  EXPECT_EQ(Flow::stop, fail(k.con, "the number of components"));
  EXPECT_EQ("meldon: cannot read the number of components\n", k.err.str());
  EXPECT_EQ(1, k.con.status);
  EXPECT_EQ("", k.out.str());
}

TEST(Reader, WaitReturnFailsOnlyAtTheEnd) {
  Keyboard k("\n");
  EXPECT_EQ(Flow::go, waitReturn(k.con, "the RETURN after the banner"));
  EXPECT_EQ(Flow::stop, waitReturn(k.con, "the RETURN after the banner"));
  EXPECT_EQ("meldon: cannot read the RETURN after the banner\n", k.err.str());
  EXPECT_EQ(1, k.con.status);
}

TEST(Reader, FinishSetsStatusZero) {
  Keyboard k("");
  k.con.status = 1;
  EXPECT_EQ(Flow::stop, finish(k.con));
  EXPECT_EQ(0, k.con.status);
}

}  // namespace
}  // namespace meldon
