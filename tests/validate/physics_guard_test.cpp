// Physics guard: whole predictions against measured three-phase points.
//
// Each point is predicted through the whole calculation (properties, flash,
// Langmuir constants, activity of water, pressure search, choice of
// structure) and must land within a generous band of its measured
// pressure. The band catches gross faults (a unit slip, a lost term, a
// wrong structure), not the model's ordinary error; the points lie away
// from the quadruple points, where the model is known to hold. The
// constants of the tables are fixed: a miss here is a fault to find, not a
// number to tune.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "problem_fixture.h"
#include "validate.h"

namespace mv = meldon::validate;

namespace {

// Allowed relative deviation of the predicted from the measured pressure.
constexpr float kGuardBand = 0.15f;

struct GuardPoint {
  const char* name;
  const char* composition;
  const char* inhibitor;
  float wtPercent;
  float T_K;
  float P_MPa;
  int istruc;  // the structure that must be reported
};

const GuardPoint kGuard[] = {
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"methane Lw-H-V 278.1 K", "CH4=1", "none", 0.0f, 278.1f, 4.249f, 1},
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"methane Lw-H-V 283.8 K", "CH4=1", "none", 0.0f, 283.8f, 7.579f, 1},
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"methane Lw-H-V 289.4 K", "CH4=1", "none", 0.0f, 289.4f, 14.414f, 1},
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"methane I-H-V 243.15 K", "CH4=1", "none", 0.0f, 243.15f, 0.983f, 1},
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"propane Lw-H-V 274.52 K", "C3H8=1", "none", 0.0f, 274.52f, 0.237f, 2},
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"propane Lw-H-V 276.36 K", "C3H8=1", "none", 0.0f, 276.36f, 0.351f, 2},
    // Measured: data/hydrate_measurements.csv, J. Chem. Eng. Data 38 (1993) 650.
    {"CO2 Lw-H-V 275.51 K", "CO2=1", "none", 0.0f, 275.51f, 1.64f, 1},
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"CO2 Lw-H-V 278.17 K", "CO2=1", "none", 0.0f, 278.17f, 2.265f, 1},
    // Measured: data/hydrate_measurements.csv, measured data compilation.
    {"CO2 Lw-H-V 280.03 K", "CO2=1", "none", 0.0f, 280.03f, 2.86f, 1},
    // Measured: data/hydrate_measurements.csv, J. Chem. Eng. Data 38 (1993) 650.
    {"CO2 in 10 wt% NaCl 276.12 K", "CO2=1", "NaCl:10.00", 10.0f, 276.12f, 3.155f, 1},
    // Measured: data/hydrate_measurements.csv, J. Chem. Eng. Data 38 (1993) 650.
    {"CO2 in 20.03 wt% NaCl 263.29 K", "CO2=1", "NaCl:20.03", 20.03f, 263.29f, 1.606f, 1},
};

// Names the point when a test fails.
void PrintTo(const GuardPoint& g, std::ostream* os) {
  *os << g.name;
}

mv::Mixture mixtureOf(const GuardPoint& g) {
  mv::Measurement m;
  m.system = g.name;
  m.composition = g.composition;
  m.inhibitor = g.inhibitor;
  m.inhWtPercent = g.wtPercent;
  m.T_K = g.T_K;
  m.P_MPa = g.P_MPa;
  return mv::parseMixture(m);
}

class PhysicsGuard : public ::testing::TestWithParam<GuardPoint> {};

TEST_P(PhysicsGuard, PredictedPressureWithinBandOfMeasured) {
  const GuardPoint& g = GetParam();
  const mv::Predicted p = mv::predict(mixtureOf(g), g.T_K);
  ASSERT_TRUE(p.ok) << "the reported structure did not converge";
  EXPECT_EQ(p.istruc, g.istruc);
  const float rel = (p.P_MPa - g.P_MPa) / g.P_MPa;
  EXPECT_LE(std::fabs(rel), kGuardBand) << "predicted " << p.P_MPa << " MPa, measured " << g.P_MPa
                                        << " MPa, deviation " << 100.0f * rel << " %";
}

INSTANTIATE_TEST_SUITE_P(MeasuredPoints, PhysicsGuard, ::testing::ValuesIn(kGuard),
                         [](const ::testing::TestParamInfo<GuardPoint>& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return n;
                         });

// Salt lowers the activity of water, so the hydrate needs a higher pressure
// at the same temperature; more salt, higher still.
TEST(PhysicsGuardTrend, SaltRaisesTheEquilibriumPressure) {
  mv::Mixture pure;
  pure.feed = meldon::test::feedOf({{8, 1.0f}});
  mv::Mixture brine5 = pure;
  brine5.inh = meldon::test::inhibitorOf(0.0f, 5.0f);
  mv::Mixture brine10 = pure;
  brine10.inh = meldon::test::inhibitorOf(0.0f, 10.0f);
  const float t = 276.0f;
  const mv::Predicted p0 = mv::predict(pure, t);
  const mv::Predicted p5 = mv::predict(brine5, t);
  const mv::Predicted p10 = mv::predict(brine10, t);
  ASSERT_TRUE(p0.ok && p5.ok && p10.ok);
  EXPECT_GT(p5.P_MPa, p0.P_MPa);
  EXPECT_GT(p10.P_MPa, p5.P_MPa);
}

// Along the liquid-water branch the equilibrium pressure rises with
// temperature for every gas of the guard.
TEST(PhysicsGuardTrend, PressureRisesWithTemperature) {
  struct Row {
    const char* name;
    int code;
    float tLow, tHigh;
  };
  const Row rows[] = {
      {"methane", 1, 275.0f, 290.0f}, {"propane", 3, 274.0f, 277.0f}, {"CO2", 8, 274.0f, 281.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    mv::Mixture mix;
    mix.feed = meldon::test::feedOf({{r.code, 1.0f}});
    float last = 0.0f;
    for (float t = r.tLow; t <= r.tHigh; t += 1.0f) {
      const mv::Predicted p = mv::predict(mix, t);
      ASSERT_TRUE(p.ok) << "at " << t << " K";
      EXPECT_GT(p.P_MPa, last) << "at " << t << " K";
      last = p.P_MPa;
    }
  }
}

}  // namespace
