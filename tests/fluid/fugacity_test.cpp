// Fugacity coefficients of SRK and PR against their closed forms in double
// precision, and the three failure messages of the fugacity routine.
#include "fluid/fugacity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fluid/eos.h"
#include "reference.h"

namespace meldon {
namespace {

using test::compVec;
using test::EosCase;
using test::eosCases;
using test::expectRel;
using test::kRelPhi;
using test::kRelZ;
using test::loadCodes;
using test::toVec;

TEST(Fugcty, SrkMatchesDoublePrecisionClosedForm) {
  for (const EosCase& c : eosCases()) {
    for (const bool liquid : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (liquid ? " liquid" : " vapour"));
      State st;
      std::ostringstream out;
      loadCodes(st, out, c.codes);
      const int n = static_cast<int>(c.codes.size());
      const CompVec x = toVec(c.x);
      CompVec f, phi;
      float v = 0.0f;
      fugcty(st, x, n, static_cast<float>(c.t), static_cast<float>(c.p), liquid ? kLiquidRoot : kVapourRoot,
             1, f, phi, v);
      const test::EosRef ref = test::srkRef(c.codes, c.x, c.t, c.p, liquid);
      expectRel(v, ref.V, kRelZ, "V");
      for (int i = 1; i <= n; ++i) {
        const double phiRef = std::exp(ref.lnphi[static_cast<std::size_t>(i - 1)]);
        expectRel(phi(i), phiRef, kRelPhi, "phi " + std::to_string(i));
        // f_i = phi_i x_i P
        expectRel(f(i), phiRef * c.x[static_cast<std::size_t>(i - 1)] * c.p, kRelPhi,
                  "f " + std::to_string(i));
      }
      EXPECT_TRUE(out.str().empty());
    }
  }
}

TEST(Fugcty, PrMatchesDoublePrecisionClosedForm) {
  const EosCase cases[] = {
      {"methane 200 K 30 atm", {1}, {1.0}, 200.0, 30.0},
      {"methane 150 K 10 atm", {1}, {1.0}, 150.0, 10.0},
      {"methane-propane 250 K 20 atm", {1, 3}, {0.7, 0.3}, 250.0, 20.0},
      {"methane-propane 230 K 5 atm", {1, 3}, {0.2, 0.8}, 230.0, 5.0},
  };
  for (const EosCase& c : cases) {
    for (const bool liquid : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (liquid ? " liquid" : " vapour"));
      State st;
      std::ostringstream out;
      loadCodes(st, out, c.codes);
      const int n = static_cast<int>(c.codes.size());
      CompVec f, phi;
      float v = 0.0f;
      fugcty(st, toVec(c.x), n, static_cast<float>(c.t), static_cast<float>(c.p),
             liquid ? kLiquidRoot : kVapourRoot, 2, f, phi, v);
      const test::EosRef ref = test::prRef(c.codes, c.x, c.t, c.p, liquid);
      for (int i = 1; i <= n; ++i) {
        expectRel(phi(i), std::exp(ref.lnphi[static_cast<std::size_t>(i - 1)]), kRelPhi,
                  "phi " + std::to_string(i));
      }
      EXPECT_EQ(st.scr.pendingWaits, 0);
      EXPECT_TRUE(out.str().empty());
    }
  }
}

TEST(Fugcty, AbsentComponentHasFiniteCoefficientAndNoFugacity) {
  // Propane at infinite dilution in methane vapour, 250 K, 20 atm.
  State st;
  std::ostringstream out;
  loadCodes(st, out, {1, 3});
  CompVec f, phi;
  float v = 0.0f;
  fugcty(st, compVec({1.0f, 0.0f}), 2, 250.0f, 20.0f, kVapourRoot, 1, f, phi, v);
  const test::EosRef ref = test::srkRef({1, 3}, {1.0, 0.0}, 250.0, 20.0, false);
  ASSERT_TRUE(std::isfinite(phi(2)));
  expectRel(phi(2), std::exp(ref.lnphi[1]), kRelPhi, "phi propane");
  EXPECT_EQ(f(2), 0.0f);
  EXPECT_GT(f(1), 0.0f);
}

// Sentinels that a failed call must leave in place.
struct Before {
  CompVec f = compVec({11.0f, 12.0f});
  CompVec phi = compVec({21.0f, 22.0f});
  float v = 31.0f;
};

void expectUnchanged(const Before& b, const CompVec& f, const CompVec& phi) {
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(f(i), b.f(i)) << "f " << i;
    EXPECT_EQ(phi(i), b.phi(i)) << "phi " << i;
  }
}

TEST(Fugcty, ZeroPressureWritesTheConvergenceMessage) {
  for (const int ieos : {1, 2}) {
    SCOPED_TRACE(ieos == 1 ? "SRK" : "PR");
    State st;
    std::ostringstream out;
    loadCodes(st, out, {1, 3});
    const Before b;
    CompVec f = b.f, phi = b.phi;
    float v = b.v;
    fugcty(st, compVec({0.5f, 0.5f}), 2, 250.0f, 0.0f, kVapourRoot, ieos, f, phi, v);
    EXPECT_EQ(out.str(), "     *ERROR Pressure did not Converge within limits(VdW405\n");
    expectUnchanged(b, f, phi);
    EXPECT_EQ(v, b.v);
    EXPECT_EQ(st.scr.pendingWaits, 0);
  }
}

