#include "dialogue/predmenu.h"

#include <cmath>
#include <string>

#include "data/loaders.h"
#include "dialogue/feed.h"
#include "dialogue/inhibitor.h"
#include "dialogue/results.h"
#include "dialogue/units.h"
#include "hydrate/predict.h"
#include "problem/inhibitor.h"
#include "problem/limits.h"

namespace meldon {
namespace {

// Reads the temperature in the user's unit, warns outside the data range
// and leaves the temperature in kelvin in tempk.
Flow tempin(State& st, Console& con) {
  const Units& u = st.units;
  const std::string tunit(u.tunit.view());
  const float low = kTdataMin * u.tfact - u.toffs;
  const float high = kTdataMax * u.tfact - u.toffs;
  for (;;) {
    clrscr(con);
    blank(con, 1);
    line(con, " Enter the required Temperature (in " + rjust(tunit, 3) + ")");
    blank(con, 1);
    const Got got = readReal(con, st.pred.tempk);
    if (got == Got::end) return fail(con, "the temperature");
    if (got != Got::ok) continue;
    const float t = st.pred.tempk;

    bool proceed = low <= t && t <= high;
    while (!proceed) {
      clrscr(con);
      blank(con, 2);
      line(con, blanks(10) + fixed(t, 9, 2) + " " + tunit + " is out of the available data range.");
      line(con, blanks(12) + "The available data range is between " + fixed(low, 7, 2) + " " + tunit +
                    " and " + fixed(high, 6, 2) + " " + tunit + ".");
      blank(con, 2);
      line(con, "     A prediction at this Temperature could be very erroneous");
      line(con, "      and may even make TARVIK crash.  Would you like to proceed? (Y or N)");
      blank(con, 1);
      char answer = ' ';
      const Got g = readChar(con, answer);
      if (g == Got::end) return fail(con, "the answer to the temperature range warning");
      if (g != Got::ok) continue;
      if (answer == 'y' || answer == 'Y') proceed = true;
      if (answer == 'n' || answer == 'N') break;
    }
    if (!proceed) continue;

    st.pred.tempk = (st.pred.tempk + u.toffs) / u.tfact;
    return Flow::go;
  }
}

// The result screen: phase condition, inhibitor, temperature, pressure and
// the equilibrium tables.
Flow resscr(State& st, Console& con, const InhChoice& ch) {
  clrscr(con);
  const float tice = icePoint(st, ch.kind);
  const int inhflg = ch.kind != InhibitorKind::none ? 1 : 0;
  phasecnd(st, st.pred.tempk, tice, inhflg);

  const Inhibitor& inh = st.inh;
  const std::string saltlbl(ch.saltlbl.view());
  if (ch.kind == InhibitorKind::methanol) {
    blank(con, 1);
    line(con, "  Inhibitor :" + fixed(inh.wmeoh * 100.0f, 6, 3) + " wt% Methanol");
  } else if (ch.kind == InhibitorKind::salt) {
    blank(con, 1);
    line(con, "  Inhibitor :" + fixed(inh.wsalt, 6, 3) + " wt% " + saltlbl);
  } else if (ch.kind == InhibitorKind::methanolAndSalt) {
    blank(con, 1);
    line(con, "  Inhibitors :" + fixed(inh.wmeoh * 100.0f, 6, 3) + " wt% MeOH & " + fixed(inh.wsalt, 6, 3) +
                  " wt% " + saltlbl);
  }
  if (hasSalt(ch.kind) && inh.nsalt > 1) saltblk(st);

  const Units& u = st.units;
  const int k = st.pred.istruc;
  blank(con, 1);
  line(con, "  Temperature : " + fixed(u.tfact * st.pred.tempk - u.toffs, 9, 3) + " " +
                std::string(u.tunit.view()));
  line(con,
       "  Equilibrium PRESSURE : " + fixed(u.pfact * st.pred.peq(k), 11, 3) + " " + rjust(u.punit.view(), 6));
  blank(con, 1);
  blank(con, 2);
  line(con, " Press RETURN to Continue . . .");
  if (waitReturn(con, "the RETURN after the equilibrium pressure") == Flow::stop) return Flow::stop;

  return cagetab(st, con, k);
}

// One prediction at the temperature in tempk (K): the structures the feed
// calls for, the notice when the reported one failed, the result screen.
Flow predict(State& st, Console& con, const InhChoice& ch) {
  hydpred(st);
  if (st.pred.noconv(st.pred.istruc) == 1) {
    blank(con, 2);
    line(con, " NO convergence within the limit of iterations");
    blank(con, 1);
    line(con, "  Please IGNORE the following results");
    blank(con, 2);
    line(con, " Press RETURN to Continue . . .");
    if (waitReturn(con, "the RETURN after the no-convergence notice") == Flow::stop) return Flow::stop;
  }
  return resscr(st, con, ch);
}

// Offers another temperature with the same feed and inhibitor.
Flow sameask(Console& con, bool& again) {
  blank(con, 2);
  line(con, " Do you wish to do another calculation at the SAME composition? (Y or N)");
  blank(con, 1);
  char answer = ' ';
  const Got got = readChar(con, answer);
  if (got == Got::end) return fail(con, "the answer to the same-composition question");
  again = got == Got::ok && (answer == 'y' || answer == 'Y');
  return Flow::go;
}

}  // namespace

Flow quitask(Console& con) {
  for (;;) {
    clrscr(con);
    blank(con, 2);
    line(con, "  Are you sure you want to exit TARVIK?  (Y or N)");
    char answer = ' ';
    const Got got = readChar(con, answer);
    if (got == Got::end) return fail(con, "the answer to the exit question");
    if (got != Got::ok) continue;
    if (answer == 'n' || answer == 'N') return Flow::go;
    if (answer == 'y' || answer == 'Y') {
      line(con, " End of run : TARVIK");
      return finish(con);
    }
  }
}

Flow predmenu(State& st, Console& con) {
  // Every visit starts with sodium chloride as the current salt.
  InhChoice ch;
  setDefaultBrine(st);
  ch.saltlbl.set(saltName(1));

  for (;;) {
    clrscr(con);
    ch.kind = InhibitorKind::none;
    st.inh.wmeoh = 0.0f;
    st.inh.wsalt = 0.0f;
    line(con, "  PLEASE CHOOSE ONE OF THE FOLLOWING OPTIONS");
    blank(con, 1);
    line(con, "     (1) Pressure prediction at a given Temperature");
    line(con, "     (2) Pressure prediction at a given Temperature with an inhibitor");
    blank(con, 1);
    line(con, "     (3) Change Feed Composition");
    line(con, "     (4) Change Program Units");
    line(con, "     (5) Return to Main Menu");
    line(con, "     (6) Quit MELDON");
    blank(con, 2);
    int ipopt = 0;
    const Got got = readInt(con, ipopt);
    if (got == Got::end) return fail(con, "the choice of the prediction menu");
    if (got != Got::ok || ipopt < 1 || ipopt > 6) continue;

    switch (ipopt) {
      case 1:
        break;
      case 2:
        if (inhibsel(st, con, ch) == Flow::stop) return Flow::stop;
        if (ch.kind == InhibitorKind::none) continue;
        break;
      case 3: {
        if (fracin(st, con, st.feed.zfeed) == Flow::stop) return Flow::stop;
        int ierr = 0;
        propld(st, st.feed.ncomp, st.feed.zfeed, ierr);
        continue;
      }
      case 4:
        if (unitsel(st, con) == Flow::stop) return Flow::stop;
        continue;
      case 5:
        return Flow::go;
      default:
        if (quitask(con) == Flow::stop) return Flow::stop;
        continue;
    }

    // Temperature, prediction and result, as long as the user asks for
    // another temperature at the same composition and inhibitor.
    for (bool again = true; again;) {
      if (tempin(st, con) == Flow::stop) return Flow::stop;
      if (predict(st, con, ch) == Flow::stop) return Flow::stop;
      if (sameask(con, again) == Flow::stop) return Flow::stop;
    }
  }
}

}  // namespace meldon
