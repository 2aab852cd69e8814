// Cubic equations of state: the cubic solver's roots and root choice, and
// SRK / PR compressibility factors against double-precision closed forms.
#include "fluid/eos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "data/loaders.h"
#include "reference.h"

namespace meldon {
namespace {

using test::kRelZ;

// Exponent of the signed cube root, the single-precision value of 4/3.
constexpr double kE43 = 1.3333333730697632;

double residual(float c2, float c1, float c0, float z) {
  const double zd = z;
  return ((zd + c2) * zd + c1) * zd + c0;
}
// Bound on the residual of a single-precision root: the size of the terms
// of the cubic at z plus that of its coefficients (for roots near zero).
double bound(float c2, float c1, float c0, float z) {
  const double zd = std::fabs(static_cast<double>(z));
  const double terms = zd * zd * zd + std::fabs(c2) * zd * zd + std::fabs(c1) * zd + std::fabs(c0);
  return 1e-6 * (terms + 1.0 + std::fabs(c2) + std::fabs(c1) + std::fabs(c0));
}

struct CubicCase {
  const char* name;
  float c2, c1, c0;
  int nroot;
  double roots[3];  // expected, in the order the solver returns them
  int ivap, iliq;
  double zvap, zliq;  // chosen roots, after the absolute value
  int status;
};

TEST(Cubic, RootsIndicesAndChoice) {
  const CubicCase cases[] = {
      // (Z - 2)(Z^2 + 1): D > 0, one real root for both choices.
      {"one real root", -2.0f, 1.0f, -2.0f, 1, {2.0, 0, 0}, 1, 1, 2.0, 2.0, 0},
      // (Z + 2)(Z^2 + 1): the only root is negative; returned as 2 with status 1.
      {"one negative root", 2.0f, 1.0f, 2.0f, 1, {-2.0, 0, 0}, 1, 1, 2.0, 2.0, 1},
      // (Z - 0.1)(Z - 0.3)(Z - 0.9): q < 0, theta in (0, pi/2), root 1 the largest.
      {"three positive roots", -1.3f, 0.39f, -0.027f, 3, {0.9, 0.1, 0.3}, 1, 2, 0.9, 0.1, 0},
      // (Z - 1)(Z + 0.5)(Z + 0.2): roots 2 and 3 negative, the liquid choice is root 1.
      {"roots 2 and 3 negative", -0.3f, -0.6f, -0.1f, 3, {1.0, -0.5, -0.2}, 1, 1, 1.0, 1.0, 0},
      // (Z + 1)(Z + 2)(Z + 3): q = 0 exactly; the vapour root -1 is negative.
      {"all roots negative", 6.0f, 11.0f, 6.0f, 3, {-1.0, -3.0, -2.0}, 1, 1, 1.0, 1.0, 1},
      // Z^3 - Z: q = 0, theta = pi/2, roots 1, -1, 0 in that order.
      {"q zero", 0.0f, -1.0f, 0.0f, 3, {1.0, -1.0, 0.0}, 1, 3, 1.0, 0.0, 0},
      // Z^3 - Z + 5e-9: 0 < q < 1e-8, theta = 3 pi/2, the same roots in the order 0, -1, 1.
      {"q just below 1e-8", 0.0f, -1.0f, 5e-9f, 3, {0.0, -1.0, 1.0}, 3, 1, 1.0, 0.0, 0},
      // (Z + 0.1)(Z + 0.6)(Z - 0.4) with 0 < q < 1e-8: root 1 is -0.1 and is the
      // liquid choice, returned as 0.1; the vapour root 0.4 is positive so status 0.
      {"negative liquid root", 0.3f, -0.22f, -0.024f, 3, {-0.1, -0.6, 0.4}, 3, 1, 0.4, 0.1, 0},
  };
  for (const CubicCase& c : cases) {
    SCOPED_TRACE(c.name);
    double nrepl = 0.0;
    const CubicResult v = cubic(nrepl, c.c2, c.c1, c.c0, kVapourRoot);
    const CubicResult l = cubic(nrepl, c.c2, c.c1, c.c0, kLiquidRoot);
    ASSERT_EQ(v.nroot, c.nroot);
    for (int k = 0; k < c.nroot; ++k) {
      // Each root satisfies its cubic and is the constructed root.
      EXPECT_LE(std::fabs(residual(c.c2, c.c1, c.c0, v.root[k])), bound(c.c2, c.c1, c.c0, v.root[k]))
          << "root " << k + 1;
      EXPECT_NEAR(v.root[k], c.roots[k], 1e-6) << "root " << k + 1;
    }
    EXPECT_EQ(v.ivap, c.ivap);
    EXPECT_EQ(v.iliq, c.iliq);
    EXPECT_NEAR(v.Z, c.zvap, 1e-6);
    EXPECT_NEAR(l.Z, c.zliq, 1e-6);
    EXPECT_GE(v.Z, 0.0f);
    EXPECT_GE(l.Z, 0.0f);
    EXPECT_EQ(v.status, c.status);
    EXPECT_EQ(l.status, c.status);
    EXPECT_EQ(nrepl, 0.0);
  }
}

TEST(Cubic, SmallPositiveQTakesTheUpperAngle) {
  // Precondition of the rows with 0 < q < 1e-8: q formed in double from the
  // single-precision coefficients lies in that interval.
  const float coef[][3] = {{0.0f, -1.0f, 5e-9f}, {0.3f, -0.22f, -0.024f}};
  for (const auto& c : coef) {
    const double c2 = c[0], c1 = c[1], c0 = c[2];
    const double q = (2.0 * (c2 * c2 * c2) - 9.0 * c1 * c2 + 27.0 * c0) / 27.0;
    EXPECT_GT(q, 0.0);
    EXPECT_LT(q, 1e-8);
  }
}

TEST(Cubic, ZeroCardanoTermsAreReplaced) {
  // Z^3 + 8 = 0: p = 0, q = 8, u = -q/2 + sqrt(q^2/4) = 0 is replaced by 1e-10,
  // so the root is 1e-10^(1/3) - 8^(1/3) with the single-precision exponent,
  // evaluated here in double.
  const double withU = std::pow(1e-10, kE43) / 1e-10 - std::pow(8.0, kE43) / 8.0;
  // Z^3 - 8 = 0: v = q/2 + sqrt(q^2/4) = 0 is replaced in the same way.
  const double withV = std::pow(8.0, kE43) / 8.0 - std::pow(1e-10, kE43) / 1e-10;
  double nrepl = 0.0;
  const CubicResult u = cubic(nrepl, 0.0f, 0.0f, 8.0f, kVapourRoot);
  const CubicResult v = cubic(nrepl, 0.0f, 0.0f, -8.0f, kLiquidRoot);
  ASSERT_EQ(u.nroot, 1);
  ASSERT_EQ(v.nroot, 1);
  EXPECT_NEAR(u.root[0], withU, 1e-6);
  EXPECT_NEAR(v.root[0], withV, 1e-6);
  // The replacement moves the root off -2 and 2 by about 4.6e-4.
  EXPECT_GT(std::fabs(withU + 2.0), 4e-4);
  EXPECT_EQ(u.status, 1);
  EXPECT_NEAR(u.Z, -withU, 1e-6);
  EXPECT_EQ(v.status, 0);
  EXPECT_NEAR(v.Z, withV, 1e-6);
}

TEST(Cubic, RootsAboveTwentyAreReplacedInSequence) {
  // (Z - 30)(Z - 0.5)(Z - 0.1): the liquid root 0.1 is returned as it is; the
  // vapour root 30 is replaced by (c+1)/(c+500) with c counting the run's
  // replacements: 1/500, 2/501, 3/502.
  State st;
  const float c2 = -30.6f, c1 = 18.05f, c0 = -1.5f;
  const CubicResult liq = cubic(st.fluid.nrepl, c2, c1, c0, kLiquidRoot);
  EXPECT_NEAR(liq.Z, 0.1, 1e-5);
  EXPECT_EQ(st.fluid.nrepl, 0.0);
  const float expected[] = {static_cast<float>(1.0 / 500.0), static_cast<float>(2.0 / 501.0),
                            static_cast<float>(3.0 / 502.0)};
  for (int call = 0; call < 3; ++call) {
    const CubicResult v = cubic(st.fluid.nrepl, c2, c1, c0, kVapourRoot);
    EXPECT_EQ(v.Z, expected[call]) << "replacement " << call + 1;
    EXPECT_EQ(v.status, 0);
    EXPECT_NEAR(v.root[v.ivap - 1], 30.0, 1e-4);
  }
  EXPECT_EQ(st.fluid.nrepl, 3.0);
  // (Z - 25)(Z^2 + 1): a single real root above 20 continues the same count.
  const CubicResult one = cubic(st.fluid.nrepl, -25.0f, 1.0f, -25.0f, kLiquidRoot);
  EXPECT_EQ(one.Z, static_cast<float>(4.0 / 503.0));
  EXPECT_EQ(st.fluid.nrepl, 4.0);
}

// --- Equations of state ---------------------------------------------------

using test::compVec;
using test::EosCase;
using test::eosCases;
using test::expectRel;
using test::loadCodes;
using test::toVec;

TEST(Srk, MatchesDoublePrecisionClosedForm) {
  for (const EosCase& c : eosCases()) {
    for (const bool liquid : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (liquid ? " liquid" : " vapour"));
      State st;
      std::ostringstream out;
      loadCodes(st, out, c.codes);
      const int n = static_cast<int>(c.codes.size());
      EosResult r;
      srkeos(st, n, static_cast<float>(c.t), static_cast<float>(c.p), toVec(c.x),
             liquid ? kLiquidRoot : kVapourRoot, r);
      const test::EosRef ref = test::srkRef(c.codes, c.x, c.t, c.p, liquid);
      EXPECT_EQ(r.status, 0);
      expectRel(r.a, ref.a, 1e-5, "a");
      expectRel(r.b, ref.b, 1e-5, "b");
      expectRel(r.A, ref.A, 1e-5, "A");
      expectRel(r.B, ref.B, 1e-5, "B");
      expectRel(r.Z, ref.Z, kRelZ, "Z");
      expectRel(r.V, ref.V, kRelZ, "V");
      EXPECT_TRUE(out.str().empty());
    }
  }
}

TEST(Srk, ThreeRootRegionGivesDistinctChoices) {
  // Methane at 150 K and 10 atm lies between its spinodals: the double
  // reference has three positive roots, and the two choices differ.
  const std::vector<double> roots = [] {
    const test::EosRef r = test::srkRef({1}, {1.0}, 150.0, 10.0, false);
    return test::realRoots(-1.0, r.A - r.B - r.B * r.B, -r.A * r.B);
  }();
  ASSERT_EQ(roots.size(), 3u);
  State st;
  std::ostringstream out;
  loadCodes(st, out, {1});
  EosResult v, l;
  srkeos(st, 1, 150.0f, 10.0f, compVec({1.0f}), kVapourRoot, v);
  srkeos(st, 1, 150.0f, 10.0f, compVec({1.0f}), kLiquidRoot, l);
  expectRel(v.Z, roots[2], kRelZ, "vapour Z");
  expectRel(l.Z, roots[0], kRelZ, "liquid Z");
}

TEST(Srk, CrossTermsCarryTheInteractionParameter) {
  // a_12 = (1 - 0.103) sqrt(a_1 a_2) for methane-carbon dioxide at 260 K.
  State st;
  std::ostringstream out;
  loadCodes(st, out, {1, 8});
  EosResult r;
  srkeos(st, 2, 260.0f, 40.0f, compVec({0.8f, 0.2f}), kVapourRoot, r);
  const test::EosRef a1 = test::srkRef({1}, {1.0}, 260.0, 40.0, false);
  const test::EosRef a2 = test::srkRef({8}, {1.0}, 260.0, 40.0, false);
  const double a12 = (1.0 - 0.103) * std::sqrt(a1.a * a2.a);
  expectRel(st.fluid.aij(1, 2), a12, 1e-5, "a12");
  expectRel(st.fluid.aij(2, 1), a12, 1e-5, "a21");
  expectRel(st.fluid.aij(1, 1), a1.a, 1e-5, "a11");
  expectRel(st.fluid.aij(2, 2), a2.a, 1e-5, "a22");
}

TEST(Pr, MatchesDoublePrecisionClosedForm) {
  const EosCase cases[] = {
      {"methane 200 K 30 atm", {1}, {1.0}, 200.0, 30.0},
      {"methane 150 K 10 atm", {1}, {1.0}, 150.0, 10.0},
      {"methane-propane 250 K 20 atm", {1, 3}, {0.7, 0.3}, 250.0, 20.0},
      {"methane-propane 300 K 60 atm", {1, 3}, {0.7, 0.3}, 300.0, 60.0},
  };
  for (const EosCase& c : cases) {
    for (const bool liquid : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (liquid ? " liquid" : " vapour"));
      State st;
      std::ostringstream out;
      loadCodes(st, out, c.codes);
      EosResult r;
      preos(st, static_cast<int>(c.codes.size()), static_cast<float>(c.t), static_cast<float>(c.p),
            toVec(c.x), liquid ? kLiquidRoot : kVapourRoot, r);
      const test::EosRef ref = test::prRef(c.codes, c.x, c.t, c.p, liquid);
      EXPECT_EQ(r.status, 0);
      expectRel(r.a, ref.a, 1e-5, "a");
      expectRel(r.b, ref.b, 1e-5, "b");
      expectRel(r.Z, ref.Z, kRelZ, "Z");
      expectRel(r.V, ref.V, kRelZ, "V");
    }
  }
}

