// What the units and feed dialogues leave in the program state.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "dialogue/feed.h"
#include "dialogue/units.h"

namespace meldon {
namespace {

struct Session {
  std::unique_ptr<State> st = std::make_unique<State>();
  std::istringstream in;
  std::ostringstream out, err;
  Console con;

  explicit Session(const std::string& keys) : in(keys) {
    st->scr.os = &out;
    con = Console{&in, &st->scr, &err, 0};
  }
};

TEST(Units, StoresTheChosenSet) {
  struct Case {
    const char* keys;
    char tunit;
    const char* punit;
    float toffs, tfact, pfact;
  } cases[] = {
      {"1\n", 'F', "psia ", 459.67f, 1.8f, 14.696f},
      {"2\n", 'K', "kPa  ", 0.0f, 1.0f, 101.325f},
      {"3\n0\nx\n-1\n2\n", 'K', "kPa  ", 0.0f, 1.0f, 101.325f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s(c.keys);
    ASSERT_EQ(Flow::go, unitsel(*s.st, s.con));
    EXPECT_EQ(c.tunit, s.st->units.tunit.view()[0]);
    EXPECT_EQ(c.punit, s.st->units.punit.view());
    EXPECT_EQ(c.toffs, s.st->units.toffs);
    EXPECT_EQ(c.tfact, s.st->units.tfact);
    EXPECT_EQ(c.pfact, s.st->units.pfact);
  }
}

TEST(Units, RedrawsTheScreenForEveryRefusedAnswer) {
  Session s("3\n0\nx\n1\n");
  ASSERT_EQ(Flow::go, unitsel(*s.st, s.con));
  const std::string screen = s.out.str();
  std::size_t count = 0;
  for (std::size_t at = screen.find("AVAILABLE UNITS"); at != std::string::npos;
       at = screen.find("AVAILABLE UNITS", at + 1)) {
    ++count;
  }
  EXPECT_EQ(4u, count);
}

TEST(Units, EndOfInputEndsTheRun) {
  Session s("5\n");
  EXPECT_EQ(Flow::stop, unitsel(*s.st, s.con));
  EXPECT_EQ(1, s.con.status);
  EXPECT_EQ("meldon: cannot read the choice of units\n", s.err.str());
}

TEST(Compsel, KeepsTheOrderTypedWithTheSelectionNames) {
  Session s("4\n8 10\n6, 1\n");
  ASSERT_EQ(Flow::go, compsel(*s.st, s.con));
  const Feed& f = s.st->feed;
  ASSERT_EQ(4, f.ncomp);
  const int codes[] = {8, 10, 6, 1};
  const char* names[] = {"Carbon Dioxide", "i-Pentane", "Hydrogen Sulfide", "Methane"};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(codes[i - 1], f.icode(i));
    EXPECT_EQ(std::string(names[i - 1]) + std::string(28 - std::string(names[i - 1]).size(), ' '),
              f.cname(i).view());
  }
}

TEST(Compsel, EveryCodeHasItsSelectionName) {
  const char* names[16] = {"Methane",   "Ethane",           "Propane",  "i-Butane",
                           "n-Butane",  "Hydrogen Sulfide", "Nitrogen", "Carbon Dioxide",
                           "n-Pentane", "i-Pentane",        "Hexane",   "Heptane",
                           "Octane",    "Nonane",           "Decane",   "Toluene"};
  Session s("16\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n");
  ASSERT_EQ(Flow::go, compsel(*s.st, s.con));
  for (int i = 1; i <= 16; ++i) {
    SCOPED_TRACE(i);
    Text<28> want;
    want.set(names[i - 1]);
    EXPECT_EQ(want.view(), s.st->feed.cname(i).view());
  }
}

TEST(Compsel, CountsBelowOneAreRefusedAndNeverStored) {
  for (const char* keys : {"0\n\n2\n1 2\n", "-3\n\n2\n1 2\n", "-2147483648\n\n2\n1 2\n"}) {
    SCOPED_TRACE(keys);
    Session s(keys);
    ASSERT_EQ(Flow::go, compsel(*s.st, s.con));
    EXPECT_EQ(2, s.st->feed.ncomp);
    EXPECT_NE(std::string::npos, s.out.str().find("These components are sH formers."));
  }
}

TEST(Compsel, MalformedCountOrCodesEndTheRun) {
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"two\n", "meldon: cannot read the number of components\n"},
      {"2.0\n", "meldon: cannot read the number of components\n"},
      {"", "meldon: cannot read the number of components\n"},
      {"2\n1 x\n", "meldon: cannot read the component codes\n"},
      {"2\n1\n", "meldon: cannot read the component codes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s(c.keys);
    EXPECT_EQ(Flow::stop, compsel(*s.st, s.con));
    EXPECT_EQ(1, s.con.status);
    EXPECT_EQ(c.message, s.err.str());
  }
}

TEST(Fracin, OneComponentGetsOneWithoutAQuestion) {
  Session s("");
  s.st->feed.ncomp = 1;
  s.st->feed.zfeed(1) = 0.25f;
  ASSERT_EQ(Flow::go, fracin(*s.st, s.con, s.st->feed.zfeed));
  EXPECT_EQ(1.0f, s.st->feed.zfeed(1));
  EXPECT_EQ("", s.out.str());
}

class FracinTest : public testing::Test {
 protected:
  Session s{""};
  void feed(const std::string& keys) {
    s.in.str(keys);
    s.st->feed.ncomp = 2;
    s.st->feed.cname(1).set("Methane");
    s.st->feed.cname(2).set("Ethane");
  }
};

TEST_F(FracinTest, SumWithinOneThousandthIsKeptAsTyped) {
  feed("0.5\n0.5005\n");
  ASSERT_EQ(Flow::go, fracin(*s.st, s.con, s.st->feed.zfeed));
  EXPECT_EQ(0.5f, s.st->feed.zfeed(1));
  EXPECT_EQ(0.5005f, s.st->feed.zfeed(2));
}

TEST_F(FracinTest, NoDividesByTheSum) {
  feed("0.5 0.6\n0.6\nn\n");
  ASSERT_EQ(Flow::go, fracin(*s.st, s.con, s.st->feed.zfeed));
  // 0.5/1.1 and 0.6/1.1 in double; the float quotients lie within float rounding.
  constexpr double kRel = 1e-6;
  EXPECT_NEAR(0.5 / 1.1, s.st->feed.zfeed(1), 0.5 / 1.1 * kRel);
  EXPECT_NEAR(0.6 / 1.1, s.st->feed.zfeed(2), 0.6 / 1.1 * kRel);
}

TEST_F(FracinTest, YesOtherAnswersAndMalformedAnswersAskAgain) {
  feed("0.5\n0.6\ny\n0.1\n0.1\nQ\n0.2\n0.8\n");
  ASSERT_EQ(Flow::go, fracin(*s.st, s.con, s.st->feed.zfeed));
  EXPECT_EQ(0.2f, s.st->feed.zfeed(1));
  EXPECT_EQ(0.8f, s.st->feed.zfeed(2));
}

TEST_F(FracinTest, ZeroSumIsAskedForAgainInsteadOfDivided) {
  feed("0\n0\nn\n0.5\n-0.5\nN\n0.25\n0.75\n");
  ASSERT_EQ(Flow::go, fracin(*s.st, s.con, s.st->feed.zfeed));
  EXPECT_EQ(0.25f, s.st->feed.zfeed(1));
  EXPECT_EQ(0.75f, s.st->feed.zfeed(2));
}

TEST_F(FracinTest, SumBeyondTheFloatRangeIsAskedForAgain) {
  feed("3e38\n3e38\nn\n0.5\n0.5\n");
  ASSERT_EQ(Flow::go, fracin(*s.st, s.con, s.st->feed.zfeed));
  EXPECT_EQ(0.5f, s.st->feed.zfeed(1));
}

TEST_F(FracinTest, MalformedFractionEndsTheRun) {
  feed("0.5\nhalf\n");
  EXPECT_EQ(Flow::stop, fracin(*s.st, s.con, s.st->feed.zfeed));
  EXPECT_EQ(1, s.con.status);
  EXPECT_EQ("meldon: cannot read the mole fractions\n", s.err.str());
}

TEST(Feedshow, PrintsNameAndFractionInTheirColumns) {
  Session s("\n");
  s.st->feed.ncomp = 1;
  s.st->feed.cname(1).set("Methane");
  s.st->feed.zfeed(1) = 0.5f;
  ASSERT_EQ(Flow::go, feedshow(*s.st, s.con));
  const std::string screen = s.out.str();
  const std::size_t at = screen.find("Methane");
  ASSERT_NE(std::string::npos, at);
  const std::string row =
      screen.substr(screen.rfind('\n', at) + 1, screen.find('\n', at) - screen.rfind('\n', at) - 1);
  // Name right-aligned in columns 2-31, fraction in columns 38-45.
  EXPECT_EQ(31u, row.find("Methane") + 28);
  EXPECT_EQ("0.500000", row.substr(37, 8));
  EXPECT_EQ(45u, row.size());
}

}  // namespace
}  // namespace meldon
