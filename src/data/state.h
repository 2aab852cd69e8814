// The program state: everything that more than one routine reads or writes.
//
// One State lives for a whole run. It starts all zero (texts hold zero
// characters) and is never saved. Units inside: K, atm, L/mol (equation of
// state), cm3/mol and cal/mol (hydrate model), angstrom (cell potential).
// Arrays are one-based (data/arrays.h); entries above ncomp (or nsalt) keep
// stale values from an earlier problem and are never read.
#pragma once

#include "data/arrays.h"
#include "data/screen.h"

namespace meldon {

constexpr int kMaxComp = 20;  // feed components, water not counted
constexpr int kMaxSalt = 8;   // salts in a brine
constexpr int kMaxSlot = 10;  // cage slots
constexpr int kMaxStruc = 3;  // hydrate structures I, II, H
constexpr int kMaxAq = 22;    // water-phase vector: water, inhibitor, 20 gases

using CompVec = Vec<float, kMaxComp>;
using CompIVec = Vec<int, kMaxComp>;
using CompMat = Mat<float, kMaxComp, kMaxComp>;
using SaltVec = Vec<float, kMaxSalt>;
using AqVec = Vec<float, kMaxAq>;

// What the user described.
struct Feed {
  int ncomp = 0;                  // components, water excluded, 1..20
  CompIVec icode;                 // substance code of each position, 1..16
  Vec<Text<28>, kMaxComp> cname;  // name of each position
  CompVec zfeed;                  // water-free mole fractions
};

// User units: user temperature = tfact*T(K) - toffs; user pressure = pfact*P(atm).
struct Units {
  Text<1> tunit;  // "F" or "K"
  Text<5> punit;  // "psia " or "kPa  "
  float toffs = 0.0f;
  float tfact = 0.0f;
  float pfact = 0.0f;
};

// Inhibitors of the current prediction.
struct Inhibitor {
  float wmeoh = 0.0f;  // methanol weight fraction in the free water, <= 0.5
  float wsalt = 0.0f;  // salt weight percent in the free water, as entered
  // An organic agent other than methanol (aqueous/organic.h), in place of
  // methanol: 0 none, 1 + its Organic value (1 MEG, 2 ethanol); while one is
  // loaded wmeoh is not read.
  int iorg = 0;
  float worg = 0.0f;         // its weight fraction in the salt-free water, <= its model's wmax
  int nsalt = 0;             // salts in the brine, 1..8
  Vec<int, kMaxSalt> isalt;  // salt id of each brine position, 1..8
  SaltVec smolp;             // mole fraction of each salt within the mixture
  SaltVec swtp;              // weight fraction of each salt within the mixture
};

// Constants of the salts named in isalt (g/mol, Pitzer kg/mol, kg2/mol2, K).
struct SaltData {
  Vec<Text<6>, kMaxSalt> sname;
  SaltVec smw, szz, snu, sbeta0, sbeta1, scphi, stf0, stf1, stf2, stf3;
};

// Pure-component constants of the feed positions.
struct PureComponent {
  CompVec tc;     // K
  CompVec pc;     // atm
  CompVec omega;  // acentric factor
  CompVec tmd;    // upper quadruple point, K (codes 1..8)
};

// Cubic equation-of-state constants of the feed positions.
struct EosConstants {
  int ieos = 0;  // 1 Soave-Redlich-Kwong, 2 Peng-Robinson
  CompVec asrk;  // L2 atm/mol2
  CompVec bsrk;  // L/mol
  CompVec msrk;
  CompMat kij;
  CompVec bpr;  // L/mol
  CompVec mpr;
  CompMat aprij;  // L2 atm/mol2
};

// Gas-solubility correlation coefficients (cal/(mol K)) of the feed positions.
struct Solubility {
  CompVec hwa, hwb, hwc, hwd, hma, hmb, hmc, hmd, hme, hmf, hmg, hpcor;
};

// Kihara parameters and guest classes of the feed positions.
struct Guests {
  CompVec acore;    // core radius, angstrom
  CompVec sigma;    // angstrom
  CompVec epsilon;  // epsilon/k, K
  CompIVec mlft;    // guest class 0..5
  int nsh = 0;      // positions of class 5 (isopentane)
  int nform = 0;    // hydrate formers, isopentane included
};

// Inputs and results of one prediction.
struct Prediction {
  float tempk = 0.0f;          // K once converted
  Vec<float, kMaxStruc> peq;   // equilibrium pressure per structure, atm
  Vec<int, kMaxStruc> noconv;  // 1 when the search for a structure failed
  int istruc = 0;              // structure reported, 1 or 2
};

// What the solver's evaluations leave behind for the result screens.
struct PhaseResults {
  int iphase = 0;                        // 0 hydrocarbon liquid, 1 vapour, 2 vapour and liquid
  CompVec xph1;                          // hydrocarbon liquid
  CompVec xph2;                          // vapour
  float vflu = 0.0f;                     // molar volume of the phase whose fugacities the flash
                                         // returned, L/mol; 0 when the equation of state failed
  float pflu = 0.0f;                     // pressure of the last flash, atm
  AqVec xaq;                             // feed components dissolved in the water phase
  float tfrz = 0.0f;                     // freezing temperature of the water phase, K
  float tice0 = 0.0f;                    // ice point of pure water, K
  Mat<float, kMaxSlot, kMaxComp> theta;  // occupancy of slot m by component j
};

// Brine quantities left by tfsalt for awsalt and saltmw.
struct Brine {
  float sxw = 0.0f;     // water mole fraction, each salt one particle
  SaltVec smolal;       // molality, mol/kg water
  SaltVec sioni;        // ionic-strength contribution
  float ionstr = 0.0f;  // ionic strength
  SaltVec smeq;         // equivalent molality
};

// Terms of the equation of state and of the flash that depend on the
// temperature alone, for the feed positions 1..n and the constants loaded
// for them: the cross attraction terms aij (FluidWork), the temperature
// factors of Wilson's K-values and the vapour pressure of a one-component
// feed. They are kept from one evaluation to the next at the same
// temperature and feed; clrtrm (data/loaders.h) drops them, and the
// property loader calls it.
struct TempTerms {
  float t = 0.0f;     // K
  int n = 0;          // feed positions
  CompIVec icode;     // their substance codes
  int ieq = 0;        // equation whose terms aij holds: 1 SRK, 2 PR, 0 none
  int iwil = 0;       // 1: wilson holds the factors
  CompVec wilson;     // exp(5.3727 (1 + omega_i)(1 - Tc_i/T))
  int ipsat = 0;      // 1: psat holds the vapour pressure of position 1
  float psat = 0.0f;  // atm
};

// Work values of the fluid-phase routines that outlive one call.
struct FluidWork {
  CompMat aij;         // cross attraction terms at the temperature of terms
  TempTerms terms;     // temperature-only terms kept between evaluations
  CompVec phil, phiv;  // fugacity coefficients of liquid and vapour
  float lprev = 0.0f;  // liquid fraction of the previous pass
  float gprev = 0.0f;  // Rachford-Rice residual of the previous pass
  double nrepl = 0.0;  // replacements of Z > 20 made so far in the run
};

// What the Langmuir constants in clang belong to, so that the searches of
// one temperature share them (langmc). langmr clears ok; clrtrm too.
struct LangTerms {
  int ok = 0;       // 1: clang holds the constants of t, ng and icode
  float t = 0.0f;   // K
  int ng = 0;       // guests, feed positions 1..ng
  CompIVec icode;   // their substance codes
  int ierr = 0;     // 1: an integration failed, its message was written
  int slotmax = 0;  // the slotmax they were computed with
};

// Work values of the hydrate routines.
struct HydrateWork {
  Mat<float, kMaxSlot, kMaxComp> clang;      // Langmuir constants, 1/atm
  CompVec fug;                               // fugacities from the flash, atm
  float alpha = 0.0f, k1 = 0.0f, k2 = 0.0f;  // reduced cell-potential constants
  LangTerms lterms;                          // what clang was computed for
  // Guests whose constant in slot m was capped (integral 1e9 -> 50) by the
  // last langmr.
  Vec<int, kMaxSlot> ncap;
  // 1 when the last search of structure s stopped at its evaluation limit.
  Vec<int, kMaxStruc> atlimit;
  // Highest cage slot whose constants langmr computes: every slot (10), or 4
  // where structure H (slots 8 to 10) is never solved.
  int slotmax = kMaxSlot;
};

struct State {
  Screen scr;
  Feed feed;
  Units units;
  Inhibitor inh;
  SaltData salt;
  PureComponent pure;
  EosConstants eos;
  Solubility sol;
  Guests guest;
  Prediction pred;
  PhaseResults phase;
  Brine brine;
  FluidWork fluid;
  HydrateWork hyd;
};

}  // namespace meldon