TEST(Eos, KeptTermsFollowTemperatureFeedAndEquation) {
  // One state evaluated again and again: the cross terms kept from the last
  // call must be those of the current temperature, feed, number of
  // components and equation, each step checked against the double-precision
  // closed form of that step alone.
  struct Step {
    const char* name;
    std::vector<int> codes;  // loaded with propld when they change
    std::vector<double> x;
    double t, p;
    int ieos;
  };
  const Step steps[] = {
      {"methane-CO2 260 K", {1, 8}, {0.8, 0.2}, 260.0, 40.0, 1},
      {"same feed 200 K", {1, 8}, {0.8, 0.2}, 200.0, 40.0, 1},
      {"back to 260 K", {1, 8}, {0.8, 0.2}, 260.0, 20.0, 1},
      {"Peng-Robinson at 260 K", {1, 8}, {0.8, 0.2}, 260.0, 20.0, 2},
      {"SRK again at 260 K", {1, 8}, {0.8, 0.2}, 260.0, 20.0, 1},
      {"first component alone at 260 K", {1}, {1.0}, 260.0, 20.0, 1},
      {"methane-propane 260 K (new feed, same size)", {1, 3}, {0.8, 0.2}, 260.0, 20.0, 1},
      {"methane-propane-CO2 260 K", {1, 3, 8}, {0.8, 0.15, 0.05}, 260.0, 20.0, 1},
  };
  State st;
  std::ostringstream out;
  std::vector<int> loaded;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const int n = static_cast<int>(s.codes.size());
    // A shorter list of the same leading codes is the loaded feed used in
    // part; any other list is loaded as a new feed.
    const bool prefix =
        s.codes.size() <= loaded.size() && std::equal(s.codes.begin(), s.codes.end(), loaded.begin());
    if (!prefix) {
      loadCodes(st, out, s.codes);
      loaded = s.codes;
    }
    EosResult r;
    if (s.ieos == 1) {
      srkeos(st, n, static_cast<float>(s.t), static_cast<float>(s.p), toVec(s.x), kVapourRoot, r);
    } else {
      preos(st, n, static_cast<float>(s.t), static_cast<float>(s.p), toVec(s.x), kVapourRoot, r);
    }
    const test::EosRef ref = s.ieos == 1 ? test::srkRef(s.codes, s.x, s.t, s.p, false)
                                         : test::prRef(s.codes, s.x, s.t, s.p, false);
    ASSERT_EQ(r.status, 0);
    expectRel(r.a, ref.a, 1e-5, "a");
    expectRel(r.Z, ref.Z, kRelZ, "Z");
  }
}

