// One prediction: which structures the feed calls for and which is reported.
#include "hydrate/predict.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "problem_fixture.h"

namespace meldon {
namespace {

// Values a structure that is not computed keeps.
constexpr float kUntouchedP = -7.0f;
constexpr int kUntouchedFlag = 5;

struct Fixture {
  std::unique_ptr<State> st;
  std::ostringstream screen;

  Fixture(const std::vector<std::pair<int, float>>& feed, float t) {
    FeedInput f;
    for (const auto& [code, z] : feed) {
      ++f.ncomp;
      f.icode(f.ncomp) = code;
      f.zfeed(f.ncomp) = z;
    }
    st = test::loadedState(f, {}, &screen);
    EXPECT_NE(st, nullptr);
    st->pred.tempk = t;
    for (int s = 1; s <= 2; ++s) {
      st->pred.peq(s) = kUntouchedP;
      st->pred.noconv(s) = kUntouchedFlag;
    }
  }
  bool computed(int s) const {
    return st->pred.peq(s) != kUntouchedP && st->pred.noconv(s) != kUntouchedFlag;
  }
};

TEST(Hydpred, StructuresComputedForEachFeed) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> feed;
    bool sI, sII;
    int istruc;
  };
  const std::vector<Case> cases = {
      {"pure methane", {{1, 1.0f}}, true, false, 1},
      {"pure ethane", {{2, 1.0f}}, true, false, 1},
      {"pure carbon dioxide", {{8, 1.0f}}, true, false, 1},
      {"pure propane", {{3, 1.0f}}, false, true, 2},
      {"pure i-butane", {{4, 1.0f}}, false, true, 2},
      {"pure decane", {{15, 1.0f}}, false, true, 2},
      {"pure nitrogen", {{7, 1.0f}}, false, true, 2},
      // Only FEED.DAT can hold it; computed like any other one-component feed.
      {"pure n-butane", {{5, 1.0f}}, true, false, 1},
      {"propane and butanes", {{3, 0.5f}, {4, 0.3f}, {5, 0.2f}}, false, true, 2},
      {"propane and n-butane", {{3, 0.6f}, {5, 0.4f}}, false, true, 2},
      {"methane and ethane", {{1, 0.9f}, {2, 0.1f}}, true, true, 0},
      {"nitrogen and methane", {{7, 0.5f}, {1, 0.5f}}, true, true, 0},
      {"propane and n-hexane", {{3, 0.9f}, {11, 0.1f}}, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx(c.feed, 275.0f);
    hydpred(*fx.st);
    EXPECT_EQ(fx.computed(1), c.sI);
    EXPECT_EQ(fx.computed(2), c.sII);
    if (c.istruc != 0) {
      EXPECT_EQ(fx.st->pred.istruc, c.istruc);
    } else {
      // Both converged: the lower pressure is reported.
      ASSERT_EQ(fx.st->pred.noconv(1), 0);
      ASSERT_EQ(fx.st->pred.noconv(2), 0);
      EXPECT_EQ(fx.st->pred.istruc, fx.st->pred.peq(1) <= fx.st->pred.peq(2) ? 1 : 2);
    }
  }
}

TEST(Hydpred, NitrogenIsComputedAsStructureTwo) {
  // Pure nitrogen forms structure II; its measured dissociation pressure at
  // 273.15 K is about 15-17.5 MPa (1 atm = 0.101325 MPa).
  Fixture fx({{7, 1.0f}}, 273.15f);
  hydpred(*fx.st);
  EXPECT_EQ(fx.st->pred.istruc, 2);
  EXPECT_EQ(fx.st->pred.noconv(2), 0);
  EXPECT_EQ(fx.st->pred.peq(1), kUntouchedP);
  const double mpa = fx.st->pred.peq(2) * 0.101325;
  EXPECT_GE(mpa, 15.0);
  EXPECT_LE(mpa, 17.5);
}

TEST(Hydpred, StructureOneFailureIsPassedOver) {
  // Propane cannot enter the cages of structure I: noconv(1) = 1 and the
  // structure II result is reported, although peq(1) is lower.
  Fixture fx({{3, 0.9f}, {11, 0.1f}}, 275.0f);
  hydpred(*fx.st);
  EXPECT_EQ(fx.st->pred.noconv(1), 1);
  EXPECT_EQ(fx.st->pred.noconv(2), 0);
  EXPECT_LT(fx.st->pred.peq(1), fx.st->pred.peq(2));
  EXPECT_EQ(fx.st->pred.istruc, 2);
}

TEST(Strpick, ReportedStructureWhenBothAreComputed) {
  struct Case {
    const char* name;
    int noconv1, noconv2;
    float peq1, peq2;
    int istruc;
  };
  const std::vector<Case> cases = {
      {"I lower", 0, 0, 20.0f, 30.0f, 1},       {"II lower", 0, 0, 30.0f, 20.0f, 2},
      {"tie goes to I", 0, 0, 25.0f, 25.0f, 1}, {"I failed", 1, 0, 1.0f, 30.0f, 2},
      {"II failed", 0, 1, 30.0f, 1.0f, 1},      {"both failed: II", 1, 1, 1.0f, 30.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prediction pred;
    pred.noconv(1) = c.noconv1;
    pred.noconv(2) = c.noconv2;
    pred.peq(1) = c.peq1;
    pred.peq(2) = c.peq2;
    EXPECT_EQ(strpick(pred), c.istruc);
  }
}

}  // namespace
}  // namespace meldon
