// Units at the edge of the program, the unit sets of the interactive
// program, and the names of the phase condition.
#include "problem/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "problem/phase.h"

namespace meldon {
namespace {

TEST(Units, TemperatureConversions) {
  // The interactive conversions: kelvin as typed; Fahrenheit (t + 459.67)/1.8.
  EXPECT_EQ(toKelvin(TempUnit::K, 273.15f), 273.15f);
  EXPECT_EQ(toKelvin(TempUnit::F, 32.0f), (32.0f + 459.67f) / 1.8f);
  // Celsius: 0 C is 273.15 K exactly as a float (0 + 273.15f).
  EXPECT_EQ(toKelvin(TempUnit::C, 0.0f), 273.15f);
  EXPECT_EQ(toKelvin(TempUnit::C, 25.0f), 25.0f + 273.15f);
  // The data range bounds in user units, as the interactive check forms them.
  EXPECT_EQ(fromKelvin(TempUnit::F, 140.0f), 140.0f * 1.8f - 459.67f);
  EXPECT_EQ(fromKelvin(TempUnit::C, 330.0f), 330.0f - 273.15f);
}

TEST(Units, PressureFactors) {
  // 1 atm = 101.325 kPa = 1.01325 bar = 0.101325 MPa (definition of the
  // standard atmosphere); 14.696 psia as the interactive program rounds it.
  EXPECT_EQ(presFactor(PresUnit::kPa), 101.325f);
  EXPECT_EQ(presFactor(PresUnit::bar), 1.01325f);
  EXPECT_EQ(presFactor(PresUnit::MPa), 0.101325f);
  EXPECT_EQ(presFactor(PresUnit::psia), 14.696f);
  EXPECT_EQ(presFactor(PresUnit::atm), 1.0f);
}

TEST(PhaseLabel, TableOfFluidPhasesAndIcePoint) {
  struct Case {
    const char* name;
    int iphase;
    float t, tice;
    const char* label;
  };
  const Case cases[] = {
      {"vapour above", 1, 273.16f, 273.15f, "Lw-H-V"},  {"vapour at", 1, 273.15f, 273.15f, "I-Lw-H-V"},
      {"vapour below", 1, 273.14f, 273.15f, "I-H-V"},   {"liquid above", 0, 280.0f, 273.15f, "Lw-H-Lhc"},
      {"liquid at", 0, 260.0f, 260.0f, "I-Lw-H-Lhc"},   {"liquid below", 0, 250.0f, 273.15f, "I-H-Lhc"},
      {"both above", 2, 280.0f, 273.15f, "Lw-H-V-Lhc"}, {"both at", 2, 273.15f, 273.15f, "I-Lw-H-V-Lhc"},
      {"both below", 2, 250.0f, 273.15f, "I-H-V-Lhc"},  {"depressed ice point", 1, 265.0f, 260.0f, "Lw-H-V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(code(phaseCondition(fluidPhasesOf(c.iphase), c.t, c.tice)), c.label);
  }
}

TEST(Units, InteractiveSetsAsTheUnitsScreenOffersThem) {
  // Set 1: Fahrenheit through Rankine (T = (t + 459.67)/1.8) with psia,
  // 14.696 psia in one atmosphere; set 2: kelvin with kPa, 101.325 kPa.
  Units u;
  unitset(u, 1);
  EXPECT_EQ(u.tunit.view(), "F");
  EXPECT_EQ(u.punit.view(), "psia ");
  EXPECT_EQ(u.toffs, 459.67f);
  EXPECT_EQ(u.tfact, 1.8f);
  EXPECT_EQ(u.pfact, 14.696f);
  unitset(u, 2);
  EXPECT_EQ(u.tunit.view(), "K");
  EXPECT_EQ(u.punit.view(), "kPa  ");
  EXPECT_EQ(u.toffs, 0.0f);
  EXPECT_EQ(u.tfact, 1.0f);
  EXPECT_EQ(u.pfact, 101.325f);
}

TEST(Units, NamesInAnyLetterCase) {
  TempUnit t = TempUnit::K;
  EXPECT_TRUE(tempUnitNamed(" c ", t));
  EXPECT_EQ(t, TempUnit::C);
  EXPECT_FALSE(tempUnitNamed("R", t));
  PresUnit p = PresUnit::atm;
  EXPECT_FALSE(presUnitNamed("MPA", p));
  EXPECT_EQ(p, PresUnit::MPa);
  EXPECT_FALSE(presUnitNamed("BarG", p));
  EXPECT_EQ(p, PresUnit::barg);
  EXPECT_FALSE(presUnitNamed("psig", p));
  EXPECT_EQ(p, PresUnit::psig);
  EXPECT_FALSE(presUnitNamed(" PSIA ", p));
  EXPECT_EQ(p, PresUnit::psia);
  // A bare psi could be either scale, one atmosphere apart: refused, the
  // unit left as it was, naming both.
  p = PresUnit::atm;
  EXPECT_EQ(presUnitNamed("Psi", p).why,
            "'Psi' is ambiguous: name psia (absolute) or psig (gauge, above 14.696 psia)");
  EXPECT_EQ(p, PresUnit::atm);
  EXPECT_EQ(presUnitNamed("Pa", p).why, "'Pa' is not one of kPa, MPa, bar, psia, atm, barg, psig");
  EXPECT_EQ(presUnitNames(), "kPa, MPa, bar, psia, atm, barg, psig");
}

TEST(Units, GaugePressuresAgainstOneAtmosphere) {
  // barg and psig: the pressure above 1.01325 bar, one standard atmosphere
  // (14.696 psia as the program rounds it). Reference values in double:
  // P(atm) = (p + a) / a with a the atmosphere in the unit.
  struct Case {
    const char* name;
    PresUnit u;
    float p;
    double atm;
  };
  const Case cases[] = {
      {"0 barg is one atmosphere", PresUnit::barg, 0.0f, 1.0},
      {"69 barg", PresUnit::barg, 69.0f, (69.0 + 1.01325) / 1.01325},
      {"-0.5 barg, a vacuum", PresUnit::barg, -0.5f, (-0.5 + 1.01325) / 1.01325},
      {"0 psig", PresUnit::psig, 0.0f, 1.0},
      {"1000 psig", PresUnit::psig, 1000.0f, (1000.0 + 14.696) / 14.696},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float patm = toAtm(c.u, c.p);
    EXPECT_NEAR(static_cast<double>(patm), c.atm, 1e-6 * c.atm);
    // Back to the gauge unit within a few float steps of the pressure.
    EXPECT_NEAR(static_cast<double>(fromAtm(c.u, patm)), static_cast<double>(c.p),
                2e-6 * (std::fabs(c.p) + 15.0));
    EXPECT_TRUE(isGauge(c.u));
    EXPECT_EQ(presFactor(c.u), presFactor(absoluteUnit(c.u)));
  }
  EXPECT_EQ(absoluteUnit(PresUnit::barg), PresUnit::bar);
  EXPECT_EQ(absoluteUnit(PresUnit::psig), PresUnit::psia);
  EXPECT_EQ(absoluteUnit(PresUnit::kPa), PresUnit::kPa);
}

TEST(Units, AbsoluteUnitsConvertAsTheToolsAlwaysDid) {
  // p / factor and factor * P, bit for bit: outputs in absolute units do
  // not move.
  for (const PresUnit u : {PresUnit::kPa, PresUnit::MPa, PresUnit::bar, PresUnit::psia, PresUnit::atm}) {
    SCOPED_TRACE(std::string(presLabel(u)));
    EXPECT_FALSE(isGauge(u));
    for (const float p : {0.5f, 70.0f, 12345.6f}) {
      EXPECT_EQ(toAtm(u, p), p / presFactor(u));
      EXPECT_EQ(fromAtm(u, p), presFactor(u) * p);
    }
  }
}

TEST(Units, PressuresAtOrBelowZeroAbsoluteAreRefused) {
  struct Case {
    const char* name;
    PresUnit u;
    float p;
    const char* why;  // "" when taken
  };
  const Case cases[] = {
      {"bar above 0", PresUnit::bar, 0.001f, ""},
      {"bar 0", PresUnit::bar, 0.0f, "must be greater than 0 (got 0)"},
      {"kPa negative", PresUnit::kPa, -1.0f, "must be greater than 0 (got -1)"},
      {"barg just above a vacuum", PresUnit::barg, -1.0f, ""},
      {"barg, a full vacuum", PresUnit::barg, -1.01325f,
       "-1.01325 barg is 0 or below 0 bar absolute (gauge pressures are read against an atmosphere of "
       "1.01325 bar)"},
      {"psig below a vacuum", PresUnit::psig, -20.0f,
       "-20 psig is 0 or below 0 psia absolute (gauge pressures are read against an atmosphere of 1.01325 "
       "bar, "
       "14.696 psia)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char typed[32];
    std::snprintf(typed, sizeof typed, "%g", static_cast<double>(c.p));
    EXPECT_EQ(checkUserPressure(c.u, c.p, typed).why, c.why);
  }
}

TEST(PhaseTitle, CountsThePhasesOfTheLabel) {
  struct Case {
    int iphase;
    float t, tice;
    const char* title;
  };
  const Case cases[] = {
      {1, 280.0f, 273.15f, "THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION"},
      {1, 273.15f, 273.15f, "FOUR-PHASE (I-Lw-H-V) EQUILIBRIUM CONDITION"},
      {0, 250.0f, 273.15f, "THREE-PHASE (I-H-Lhc) EQUILIBRIUM CONDITION"},
      {2, 280.0f, 273.15f, "FOUR-PHASE (Lw-H-V-Lhc) EQUILIBRIUM CONDITION"},
      {2, 273.15f, 273.15f, "FIVE-PHASE (I-Lw-H-V-Lhc) EQUILIBRIUM CONDITION"},
      {2, 250.0f, 273.15f, "FOUR-PHASE (I-H-V-Lhc) EQUILIBRIUM CONDITION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(phaseTitle(phaseCondition(fluidPhasesOf(c.iphase), c.t, c.tice)), c.title);
  }
}

TEST(ShownPhase, MethaneOrDecaneAloneIsVapour) {
  State st;
  st.feed.ncomp = 1;
  st.phase.iphase = 0;
  for (int code : {1, 15}) {
    st.feed.icode(1) = code;
    EXPECT_EQ(shownPhase(st, 280.0f), fluidPhasesOf(1));
  }
  // Propane (Tc 369.8 K) at 280 K is below its critical temperature: as the
  // flash found it.
  st.feed.icode(1) = 3;
  st.pure.tc(1) = 369.8f;
  st.feed.zfeed(1) = 1.0f;
  EXPECT_EQ(shownPhase(st, 280.0f), fluidPhasesOf(0));
  // Methane with heptane, half and half: pseudo-critical temperature
  // 0.5 (190.6 + 540.2) = 365.4 K; without a volume, as the flash found it.
  st.feed.ncomp = 2;
  st.feed.icode(1) = 1;
  st.feed.icode(2) = 12;
  st.pure.tc(1) = 190.6f;
  st.pure.tc(2) = 540.2f;
  st.feed.zfeed(1) = 0.5f;
  st.feed.zfeed(2) = 0.5f;
  EXPECT_EQ(shownPhase(st, 280.0f), fluidPhasesOf(0));
}

}  // namespace
}  // namespace meldon