TEST(Eos, ConstantsChangedByHandAreUsedAfterClrtrm) {
  // Changing a loaded constant between two evaluations at the same
  // temperature takes effect once the kept terms are dropped: the result is
  // then that of a state that evaluates the changed constants first.
  const CompVec x = compVec({0.8f, 0.2f});
  State st;
  std::ostringstream out;
  loadCodes(st, out, {1, 8});
  EosResult before;
  srkeos(st, 2, 260.0f, 40.0f, x, kVapourRoot, before);
  st.eos.kij(1, 2) = 0.3f;
  st.eos.kij(2, 1) = 0.3f;
  clrtrm(st);
  EosResult after;
  srkeos(st, 2, 260.0f, 40.0f, x, kVapourRoot, after);

  State fresh;
  std::ostringstream out2;
  loadCodes(fresh, out2, {1, 8});
  fresh.eos.kij(1, 2) = 0.3f;
  fresh.eos.kij(2, 1) = 0.3f;
  EosResult first;
  srkeos(fresh, 2, 260.0f, 40.0f, x, kVapourRoot, first);
  EXPECT_NE(after.a, before.a);
  EXPECT_EQ(after.a, first.a);
  EXPECT_EQ(after.Z, first.Z);
  EXPECT_EQ(st.fluid.aij(1, 2), fresh.fluid.aij(1, 2));
}

