// Property, solubility, guest and salt loaders.
#include "data/loaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/state.h"

namespace meldon {
namespace {

// Float results against double references.
constexpr double kRelTol = 1e-5;

void expectRel(float got, double ref) {
  EXPECT_NEAR(static_cast<double>(got), ref, kRelTol * std::fabs(ref)) << "reference " << ref;
}

std::string padded(const std::string& s, std::size_t n) {
  return s + std::string(n - s.size(), ' ');
}

// A program state with a feed of the given substance codes; the screen is
// captured so that messages can be compared.
struct Loaded {
  std::unique_ptr<State> st = std::make_unique<State>();
  std::ostringstream screen;

  explicit Loaded(const std::vector<int>& codes) {
    st->scr.os = &screen;
    setFeed(codes);
  }
  void setFeed(const std::vector<int>& codes) {
    st->feed.ncomp = static_cast<int>(codes.size());
    int i = 0;
    for (int c : codes) st->feed.icode(++i) = c;
  }
  int load() {
    int ierr = 0;
    propld(*st, st->feed.ncomp, st->feed.zfeed, ierr);
    return ierr;
  }
};

// ---------------------------------------------------------------------------
// propld: critical constants and equation-of-state constants

TEST(Propld, MethaneConstantsMatchDoubleFormulas) {
  Loaded f({1});
  ASSERT_EQ(f.load(), 0);
  const EosConstants& e = f.st->eos;
  // Methane: R = 0.082057 L atm/(mol K), Tc = 190.6 K, Pc = 45.4 atm, omega = 0.008;
  // SRK a = 0.42747 (R Tc)^2/Pc, b = 0.08664 R Tc/Pc, m = 0.48 + 1.574 w - 0.176 w^2,
  // evaluated here in double.
  const double r = 0.082057, tc = 190.6, pc = 45.4, w = 0.008;
  const double asrk = 0.42747 * (r * tc) * (r * tc) / pc;
  const double bsrk = 0.08664 * r * tc / pc;
  const double msrk = 0.48 + 1.574 * w - 0.176 * w * w;
  // PR: kappa = 0.37464 + 1.54226 w - 0.26992 w^2; a = 1.0696 a_SRK; b = 0.898 b_SRK.
  const double mpr = 0.37464 + 1.54226 * w - 0.26992 * w * w;
  expectRel(e.asrk(1), asrk);
  expectRel(e.bsrk(1), bsrk);
  expectRel(e.msrk(1), msrk);
  expectRel(e.bpr(1), 0.898 * bsrk);
  expectRel(e.mpr(1), mpr);
  expectRel(e.aprij(1, 1), 1.0696 * asrk);
  // Hand values: asrk ~ 2.3032 L^2 atm/mol^2, bsrk ~ 0.029847 L/mol,
  // msrk ~ 0.49258, PR a ~ 2.4635.
  EXPECT_NEAR(e.asrk(1), 2.3032f, 1e-4f);
  EXPECT_NEAR(e.bsrk(1), 0.029847f, 1e-6f);
  EXPECT_NEAR(e.msrk(1), 0.49258f, 1e-5f);
  EXPECT_NEAR(e.aprij(1, 1), 2.4635f, 1e-4f);
}

TEST(Propld, OneComponentHasNoInteractionAndPrSelfTerm) {
  Loaded f({3});
  f.st->eos.kij(1, 1) = 0.5f;  // stale value from an earlier feed
  ASSERT_EQ(f.load(), 0);
  EXPECT_EQ(f.st->eos.kij(1, 1), 0.0f);
  // sqrt(a*a) rounds back to a exactly in binary floating point.
  EXPECT_EQ(f.st->eos.aprij(1, 1), 1.0696f * f.st->eos.asrk(1));
}

// Names and critical constants of every substance, from the substance table.
struct SubstanceCase {
  int code;
  const char* name;
  double tc, pc, omega;
};

TEST(Propld, EverySubstanceRow) {
  // Substance table: name, Tc (K), Pc (atm), acentric factor.
  const SubstanceCase cases[] = {
      {1, "Methane", 190.6, 45.4, 0.008},     {2, "Ethane", 305.88, 49.446, 0.0986},
      {3, "Propane", 369.8, 41.9, 0.152},     {4, "i-Butane", 409.07, 36.364, 0.1848},
      {5, "n-Butane", 423.92, 36.696, 0.193}, {6, "Hydrogen-Sulfide", 373.2, 88.2, 0.1},
      {7, "Nitrogen", 126.2, 33.5, 0.04},     {8, "Carbon Dioxide", 304.2, 72.8, 0.225},
      {9, "n-Pentane", 460.4, 32.9, 0.2223},  {10, "Isopentane", 460.4, 33.358, 0.227},
      {11, "n-Hexane", 507.4, 29.3, 0.296},   {12, "Heptane", 540.2, 27, 0.351},
      {13, "octane", 568.8, 24.5, 0.394},     {14, "Nonane", 594.6, 22.8, 0.444},
      {15, "Decane", 617.6, 20.8, 0.49},      {16, "Toluene", 591.7, 40.6, 0.257},
  };
  Loaded f({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  ASSERT_EQ(f.load(), 0);
  const State& st = *f.st;
  for (const SubstanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int i = c.code;
    EXPECT_EQ(std::string(st.feed.cname(i).view()), padded(c.name, 28));
    expectRel(st.pure.tc(i), c.tc);
    expectRel(st.pure.pc(i), c.pc);
    expectRel(st.pure.omega(i), c.omega);
    // The same formulas, in double, from the loaded critical constants.
    const double tc = static_cast<double>(st.pure.tc(i)), pc = static_cast<double>(st.pure.pc(i));
    const double w = static_cast<double>(st.pure.omega(i));
    const double asrk = 0.42747 * (0.082057 * tc) * (0.082057 * tc) / pc;
    expectRel(st.eos.asrk(i), asrk);
    expectRel(st.eos.bsrk(i), 0.082057 * 0.08664 * tc / pc);
    expectRel(st.eos.bpr(i), 0.898 * 0.082057 * 0.08664 * tc / pc);
    expectRel(st.eos.msrk(i), 0.48 + 1.574 * w - 0.176 * w * w);
    expectRel(st.eos.mpr(i), 0.37464 + 1.54226 * w - 0.26992 * w * w);
  }
  // PR cross terms: geometric mean of the PR attraction constants.
  for (int i = 1; i <= 16; ++i) {
    for (int j = 1; j <= 16; ++j) {
      const double ai = 1.0696 * static_cast<double>(st.eos.asrk(i));
      const double aj = 1.0696 * static_cast<double>(st.eos.asrk(j));
      expectRel(st.eos.aprij(i, j), std::sqrt(ai * aj));
    }
  }
}

TEST(Propld, QuadruplePointOnlyForCodesOneToEight) {
  // Upper quadruple points of methane, n-butane and carbon dioxide, K.
  Loaded f({1, 5, 8, 9, 16});
  f.st->pure.tmd(4) = 123.0f;  // left from an earlier feed
  f.st->pure.tmd(5) = 456.0f;
  ASSERT_EQ(f.load(), 0);
  EXPECT_EQ(f.st->pure.tmd(1), 350.0f);
  EXPECT_EQ(f.st->pure.tmd(2), 134.74f);
  EXPECT_EQ(f.st->pure.tmd(3), 285.3f);
  EXPECT_EQ(f.st->pure.tmd(4), 123.0f);
  EXPECT_EQ(f.st->pure.tmd(5), 456.0f);
}

// ---------------------------------------------------------------------------
// propld: interaction parameters

TEST(Propld, MethaneNitrogenCarbonDioxideInBothOrders) {
  // Interaction table: methane-nitrogen 0.037, methane-CO2 0.103, nitrogen-CO2 -0.04.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "CO2, nitrogen, methane" : "methane, nitrogen, CO2");
    Loaded f({1, 7, 8});
    if (reversed) f.setFeed({8, 7, 1});
    const int ch4 = reversed ? 3 : 1, co2 = reversed ? 1 : 3, n2 = 2;
    ASSERT_EQ(f.load(), 0);
    const CompMat& k = f.st->eos.kij;
    EXPECT_EQ(k(ch4, n2), 0.037f);
    EXPECT_EQ(k(n2, ch4), 0.037f);
    EXPECT_EQ(k(ch4, co2), 0.103f);
    EXPECT_EQ(k(co2, ch4), 0.103f);
    EXPECT_EQ(k(n2, co2), -0.04f);
    EXPECT_EQ(k(co2, n2), -0.04f);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(k(i, i), 0.0f) << "diagonal " << i;
  }
}

TEST(Propld, UnlistedPairsAreZero) {
  Loaded f({3, 2});
  // A larger earlier feed left non-zero values.
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) f.st->eos.kij(i, j) = 0.25f;
  ASSERT_EQ(f.load(), 0);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(f.st->eos.kij(i, j), 0.0f) << i << "," << j;
}

TEST(Propld, FullTableIsSymmetricWithEveryListedPair) {
  Loaded f({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  ASSERT_EQ(f.load(), 0);
  const CompMat& k = f.st->eos.kij;
  // Interaction table, every listed pair (row code, column code, k).
  struct Pair {
    int a, b;
    float k;
  };
  const Pair listed[] = {
      {1, 6, 0.095f}, {1, 7, 0.037f}, {1, 8, 0.103f}, {2, 6, 0.092f}, {2, 7, 0.02f},   {2, 8, 0.135f},
      {3, 6, 0.079f}, {3, 7, 0.07f},  {3, 8, 0.112f}, {4, 6, 0.053f}, {4, 7, 0.101f},  {4, 8, 0.147f},
      {5, 6, 0.053f}, {5, 7, 0.101f}, {5, 8, 0.147f}, {6, 7, 0.135f}, {6, 8, 0.094f},  {7, 8, -0.04f},
      {9, 6, 0.06f},  {9, 7, 0.136f}, {9, 8, 0.128f}, {11, 6, 0.05f}, {11, 7, 0.145f}, {11, 8, 0.126f},
  };
  Mat<float, kMaxComp, kMaxComp> expected;
  for (const Pair& p : listed) {
    expected(p.a, p.b) = p.k;
    expected(p.b, p.a) = p.k;
  }
  for (int i = 1; i <= 16; ++i)
    for (int j = 1; j <= 16; ++j) EXPECT_EQ(k(i, j), expected(i, j)) << "codes " << i << "," << j;
}

TEST(Propld, RepeatedSubstanceGetsTheSamePairs) {
  // Two methane positions and one nitrogen: both methanes pair with nitrogen (0.037).
  Loaded f({1, 7, 1});
  ASSERT_EQ(f.load(), 0);
  const CompMat& k = f.st->eos.kij;
  EXPECT_EQ(k(1, 2), 0.037f);
  EXPECT_EQ(k(3, 2), 0.037f);
  EXPECT_EQ(k(2, 3), 0.037f);
  EXPECT_EQ(k(1, 3), 0.0f);
}

// ---------------------------------------------------------------------------
// propld: an unknown substance code

TEST(Propld, BadCodeAtPositionThreeOfFive) {
  for (int bad : {17, 0}) {
    SCOPED_TRACE("code " + std::to_string(bad));
    Loaded f({1, 7, bad, 8, 2});
    State& st = *f.st;
    // Values of an earlier feed that a failed load must not overwrite.
    for (int i = 1; i <= 5; ++i) {
      st.eos.asrk(i) = -1.0f;
      st.eos.msrk(i) = -1.0f;
      st.eos.aprij(i, i) = -1.0f;
      st.feed.cname(i).set("old");
    }
    st.guest.nform = 7;
    st.guest.nsh = 3;

    EXPECT_EQ(f.load(), 1);
    EXPECT_EQ(f.screen.str(), " there is an error in the component input\n");
    // Names and critical constants only for the positions before the bad one.
    EXPECT_EQ(std::string(st.feed.cname(1).view()), padded("Methane", 28));
    EXPECT_EQ(std::string(st.feed.cname(2).view()), padded("Nitrogen", 28));
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(std::string(st.feed.cname(i).view()), padded("old", 28));
    EXPECT_EQ(st.eos.kij(1, 2), 0.037f);
    // No equation-of-state constant computed.
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(st.eos.asrk(i), -1.0f);
      EXPECT_EQ(st.eos.msrk(i), -1.0f);
      EXPECT_EQ(st.eos.aprij(i, i), -1.0f);
    }
    // The guest loader stopped before assigning nform; nsh was cleared first.
    EXPECT_EQ(st.guest.nform, 7);
    EXPECT_EQ(st.guest.nsh, 0);
  }
}

TEST(Propld, FailureFlagIsNotClearedBySuccess) {
  // The caller clears the flag; a good load leaves a set flag alone.
  Loaded f({1});
  int ierr = 1;
  propld(*f.st, 1, f.st->feed.zfeed, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(f.screen.str(), "");
}

// ---------------------------------------------------------------------------
// guestld

struct GuestCase {
  const char* name;
  std::vector<int> codes;
  std::vector<int> mlft;
  int nform, nsh;
};

TEST(Guestld, FormerCounts) {
  // Guest classes: methane 1, propane 3, n-pentane and n-hexane 0, isopentane 5.
  const GuestCase cases[] = {
      {"methane, propane, hexane", {1, 3, 11}, {1, 3, 0}, 2, 0},
      {"methane, isopentane, hexane", {1, 10, 11}, {1, 5, 0}, 2, 1},
      {"hexane, methane", {11, 1}, {0, 1}, 1, 0},
      {"n-pentane alone", {9}, {0}, 0, 0},
      {"every substance",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       {1, 2, 3, 4, 4, 1, 1, 1, 0, 5, 0, 0, 0, 0, 0, 0},
       9,
       1},
  };
  for (const GuestCase& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded f(c.codes);
    f.st->guest.nform = 99;
    f.st->guest.nsh = 99;
    int ierr = 0;
    guestld(*f.st, ierr);
    EXPECT_EQ(ierr, 0);
    int i = 0;
    for (int m : c.mlft) EXPECT_EQ(f.st->guest.mlft(++i), m) << "position " << i;
    EXPECT_EQ(f.st->guest.nform, c.nform);
    EXPECT_EQ(f.st->guest.nsh, c.nsh);
    EXPECT_EQ(f.screen.str(), "");
  }
}

TEST(Guestld, KiharaParametersOfFormersOnly) {
  Loaded f({11, 1, 10});
  Guests& g = f.st->guest;
  g.acore(1) = 9.0f;  // n-hexane keeps what was there
  g.sigma(1) = 9.0f;
  g.epsilon(1) = 9.0f;
  int ierr = 0;
  guestld(*f.st, ierr);
  // Guest table: methane a = 0.3834 A, sigma = 3.165 A, eps/k = 154.54 K;
  // isopentane a = 0.9868 A, sigma = 3.295 A, eps/k = 307.09 K.
  EXPECT_EQ(g.acore(2), 0.3834f);
  EXPECT_EQ(g.sigma(2), 3.165f);
  EXPECT_EQ(g.epsilon(2), 154.54f);
  EXPECT_EQ(g.acore(3), 0.9868f);
  EXPECT_EQ(g.sigma(3), 3.295f);
  EXPECT_EQ(g.epsilon(3), 307.09f);
  EXPECT_EQ(g.acore(1), 9.0f);
  EXPECT_EQ(g.sigma(1), 9.0f);
  EXPECT_EQ(g.epsilon(1), 9.0f);
}

// ---------------------------------------------------------------------------
// henrld

TEST(Henrld, MethaneHwbIsTheSinglePrecisionProduct) {
  Loaded f({1});
  henrld(*f.st);
  // 180.167 * 100 formed in single precision at run time.
  volatile float a = 180.167f, b = 100.0f;
  const float product = a * b;
  EXPECT_EQ(f.st->sol.hwb(1), product);
  EXPECT_NEAR(f.st->sol.hwb(1), 18016.7f, 0.01f);
}

TEST(Henrld, DefaultRowForIsopentaneHexaneAndUnknownCodes) {
  // Codes 10..16 (and any code outside 1..9): hwa = hma = -50, all else 0.
  Loaded f({10, 11, 16, 0, 17});
  Solubility& s = f.st->sol;
  for (int i = 1; i <= 5; ++i) {
    for (CompVec* v : {&s.hwb, &s.hwc, &s.hwd, &s.hpcor, &s.hmb, &s.hmc, &s.hmd, &s.hme, &s.hmf, &s.hmg})
      (*v)(i) = 1.0f;
  }
  henrld(*f.st);
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    EXPECT_EQ(s.hwa(i), -50.0f);
    EXPECT_EQ(s.hma(i), -50.0f);
    for (const CompVec* v :
         {&s.hwb, &s.hwc, &s.hwd, &s.hpcor, &s.hmb, &s.hmc, &s.hmd, &s.hme, &s.hmf, &s.hmg})
      EXPECT_EQ((*v)(i), 0.0f);
  }
}

TEST(Henrld, CarbonDioxideRow) {
  // Solubility table, carbon dioxide.
  Loaded f({2, 8});
  henrld(*f.st);
  const Solubility& s = f.st->sol;
  EXPECT_EQ(s.hwa(2), -317.658f);
  EXPECT_EQ(s.hwb(2), 17371.2f);
  EXPECT_EQ(s.hwc(2), 43.0607f);
  EXPECT_EQ(s.hwd(2), -0.00219107f);
  EXPECT_EQ(s.hpcor(2), 0.17f);
  EXPECT_EQ(s.hma(2), 171.13766f);
  EXPECT_EQ(s.hmb(2), 0.0f);
  EXPECT_EQ(s.hmc(2), -37.534428f);
  EXPECT_EQ(s.hmd(2), 0.069346294f);
  EXPECT_EQ(s.hme(2), 9.729f);
  EXPECT_EQ(s.hmf(2), -3.009f);
  EXPECT_EQ(s.hmg(2), -1.236f);
}

TEST(Henrld, MethanolCorrelationRepeatsWaterOneWhereNoMethanolData) {
  // i-butane, n-butane, nitrogen, n-pentane: the methanol correlation is the
  // pure-water one without methanol terms.
  Loaded f({4, 5, 7, 9});
  henrld(*f.st);
  const Solubility& s = f.st->sol;
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    EXPECT_EQ(s.hma(i), s.hwa(i));
    EXPECT_EQ(s.hmb(i), s.hwb(i));
    EXPECT_EQ(s.hmc(i), s.hwc(i));
    EXPECT_EQ(s.hmd(i), s.hwd(i));
    EXPECT_EQ(s.hme(i), 0.0f);
    EXPECT_EQ(s.hmf(i), 0.0f);
    EXPECT_EQ(s.hmg(i), 0.0f);
  }
}

TEST(Henrld, PropldRunsItForTheFeed) {
  Loaded f({3});
  ASSERT_EQ(f.load(), 0);
  // Solubility table, propane: hwb = 31638.4, hpcor = 0.34.
  EXPECT_EQ(f.st->sol.hwb(1), 31638.4f);
  EXPECT_EQ(f.st->sol.hpcor(1), 0.34f);
}

// ---------------------------------------------------------------------------
// saltld

struct SaltCase {
  int id;
  const char* sname;
  float smw, szz, snu, sbeta0, sbeta1, scphi, stf0, stf1, stf2, stf3;
};

// Salt and freezing-point tables.
constexpr SaltCase kSaltRows[] = {
    {1, "NaCl  ", 58.4428f, 1, 2, 0.0765f, 0.2664f, 0.001905f, 273.15f, -0.592f, -0.0008f, -0.0005f},
    {2, "Na2SO4", 142.0412f, 2, 3, 0.019575f, 1.113f, 0.00176f, 273.14f, -0.3246f, 0.0119f, -0.0002f},
    {3, "NaF   ", 41.988197f, 1, 2, 0.0215f, 0.2107f, 0, 273.14f, -0.3246f, 0.0119f, -0.0002f},
    {4, "KBr   ", 119.018005f, 1, 2, 0.0569f, 0.2212f, -0.00018f, 273.14f, -0.2582f, -0.0014f, -7e-05f},
    {5, "KCl   ", 74.555f, 1, 2, 0.04835f, 0.2122f, -0.00126f, 273.15f, -0.4578f, -0.0003f, -0.0002f},
    {6, "CaCl2 ", 92.45134f, 2, 3, 0.3159f, 1.614f, -0.0003394f, 273.12f, -0.3866f, -0.0126f, -0.0007f},
    {7, "MgCl2 ", 95.218f, 2, 3, 0.35235f, 1.6815f, 0.00184f, 273.11f, -0.4468f, -0.0228f, -0.0011f},
    {8, "SrCl2 ", 158.526f, 2, 3, 0.28575f, 1.66725f, -0.00046f, 273.1f, -0.2773f, -0.0055f, -0.0004f},
};

void expectSaltRow(const SaltData& s, int k, const SaltCase& r) {
  SCOPED_TRACE("position " + std::to_string(k) + " holds " + r.sname);
  EXPECT_EQ(std::string(s.sname(k).view()), r.sname);
  EXPECT_EQ(s.smw(k), r.smw);
  EXPECT_EQ(s.szz(k), r.szz);
  EXPECT_EQ(s.snu(k), r.snu);
  EXPECT_EQ(s.sbeta0(k), r.sbeta0);
  EXPECT_EQ(s.sbeta1(k), r.sbeta1);
  EXPECT_EQ(s.scphi(k), r.scphi);
  EXPECT_EQ(s.stf0(k), r.stf0);
  EXPECT_EQ(s.stf1(k), r.stf1);
  EXPECT_EQ(s.stf2(k), r.stf2);
  EXPECT_EQ(s.stf3(k), r.stf3);
}

void expectClearedNumbers(const SaltData& s, int k) {
  SCOPED_TRACE("position " + std::to_string(k) + " cleared");
  for (const SaltVec* v :
       {&s.smw, &s.szz, &s.snu, &s.sbeta0, &s.sbeta1, &s.scphi, &s.stf0, &s.stf1, &s.stf2, &s.stf3})
    EXPECT_EQ((*v)(k), 0.0f);
}

struct BrineFixture {
  std::unique_ptr<State> st = std::make_unique<State>();
  void load(std::initializer_list<int> ids) {
    st->inh.nsalt = static_cast<int>(ids.size());
    int k = 0;
    for (int id : ids) st->inh.isalt(++k) = id;
    saltld(*st);
  }
};

TEST(Saltld, EverySaltAlone) {
  for (const SaltCase& r : kSaltRows) {
    BrineFixture b;
    b.load({r.id});
    expectSaltRow(b.st->salt, 1, r);
    for (int k = 2; k <= kMaxSalt; ++k) expectClearedNumbers(b.st->salt, k);
  }
}

TEST(Saltld, AllEightSaltsInOneBrine) {
  BrineFixture b;
  b.load({8, 7, 6, 5, 4, 3, 2, 1});
  for (int k = 1; k <= 8; ++k) expectSaltRow(b.st->salt, k, kSaltRows[8 - k]);
}

TEST(Saltld, SingleSaltAfterThreeSaltBrineKeepsOldNames) {
  BrineFixture b;
  b.load({6, 2, 5});
  b.load({1});
  const SaltData& s = b.st->salt;
  expectSaltRow(s, 1, kSaltRows[0]);
  for (int k = 2; k <= kMaxSalt; ++k) expectClearedNumbers(s, k);
  EXPECT_EQ(std::string(s.sname(2).view()), "Na2SO4");
  EXPECT_EQ(std::string(s.sname(3).view()), "KCl   ");
}

TEST(Saltld, SameSaltInTwoPositions) {
  BrineFixture b;
  b.load({7, 7});
  expectSaltRow(b.st->salt, 1, kSaltRows[6]);
  expectSaltRow(b.st->salt, 2, kSaltRows[6]);
}

TEST(Saltld, IdOutsideTheTableLeavesItsPositionCleared) {
  for (int bad : {0, 9, -1, 1000000}) {
    SCOPED_TRACE("id " + std::to_string(bad));
    BrineFixture b;
    b.load({4, 5});
    b.load({4, bad, 5});
    const SaltData& s = b.st->salt;
    expectSaltRow(s, 1, kSaltRows[3]);
    expectClearedNumbers(s, 2);
    expectSaltRow(s, 3, kSaltRows[4]);
  }
}

TEST(Saltld, CountBeyondEightFillsOnlyEightPositions) {
  BrineFixture b;
  for (int k = 1; k <= 8; ++k) b.st->inh.isalt(k) = 2;
  b.st->inh.nsalt = 12;
  saltld(*b.st);
  for (int k = 1; k <= 8; ++k) expectSaltRow(b.st->salt, k, kSaltRows[1]);
}

}  // namespace
}  // namespace meldon