// A one-component fluid whose cubic has a single negative root: with alpha = 1
// (m = 0) the constants give A = 1 and B = -0.1 at T and P, so the product of
// the roots, AB (SRK) or -(AB - B^2 - B^3) (PR), is negative.
void negativeRootFluid(State& st, std::ostringstream& out, float t, float p) {
  loadCodes(st, out, {1});
  const float rt = 0.082057f * t;
  st.eos.msrk(1) = 0.0f;
  st.eos.mpr(1) = 0.0f;
  st.eos.asrk(1) = 1.0f * rt * rt / p;
  st.eos.aprij(1, 1) = st.eos.asrk(1);
  st.eos.bsrk(1) = -0.1f * rt / p;
  st.eos.bpr(1) = st.eos.bsrk(1);
}

TEST(Fugcty, NegativeVolumeWritesTwoLinesAndPrWaits) {
  for (const int ieos : {1, 2}) {
    SCOPED_TRACE(ieos == 1 ? "SRK" : "PR");
    State st;
    std::ostringstream out;
    negativeRootFluid(st, out, 200.0f, 10.0f);
    const Before b;
    CompVec f = b.f, phi = b.phi;
    float v = b.v;
    fugcty(st, compVec({1.0f}), 1, 200.0f, 10.0f, kVapourRoot, ieos, f, phi, v);
    EXPECT_EQ(out.str(),
              "     ERROR* Negative volume for equation of state(VdW406)\n"
              "     t=  200.000p=   10.0000\n");
    expectUnchanged(b, f, phi);
    EXPECT_EQ(v, b.v);
    // Only the PR branch holds the run for one line from the keyboard.
    EXPECT_EQ(st.scr.pendingWaits, ieos == 2 ? 1 : 0);
  }
}

TEST(Fugcty, NegativeVolumeFieldsFollowTheValues) {
  struct Row {
    const char* name;
    float t, p;
    const char* second;
  };
  const Row rows[] = {
      {"wide temperature", 1234.5678f, 10.0f, "     t= 1234.568p=   10.0000"},
      {"pressure too wide for its field", 200.0f, 123456.7f, "     t=  200.000p=**********"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    State st;
    std::ostringstream out;
    negativeRootFluid(st, out, r.t, r.p);
    CompVec f, phi;
    float v = 0.0f;
    fugcty(st, compVec({1.0f}), 1, r.t, r.p, kVapourRoot, 1, f, phi, v);
    EXPECT_EQ(out.str(),
              std::string("     ERROR* Negative volume for equation of state(VdW406)\n") + r.second + "\n");
  }
}

TEST(Fugcty, ZeroCompositionWritesTheDivisionMessage) {
  for (const int ieos : {1, 2}) {
    SCOPED_TRACE(ieos == 1 ? "SRK" : "PR");
    State st;
    std::ostringstream out;
    loadCodes(st, out, {1, 3});
    const Before b;
    CompVec f = b.f, phi = b.phi;
    float v = b.v;
    fugcty(st, compVec({0.0f, 0.0f}), 2, 250.0f, 20.0f, kVapourRoot, ieos, f, phi, v);
    EXPECT_EQ(out.str(), "     **error** division by zero in fugacity calculation\n");
    expectUnchanged(b, f, phi);
    EXPECT_EQ(st.scr.pendingWaits, 0);
  }
}

TEST(Fugcty, LogarithmsTakeAbsoluteValues) {
  // A contrived one-component fluid with alpha = 1, a negative attraction term
  // (k11 = 2, so a = -a_1) and a negative co-volume: A = -0.01, B = -0.25 at
  // 200 K and 10 atm. Its liquid root Z ~ 0.0154 is below |B|, so 1 + B/Z < 0.
  // With one component ln phi = (Z - 1) - ln|Z - B| - (A/B) ln|1 + B/Z|,
  // evaluated here in double with the smallest positive root.
  State st;
  std::ostringstream out;
  loadCodes(st, out, {1});
  const float rtf = 0.082057f * 200.0f;
  st.eos.msrk(1) = 0.0f;
  st.eos.kij(1, 1) = 2.0f;
  st.eos.asrk(1) = 0.01f * rtf * rtf / 10.0f;
  st.eos.bsrk(1) = -0.25f * rtf / 10.0f;
  CompVec f, phi;
  float v = 0.0f;
  fugcty(st, compVec({1.0f}), 1, 200.0f, 10.0f, kLiquidRoot, 1, f, phi, v);
  const double A = -0.01, B = -0.25;
  const double z = test::pickRoot(test::realRoots(-1.0, A - B - B * B, -A * B), true);
  ASSERT_LT(1.0 + B / z, 0.0);
  const double lnphi = (z - 1.0) - std::log(std::fabs(z - B)) - A / B * std::log(std::fabs(1.0 + B / z));
  EXPECT_TRUE(out.str().empty());
  expectRel(phi(1), std::exp(lnphi), kRelPhi, "phi");
  expectRel(f(1), std::exp(lnphi) * 10.0, kRelPhi, "f");
}

}  // namespace
}  // namespace meldon