TEST(Eos, ZeroPressureFailsWithVolumeUnwritten) {
  // P = 0: A = B = 0 and the cubic is Z^3 - Z^2 = 0 for either equation; no V.
  for (const int ieos : {1, 2}) {
    SCOPED_TRACE(ieos == 1 ? "SRK" : "PR");
    State st;
    std::ostringstream out;
    loadCodes(st, out, {1, 3});
    EosResult r;
    r.V = -7.0f;
    if (ieos == 1) {
      srkeos(st, 2, 250.0f, 0.0f, compVec({0.5f, 0.5f}), kVapourRoot, r);
    } else {
      preos(st, 2, 250.0f, 0.0f, compVec({0.5f, 0.5f}), kVapourRoot, r);
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.A, 0.0f);
    EXPECT_EQ(r.B, 0.0f);
    EXPECT_EQ(r.V, -7.0f);
  }
}

TEST(Eos, AllMoleFractionsZeroSucceed) {
  // a = b = 0, A = B = 0: Z^3 - Z^2 = 0 gives the vapour root 1 and V = RT/P.
  for (const int ieos : {1, 2}) {
    SCOPED_TRACE(ieos == 1 ? "SRK" : "PR");
    State st;
    std::ostringstream out;
    loadCodes(st, out, {1, 3});
    EosResult r;
    const CompVec zero;
    if (ieos == 1) {
      srkeos(st, 2, 250.0f, 20.0f, zero, kVapourRoot, r);
    } else {
      preos(st, 2, 250.0f, 20.0f, zero, kVapourRoot, r);
    }
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.a, 0.0f);
    EXPECT_EQ(r.b, 0.0f);
    EXPECT_NEAR(r.Z, 1.0, 1e-6);
    // V = R T Z / P with Z = 1.
    expectRel(r.V, 0.082057 * 250.0 / 20.0, 1e-6, "V");
  }
}

