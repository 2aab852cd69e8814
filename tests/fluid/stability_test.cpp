// The tangent-plane stability test and the split it leads to: stable fluids
// are not split; an unstable one is split into phases that keep the material
// balance and have equal fugacities, as an equilibrium must.
#include "fluid/stability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fluid/eos.h"
#include "fluid/fugacity.h"
#include "reference.h"

namespace meldon {
namespace {

using test::loadCodes;

// Equilibrium within single precision: the material balance to 1e-5 in each
// mole fraction, ln(f_L/f_V) to 1e-4 (the split stops at |d ln K| < 1e-5).
constexpr float kBalanceTol = 1.0e-5f;
constexpr float kFugacityTol = 1.0e-4f;

struct Case {
  const char* name;
  std::vector<int> codes;
  std::vector<float> z;
  float t;  // K
  float p;  // atm
  bool splits;
};

TEST(Tpdsplit, StableFluidsStayWholeUnstableOnesSplitIntoAnEquilibrium) {
  const std::vector<Case> cases = {
      // A lean gas at its hydrate pressure at 20 C: far above its
      // cricondentherm, one phase (a double-precision flash finds a negative
      // vapour fraction there).
      {"lean gas, dense",
       {1, 2, 3, 4, 5, 8},
       {0.9f, 0.06f, 0.025f, 0.005f, 0.005f, 0.005f},
       293.15f,
       105.1f,
       false},
      {"lean gas, light", {1, 2, 3}, {0.9f, 0.07f, 0.03f}, 300.0f, 10.0f, false},
      // A natural gas with 1 % each of n-pentane and n-hexane at its hydrate
      // pressure at 280 K: a little condensate (a double-precision flash:
      // vapour fraction 0.9883).
      {"gas with condensate",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 11},
       {0.8f, 0.07f, 0.04f, 0.01f, 0.01f, 0.01f, 0.02f, 0.02f, 0.01f, 0.01f},
       280.0f,
       14.5922f,
       true},
      // Methane and propane half and half at 250 K and 20 atm: between the
      // dew and bubble points.
      {"methane-propane", {1, 3}, {0.5f, 0.5f}, 250.0f, 20.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State st;
    std::ostringstream out;
    loadCodes(st, out, c.codes);
    const int n = static_cast<int>(c.codes.size());
    CompVec z;
    for (int i = 1; i <= n; ++i) z(i) = c.z[static_cast<std::size_t>(i - 1)];
    CompVec x, y;
    float beta = 0.0f;
    ASSERT_EQ(tpdsplit(st, c.t, c.p, z, n, x, y, beta), c.splits);
    EXPECT_EQ(out.str(), "");
    if (!c.splits) continue;
    ASSERT_GT(beta, 0.0f);
    ASSERT_LT(beta, 1.0f);
    CompVec fl, fv, phi;
    float v = 0.0f;
    fugcty(st, x, n, c.t, c.p, kLiquidRoot, 1, fl, phi, v);
    fugcty(st, y, n, c.t, c.p, kVapourRoot, 1, fv, phi, v);
    float sx = 0.0f, sy = 0.0f, dmax = 0.0f;
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(beta * y(i) + (1.0f - beta) * x(i), z(i), kBalanceTol);
      EXPECT_NEAR(std::log(fl(i) / fv(i)), 0.0f, kFugacityTol);
      sx += x(i);
      sy += y(i);
      dmax = std::fmax(dmax, std::fabs(x(i) - y(i)));
    }
    EXPECT_NEAR(sx, 1.0f, kBalanceTol);
    EXPECT_NEAR(sy, 1.0f, kBalanceTol);
    // Two distinct phases, not the trivial solution.
    EXPECT_GT(dmax, 0.1f);
  }
}

}  // namespace
}  // namespace meldon
