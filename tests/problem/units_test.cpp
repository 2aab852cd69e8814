// Units at the edge of the program, the unit sets of the interactive
// program, and the names of the phase condition.
#include "problem/units.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(phaseLabel(c.iphase, c.t, c.tice), c.label);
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
  EXPECT_TRUE(presUnitNamed("MPA", p));
  EXPECT_EQ(p, PresUnit::MPa);
  EXPECT_TRUE(presUnitNamed("psi", p));
  EXPECT_EQ(p, PresUnit::psia);
  EXPECT_FALSE(presUnitNamed("Pa", p));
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
    EXPECT_EQ(phaseTitle(c.iphase, c.t, c.tice), c.title);
  }
}

TEST(ShownPhase, MethaneOrDecaneAloneIsVapour) {
  State st;
  st.feed.ncomp = 1;
  st.phase.iphase = 0;
  for (int code : {1, 15}) {
    st.feed.icode(1) = code;
    EXPECT_EQ(shownPhase(st), 1);
  }
  st.feed.icode(1) = 3;
  EXPECT_EQ(shownPhase(st), 0);
  st.feed.ncomp = 2;
  st.feed.icode(1) = 1;
  EXPECT_EQ(shownPhase(st), 0);
}

}  // namespace
}  // namespace meldon