TEST(Srk, RootAboveTwentyIsReplacedAndGivesTheVolume) {
  // A contrived one-component fluid with a negative attraction term (k11 = 2,
  // so a = -a_1) and a tiny co-volume: Z^3 - Z^2 + A Z ~ 0 with A ~ -3400 has
  // its largest root near 59, which is replaced by 1/500; V = RT 0.002/P.
  State st;
  std::ostringstream out;
  loadCodes(st, out, {1});
  st.eos.asrk(1) = 1.0e5f;
  st.eos.bsrk(1) = 1.0e-6f;
  st.eos.kij(1, 1) = 2.0f;
  EosResult r;
  srkeos(st, 1, 200.0f, 10.0f, compVec({1.0f}), kVapourRoot, r);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Z, 0.002f);
  expectRel(r.V, 0.082057 * 200.0 * 0.002 / 10.0, 1e-6, "V");
  EXPECT_EQ(st.fluid.nrepl, 1.0);
}

TEST(Mixab, SumsWithoutRenormalisingAndPicksTheCovolume) {
  // a = sum_ij x_i x_j a_ij with x = (1, 1): a_11 + 2 a_12 + a_22 = 1 + 6 + 5.
  State st;
  st.fluid.aij(1, 1) = 1.0f;
  st.fluid.aij(1, 2) = 3.0f;
  st.fluid.aij(2, 1) = 3.0f;
  st.fluid.aij(2, 2) = 5.0f;
  st.eos.bsrk(1) = 0.25f;
  st.eos.bsrk(2) = 0.5f;
  st.eos.bpr(1) = 2.0f;
  st.eos.bpr(2) = 4.0f;
  const CompVec x = compVec({1.0f, 1.0f});
  float a = -1.0f, b = -1.0f;
  mixab(st, x, 2, 1, a, b);
  EXPECT_EQ(a, 12.0f);
  EXPECT_EQ(b, 0.75f);
  mixab(st, x, 2, 2, a, b);
  EXPECT_EQ(a, 12.0f);
  EXPECT_EQ(b, 6.0f);
  // Only positions 1..n take part.
  mixab(st, x, 1, 2, a, b);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
}

}  // namespace
}  // namespace meldon
