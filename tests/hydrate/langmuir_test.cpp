// Langmuir constants: the integral of the smoothed Kihara cell potential
// checked against an independent double-precision quadrature, the guest
// class to cage map, and the failure and overflow rules of the integrator.
#include "hydrate/langmuir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace meldon {
namespace {

// Float result against a double reference: the integrator stops at a
// relative change of 1e-4 between two halvings of the step.
constexpr double kLangmuirRelTol = 1e-4;

struct Guest {
  double acore, sigma, epsilon;  // angstrom, angstrom, K
};
// Kihara parameters of the guest table.
constexpr Guest kMethane{0.3834, 3.165, 154.54};
constexpr Guest kEthane{0.5651, 3.2641, 176.4};
constexpr Guest kPropane{0.6502, 3.30931, 203.31};
constexpr Guest kIsopentane{0.9868, 3.295, 307.09};

// Cage slots: coordination number and radius (angstrom) of slots 1..10.
constexpr int kZ[11] = {0, 20, 24, 20, 28, 0, 0, 0, 20, 20, 36};
constexpr double kR[11] = {0, 3.95, 4.30, 3.91, 4.73, 0, 0, 0, 3.91, 4.06, 5.71};

// x^2 exp(-W) of the smoothed Kihara potential, all in double.
double integrandDouble(double x, double alpha, double k1, double k2) {
  const double u = 1.0 - x - alpha;
  const double v = 1.0 + x - alpha;
  auto delta = [&](double n) { return (std::pow(u, -n) - std::pow(v, -n)) / n; };
  const double w = (k2 * (delta(10) + alpha * delta(11)) - k1 * (delta(4) + alpha * delta(5))) / x;
  return x * x * std::exp(-w);
}

// Integral over the cage, x from 0 to just short of the core contact
// x = 1 - alpha, by a composite Simpson rule with 200000 intervals (the
// integrand vanishes to double underflow long before the wall).
double cageIntegralDouble(const Guest& g, int m, double t) {
  const double r = kR[m];
  const double alpha = g.acore / r;
  const double s6 = std::pow(g.sigma / r, 6.0);
  const double k1 = 2.0 * kZ[m] * g.epsilon * s6 / t;
  const double k2 = k1 * s6;
  const int n = 200000;
  const double b = 1.0 - alpha - 1e-6;
  const double h = b / n;
  double sum = integrandDouble(b, alpha, k1, k2);  // f(0) = 0
  for (int i = 1; i < n; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * integrandDouble(i * h, alpha, k1, k2);
  return h / 3.0 * sum;
}

// C = 4 pi R^3 I / (k T), with k = 136.24 angstrom^3 atm/K, in 1/atm.
double langmuirDouble(double integral, int m, double t) {
  const double r = kR[m];
  return 4.0 * M_PI * r * r * r * integral / (136.24 * t);
}

void setGuest(State& st, int j, const Guest& g, int cls) {
  st.guest.acore(j) = static_cast<float>(g.acore);
  st.guest.sigma(j) = static_cast<float>(g.sigma);
  st.guest.epsilon(j) = static_cast<float>(g.epsilon);
  st.guest.mlft(j) = cls;
}

class LangmuirTest : public ::testing::Test {
 protected:
  void SetUp() override { st.scr.os = &out; }
  State st;
  std::ostringstream out;
};

TEST_F(LangmuirTest, ConstantsAgreeWithDoubleQuadrature) {
  struct Case {
    const char* name;
    Guest g;
    int cls;
    int slot;
    double t;
  };
  const std::vector<Case> cases = {
      {"methane small cage of I", kMethane, 1, 1, 273.15},
      {"methane large cage of I", kMethane, 1, 2, 273.15},
      {"methane small cage of II", kMethane, 1, 3, 273.15},
      {"methane large cage of H", kMethane, 1, 10, 273.15},
      {"ethane large cage of I", kEthane, 2, 2, 273.15},
      {"propane large cage of II", kPropane, 3, 4, 273.15},
      {"propane large cage of II, 290 K", kPropane, 3, 4, 290.0},
      {"isopentane large cage of H", kIsopentane, 5, 10, 273.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setGuest(st, 1, c.g, c.cls);
    st.guest.nform = 1;
    langmr(st, static_cast<float>(c.t), 1);
    // Independent quadrature of the same integrand in double precision.
    const double ref = langmuirDouble(cageIntegralDouble(c.g, c.slot, c.t), c.slot, c.t);
    EXPECT_NEAR(st.hyd.clang(c.slot, 1), ref, kLangmuirRelTol * ref);
  }
  EXPECT_EQ(out.str(), "");
}

TEST_F(LangmuirTest, Langm1SetsTheReducedConstants) {
  setGuest(st, 2, kMethane, 1);
  int ierr = 0;
  langm1(st, 2, 2, 273.15f, ierr);
  EXPECT_EQ(ierr, 0);
  // alpha = a/R, K1 = 2 z eps (sigma/R)^6 / T, K2 = K1 (sigma/R)^6 for slot 2.
  const double s6 = std::pow(3.165 / 4.30, 6.0);
  const double k1 = 2.0 * 24 * 154.54 * s6 / 273.15;
  EXPECT_NEAR(st.hyd.alpha, 0.3834 / 4.30, 1e-6);
  EXPECT_NEAR(st.hyd.k1, k1, 1e-5 * k1);
  EXPECT_NEAR(st.hyd.k2, k1 * s6, 1e-5 * k1 * s6);
}

TEST_F(LangmuirTest, GuestClassDecidesTheSlots) {
  struct Case {
    const char* name;
    int cls;
    std::vector<int> slots;
  };
  const std::vector<Case> cases = {
      {"class 0, not a former", 0, {}},   {"class 1, small guest", 1, {1, 2, 3, 4, 8, 9, 10}},
      {"class 2, ethane", 2, {2, 4, 10}}, {"class 3, propane", 3, {4, 10}},
      {"class 4, butanes", 4, {4, 10}},   {"class 5, isopentane", 5, {10}},
      {"class 6, unknown", 6, {}},        {"class -1, unknown", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A guest that fits every cage, so only the class decides.
    setGuest(st, 1, kMethane, c.cls);
    // Stale constants from an earlier call must be cleared.
    for (int m = 1; m <= kMaxSlot; ++m) st.hyd.clang(m, 1) = 7.0f;
    langmr(st, 273.15f, 1);
    for (int m = 1; m <= kMaxSlot; ++m) {
      const bool listed = std::find(c.slots.begin(), c.slots.end(), m) != c.slots.end();
      if (listed) {
        EXPECT_GT(st.hyd.clang(m, 1), 0.0f) << "slot " << m;
      } else {
        EXPECT_EQ(st.hyd.clang(m, 1), 0.0f) << "slot " << m;
      }
    }
  }
}

TEST_F(LangmuirTest, SlotsAboveSlotmaxAreLeftAtZero) {
  setGuest(st, 1, kMethane, 1);
  langmr(st, 273.15f, 1);
  const float full = st.hyd.clang(4, 1);
  st.hyd.slotmax = 4;
  langmr(st, 273.15f, 1);
  // Slots 1 to 4 as before, to the bit; the cages of structure H left out.
  EXPECT_EQ(st.hyd.clang(4, 1), full);
  for (int m : {8, 9, 10}) EXPECT_EQ(st.hyd.clang(m, 1), 0.0f) << "slot " << m;
  // The kept constants remember the slots they were computed for.
  langmc(st, 273.15f, 1);
  st.hyd.slotmax = kMaxSlot;
  langmc(st, 273.15f, 1);
  EXPECT_GT(st.hyd.clang(10, 1), 0.0f);
}

TEST_F(LangmuirTest, OnlyTheFirstNgGuestsAreComputed) {
  setGuest(st, 1, kMethane, 1);
  setGuest(st, 2, kPropane, 3);
  langmr(st, 273.15f, 1);
  EXPECT_GT(st.hyd.clang(2, 1), 0.0f);
  EXPECT_EQ(st.hyd.clang(4, 2), 0.0f);
  EXPECT_EQ(st.hyd.clang(10, 2), 0.0f);
}

TEST_F(LangmuirTest, IntegrandThatNeverVanishesFailsAndLeavesZeros) {
  // Guest 2 has no interaction with the wall (eps = 0): x^2 never falls to
  // 1e-8 inside the cage. Guests 1 and 3 are methane.
  setGuest(st, 1, kMethane, 1);
  setGuest(st, 2, Guest{0.3834, 3.165, 0.0}, 1);
  setGuest(st, 3, kMethane, 1);
  langmr(st, 273.15f, 3);
  EXPECT_EQ(out.str(), " Error in Calculation\n");
  EXPECT_GT(st.hyd.clang(1, 1), 0.0f);
  EXPECT_GT(st.hyd.clang(10, 1), 0.0f);
  for (int m = 1; m <= kMaxSlot; ++m) {
    EXPECT_EQ(st.hyd.clang(m, 2), 0.0f) << "slot " << m;
    EXPECT_EQ(st.hyd.clang(m, 3), 0.0f) << "slot " << m;
  }
}

TEST_F(LangmuirTest, FailureInALaterSlotKeepsTheEarlierOnes) {
  // sigma = 4.0 A is too large for the 3.91 A small cage of structure II:
  // exp(-W) underflows everywhere, the integral is 0, and the relative test
  // 0/0 never passes, so the halving runs out at 1000 intervals. Slots 1
  // and 2 come first and are kept; slot 4, which the guest would fit, is
  // never reached.
  setGuest(st, 1, Guest{0.3834, 4.0, 154.54}, 1);
  langmr(st, 273.15f, 1);
  EXPECT_EQ(out.str(), " Error in Calculation\n");
  // The large cage of structure I still holds it, weakly.
  EXPECT_GT(st.hyd.clang(2, 1), 0.0f);
  for (int m : {3, 4, 8, 9, 10}) EXPECT_EQ(st.hyd.clang(m, 1), 0.0f) << "slot " << m;

  int ierr = 0;
  EXPECT_GT(langm1(st, 1, 4, 273.15f, ierr), 0.0f);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(langm1(st, 1, 3, 273.15f, ierr), 0.0f);
  EXPECT_EQ(ierr, 1);
}

TEST_F(LangmuirTest, HugeIntegralIsReplacedByFifty) {
  // A strongly attracting guest at low temperature: eps = 600 K in the large
  // cage of structure I at 200 K.
  const Guest strong{0.3834, 3.165, 600.0};
  const double t = 200.0;
  // Premise: the true integral is above 1e9 (double quadrature).
  ASSERT_GT(cageIntegralDouble(strong, 2, t), 1e9);
  setGuest(st, 1, strong, 1);
  int ierr = 0;
  const float c = langm1(st, 1, 2, static_cast<float>(t), ierr);
  EXPECT_EQ(ierr, 0);
  // 4 pi R^3 * 50 / (136.24 T).
  const double ref = langmuirDouble(50.0, 2, t);
  EXPECT_NEAR(c, ref, kLangmuirRelTol * ref);
}

// langmr counts, per cage slot, the guests whose integral was capped: the
// count follows the double quadrature across the temperature at which the
// integral of propane in the large cage of structure II passes 1e9, and a
// search that is not capped counts none. The constants are those of the
// rule (50, or the integral) either way.
TEST_F(LangmuirTest, CappedConstantsAreCounted) {
  setGuest(st, 1, kPropane, 3);
  st.guest.nform = 1;
  bool sawCapped = false, sawFree = false;
  for (const double t : {140.0, 150.0, 160.0, 170.0, 180.0, 200.0, 273.15}) {
    SCOPED_TRACE(t);
    for (const int slot : {4, 10}) {
      const double integral = cageIntegralDouble(kPropane, slot, t);
      // Too close to the threshold for a float integral to be sure.
      if (std::fabs(integral / 1e9 - 1.0) < 0.01) continue;
      const bool capped = integral >= 1e9;
      langmr(st, static_cast<float>(t), 1);
      EXPECT_EQ(st.hyd.ncap(slot), capped ? 1 : 0) << "slot " << slot << ", integral " << integral;
      const double c = langmuirDouble(capped ? 50.0 : integral, slot, t);
      EXPECT_NEAR(st.hyd.clang(slot, 1), c, kLangmuirRelTol * c);
      sawCapped = sawCapped || capped;
      sawFree = sawFree || !capped;
    }
    // Slots the guest cannot enter count nothing.
    for (const int slot : {1, 2, 3, 8, 9}) EXPECT_EQ(st.hyd.ncap(slot), 0);
  }
  EXPECT_TRUE(sawCapped);
  EXPECT_TRUE(sawFree);
}

// Closed-form integrands for the integrator alone.
// x^2 exp(-100 x): falls below 1e-8 first at the even point x = 0.16.
float peaked(const State&, float x) {
  return x * x * std::exp(-100.0f * x);
}
// The rule counts f(0) as 0, so these vanish at 0 as the cell integrand does.
// x (1.005 - x)^3, zero beyond 1.005: still 1.25e-7 at x = 1.00, 0 at 1.02.
float endsPastOne(const State&, float x) {
  const float d = x < 1.005f ? 1.005f - x : 0.0f;
  return x * d * d * d;
}
// x (1.035 - x)^3, zero beyond 1.035: still 3.4e-6 at x = 1.02.
float endsTooLate(const State&, float x) {
  const float d = x < 1.035f ? 1.035f - x : 0.0f;
  return x * d * d * d;
}

TEST_F(LangmuirTest, SimpsonMatchesClosedFormIntegral) {
  int ierr = 0;
  const float got = simpsn(st, peaked, ierr);
  EXPECT_EQ(ierr, 0);
  // Integral of x^2 exp(-c x) from 0 to b, c = 100, b = 0.16:
  // 2/c^3 - exp(-c b) (b^2/c + 2 b/c^2 + 2/c^3).
  const double c = 100.0, b = 0.16;
  const double exact =
      2.0 / (c * c * c) - std::exp(-c * b) * (b * b / c + 2.0 * b / (c * c) + 2.0 / (c * c * c));
  EXPECT_NEAR(got, exact, kLangmuirRelTol * exact);
}

TEST_F(LangmuirTest, SimpsonCutOffJustPastOneStillCounts) {
  int ierr = 0;
  const float got = simpsn(st, endsPastOne, ierr);
  EXPECT_EQ(ierr, 0);
  // Integral of x (c - x)^3 from 0 to c = 1.005: c^5 / 20.
  const double exact = std::pow(1.005, 5.0) / 20.0;
  EXPECT_NEAR(got, exact, kLangmuirRelTol * exact);
}

TEST_F(LangmuirTest, SimpsonFailsWhenTheIntegrandOutlivesTheCage) {
  int ierr = 0;
  EXPECT_EQ(simpsn(st, endsTooLate, ierr), 0.0f);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace meldon
