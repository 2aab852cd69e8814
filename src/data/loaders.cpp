// Loaders that copy the rows of the constant tables (data/tables.h) into the
// program state for the current feed and the current brine, and derive the
// critical-point constants of the SRK and PR equations of state.
#include "data/loaders.h"

#include <algorithm>
#include <cmath>

#include "data/tables.h"

namespace meldon {

namespace {

// Positions a loop may visit: the count, kept inside the capacity of the
// arrays so that no count can reach past them.
int positions(int count, int capacity) {
  return std::clamp(count, 0, capacity);
}

bool isSubstance(int code) {
  return code >= 1 && code <= kNumSubstances;
}

// The interaction-table row of a substance code, or nullptr if it has none.
const KijRow* kijRowOf(int code) {
  for (const KijRow& row : kKijTable) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

// Property loader. Clears the interaction parameters, runs the solubility and
// guest loaders, copies names and critical constants (K, atm) and the listed
// SRK k_ij, then derives the SRK constants a (L^2 atm/mol^2), b (L/mol), m and
// the PR constants b, kappa and a_ij = sqrt(a_i a_j). On a substance code
// outside 1..16 it sets ierr = 1 and returns before any equation-of-state
// constant is computed.
void propld(State& st, int ncomp, const CompVec& /*zfeed*/, int& ierr) {
  const int n = positions(ncomp, kMaxComp);
  EosConstants& eos = st.eos;
  PureComponent& pure = st.pure;
  clrtrm(st);

  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) eos.kij(i, j) = 0.0f;
  }

  henrld(st);
  // A bad code is reported here, once; the copy below stops at the same place.
  guestld(st, ierr);

  for (int i = 1; i <= n; ++i) {
    const int c = st.feed.icode(i);
    if (!isSubstance(c)) {
      ierr = 1;
      return;
    }
    const SubstanceRow& row = kSubstances[c - 1];
    st.feed.cname(i).set(row.name);
    pure.tc(i) = row.tc;
    pure.pc(i) = row.pc;
    pure.omega(i) = row.omega;
    if (row.hastmd) pure.tmd(i) = row.tmd;

    // Each pair is listed in one row only, so setting both orders from the
    // row of either member gives the same symmetric matrix.
    if (const KijRow* kr = kijRowOf(c)) {
      for (int j = 1; j <= n; ++j) {
        for (int col = 0; col < kKijColumns; ++col) {
          if (kr->with[col].listed && st.feed.icode(j) == kKijColumnCode[col]) {
            eos.kij(i, j) = kr->with[col].k;
            eos.kij(j, i) = kr->with[col].k;
          }
        }
      }
    }
  }

  // Critical-point constants; PR attraction constants stay local.
  CompVec apr;
  for (int i = 1; i <= n; ++i) {
    const float tc = pure.tc(i);
    const float pc = pure.pc(i);
    const float w = pure.omega(i);
    const float rtc = kRgasEos * tc;
    eos.asrk(i) = kOmegaASrk * (rtc * rtc) / pc;
    eos.bsrk(i) = kRgasEos * kOmegaBSrk * tc / pc;
    eos.bpr(i) = kPrBFactor * eos.bsrk(i);
    eos.msrk(i) = (kMSrk1 - kMSrk2 * w) * w + kMSrk0;
    eos.mpr(i) = (kMPr1 - kMPr2 * w) * w + kMPr0;
    apr(i) = kPrAFactor * eos.asrk(i);
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) eos.aprij(i, j) = std::sqrt(apr(i) * apr(j));
  }
}

// Solubility loader: Henry-constant coefficients (cal/(mol K)) of the
// pure-water and the methanol-water correlations and the pressure correction.
// Codes 1..9 have their own rows; every other code takes the default row.
void henrld(State& st) {
  Solubility& sol = st.sol;
  const int n = positions(st.feed.ncomp, kMaxComp);
  for (int i = 1; i <= n; ++i) {
    const int c = st.feed.icode(i);
    const int row = (c >= 1 && c < kSolubilityDefaultRow) ? c : kSolubilityDefaultRow;
    const WaterHenryRow& w = kWaterHenry[row - 1];
    const MethanolHenryRow& m = kMethanolHenry[row - 1];
    sol.hwa(i) = w.hwa;
    sol.hwb(i) = w.hwb;
    sol.hwc(i) = w.hwc;
    sol.hwd(i) = w.hwd;
    sol.hpcor(i) = w.hpcor;
    sol.hma(i) = m.hma;
    sol.hmb(i) = m.hmb;
    sol.hmc(i) = m.hmc;
    sol.hmd(i) = m.hmd;
    sol.hme(i) = m.hme;
    sol.hmf(i) = m.hmf;
    sol.hmg(i) = m.hmg;
  }
}

// Guest loader: guest class and Kihara parameters (angstrom, K) of each feed
// position, the number of hydrate formers nform and of class-5 guests nsh.
// A non-former gets class 0 and keeps its old Kihara entries. On a substance
// code outside 1..16 it writes the error line, sets ierr = 1 and returns
// without assigning nform.
void guestld(State& st, int& ierr) {
  Guests& g = st.guest;
  const int n = positions(st.feed.ncomp, kMaxComp);
  clrtrm(st);
  int nformers = 0;
  g.nsh = 0;
  for (int i = 1; i <= n; ++i) {
    const int c = st.feed.icode(i);
    if (!isSubstance(c)) {
      line(st.scr, " there is an error in the component input");
      ierr = 1;
      return;
    }
    const GuestRow& row = kGuests[c - 1];
    g.mlft(i) = row.mlft;
    if (row.former) {
      g.acore(i) = row.acore;
      g.sigma(i) = row.sigma;
      g.epsilon(i) = row.epsilon;
      ++nformers;
      if (row.countsnsh) ++g.nsh;
    }
  }
  g.nform = nformers;
}

// Salt-data loader: clears the numbers of all eight brine positions (the
// names stay), then copies the salt and freezing-point rows of isalt(k) into
// positions 1..nsalt. An id outside 1..8 leaves its position cleared.
void saltld(State& st) {
  SaltData& s = st.salt;
  for (int k = 1; k <= kMaxSalt; ++k) {
    s.smw(k) = 0.0f;
    s.szz(k) = 0.0f;
    s.snu(k) = 0.0f;
    s.sbeta0(k) = 0.0f;
    s.sbeta1(k) = 0.0f;
    s.scphi(k) = 0.0f;
    s.stf0(k) = 0.0f;
    s.stf1(k) = 0.0f;
    s.stf2(k) = 0.0f;
    s.stf3(k) = 0.0f;
  }
  const int n = positions(st.inh.nsalt, kMaxSalt);
  for (int k = 1; k <= n; ++k) {
    const int id = st.inh.isalt(k);
    if (id < 1 || id > kNumSalts) continue;
    const SaltRow& row = kSalts[id - 1];
    const FreezeRow& f = kFreezing[id - 1];
    s.sname(k).set(row.sname);
    s.smw(k) = row.smw;
    s.szz(k) = row.szz;
    s.snu(k) = row.snu;
    s.sbeta0(k) = row.sbeta0;
    s.sbeta1(k) = row.sbeta1;
    s.scphi(k) = row.scphi;
    s.stf0(k) = f.stf0;
    s.stf1(k) = f.stf1;
    s.stf2(k) = f.stf2;
    s.stf3(k) = f.stf3;
  }
}

void clrtrm(State& st) {
  st.fluid.terms.ieq = 0;
  st.fluid.terms.iwil = 0;
  st.fluid.terms.ipsat = 0;
  st.hyd.lterms.ok = 0;
}

}  // namespace meldon
