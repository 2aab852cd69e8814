#include "dialogue/feed.h"

#include <cmath>
#include <string>

#include "problem/feed.h"

namespace meldon {
namespace {

// The name the selection screen stores for each substance code 1..16.
constexpr const char* kSelectName[16] = {"Methane",   "Ethane",           "Propane",  "i-Butane",
                                         "n-Butane",  "Hydrogen Sulfide", "Nitrogen", "Carbon Dioxide",
                                         "n-Pentane", "i-Pentane",        "Hexane",   "Heptane",
                                         "Octane",    "Nonane",           "Decane",   "Toluene"};

// Codes of the sH hydrate formers lie above this; none of the sixteen does.
constexpr int kLastNonSh = 20;

void showList(Console& con) {
  clrscr(con);
  line(con, blanks(23) + "sI and sII HYDRATE FORMERS");
  line(con);
  line(con, blanks(8) + "1. Methane" + blanks(12) + "2. Ethane" + blanks(12) + "3. Propane");
  line(con, blanks(8) + "4. i-Butane" + blanks(11) + "5. n-Butane" + blanks(10) + "6. Hydrogen Sulfide");
  line(con, blanks(8) + "7. Nitrogen" + blanks(11) + "8. Carbon Dioxide");
  blank(con, 2);
  line(con, blanks(28) + "NON-HYDRATE FORMERS");
  line(con);
  line(con, blanks(8) + "9. n-Pentane" + blanks(3) + "10. Isopentane" + blanks(5) + "11. Hexane" + blanks(5) +
                "12. Heptane");
  line(con, blanks(7) + "13. Octane" + blanks(6) + "14. Nonane" + blanks(9) + "15. Decane" + blanks(5) +
                "16. Toluene");
  line(con);
  line(con, " Which Components are present? Please list Hydrate formers first.");
  line(con);
}

// A feed of sH formers alone (and a count below 1, which has no former at
// all) needs a small help guest.
Flow refuseNoSmallGuest(Console& con) {
  blank(con, 2);
  line(con, "  These components are sH formers. They require ");
  line(con, "  the presence of a small help guest molecule such as ");
  line(con, "  Methane, Xenon, or Nitrogen");
  line(con);
  line(con, " Press RETURN to Continue . . . ");
  return waitReturn(con, "the RETURN after the help-guest message");
}

enum class Pick { done, again };

// One pass through the selection from the count on; `again` means the count
// is to be asked anew.
Flow selectOnce(State& st, Console& con, Pick& pick) {
  Feed& feed = st.feed;
  pick = Pick::again;

  clrscr(con);
  blank(con, 2);
  line(con, " How many COMPONENTS (excluding Water) are present?");
  line(con);
  int n = 0;
  if (readInt(con, n) != Got::ok) return fail(con, "the number of components");

  if (n > kMaxComp) {
    blank(con, 3);
    line(con, "     Sorry, the program CANNOT handle more than 20 components");
    blank(con, 3);
    line(con, "  Press RETURN to Continue . . . ");
    return waitReturn(con, "the RETURN after the too-many-components message");
  }

  if (n < 1) {
    // No component at all: the list is shown, no code can be typed, and the
    // help-guest check refuses the empty feed. A negative count goes the same
    // way as 0, so the stored count is never negative.
    showList(con);
    return refuseNoSmallGuest(con);
  }
  feed.ncomp = n;

  // The list, until every code is one of the sixteen; the count stays.
  for (;;) {
    showList(con);
    if (readInts(con, feed.icode, n) != Got::ok) return fail(con, "the component codes");
    if (firstBadCode(feed.icode, n) == 0) break;
    blank(con, 2);
    line(con, blanks(20) + "SORRY, THERE IS AN INVALID SELECTION");
    line(con, blanks(16) + "Only Input Values from 1-16 Are Valid Choices");
    blank(con, 5);
    line(con, " Press RETURN to Continue . . . ");
    line(con);
    if (waitReturn(con, "the RETURN after the invalid-selection message") == Flow::stop) return Flow::stop;
  }

  for (int i = 1; i <= n; ++i) feed.cname(i).set(kSelectName[feed.icode(i) - 1]);

  if (const int i = firstRepeat(feed.icode, n); i != 0) {
    clrscr(con);
    blank(con, 2);
    line(con, "     You have inputted ");
    line(con, blanks(10) + std::string(feed.cname(i).view()));
    line(con, blanks(15) + "more than once.  Please reinput the components.");
    line(con);
    line(con, blanks(10) + "Press Return to continue . . .");
    return waitReturn(con, "the RETURN after the repeated-component message");
  }

  if (n == 1 && feed.icode(1) == 5) {
    line(con);
    line(con, "  n-Butane requires the presence of a small help ");
    line(con, "  guest molecule such as Methane, Xenon, or Nitrogen");
    line(con);
    line(con, " Press RETURN to Continue . . . ");
    return waitReturn(con, "the RETURN after the n-butane message");
  }

  int nsh = 0;
  for (int i = 1; i <= n; ++i) {
    if (feed.icode(i) > kLastNonSh) ++nsh;
  }
  if (nsh == n) return refuseNoSmallGuest(con);

  pick = Pick::done;
  return Flow::go;
}

}  // namespace

// Component selection: the count (1..20) and the substance codes, with the
// checks for codes outside 1..16, repeated codes and feeds without a small
// hydrate guest. Positions stay in the order typed.
Flow compsel(State& st, Console& con) {
  for (;;) {
    Pick pick = Pick::again;
    if (selectOnce(st, con, pick) == Flow::stop) return Flow::stop;
    if (pick == Pick::done) return Flow::go;
  }
}

// Mole fractions of positions 1..ncomp into z. A sum within 0.001 of 1 is
// kept as typed; otherwise the user re-enters them or they are divided by
// the sum. A sum of 0 (or one beyond the float range) cannot be divided by,
// so the fractions are asked for again.
Flow fracin(State& st, Console& con, CompVec& z) {
  const int n = st.feed.ncomp;
  if (n == 1) {
    z(1) = 1.0f;
    return Flow::go;
  }
  for (;;) {
    clrscr(con);
    line(con);
    line(con, " Enter the MOLE FRACTIONS of each Component :");
    float s = 0.0f;
    for (int i = 1; i <= n; ++i) {
      line(con);
      put(con, " Mole Fraction of " + rjust(st.feed.cname(i).view(), 30) + " : ");
      if (readReal(con, z(i)) != Got::ok) return fail(con, "the mole fractions");
      s += z(i);
    }
    if (sumAccepted(s)) return Flow::go;

    blank(con, 2);
    line(con, " The sum of the Mole Fractions is : " + fixed(s, 9, 5));
    line(con);
    line(con, " Do you wish to re-input the Mole Fractions? (Y or N)");
    line(con, " If NOT, the program will normalize the mole fractions.");
    line(con);
    char answer = ' ';
    const Got got = readChar(con, answer);
    if (got == Got::end) return fail(con, "the answer to the re-input question");
    const bool divisible = s != 0.0f && std::isfinite(s);
    if (got == Got::ok && (answer == 'n' || answer == 'N') && divisible) {
      normalise(z, n, s);
      return Flow::go;
    }
  }
}

// The current feed: each name right-aligned in 30 columns and its mole
// fraction in columns 38-45.
Flow feedshow(State& st, Console& con) {
  clrscr(con);
  line(con);
  line(con, blanks(10) + "CURRENT FEED COMPOSITION");
  line(con);
  line(con, "  Component" + blanks(23) + "Mole Fraction");
  for (int i = 1; i <= st.feed.ncomp; ++i) {
    line(con, " " + rjust(st.feed.cname(i).view(), 30) + blanks(6) + fixed(st.feed.zfeed(i), 8, 6));
  }
  blank(con, 2);
  line(con, "  Press RETURN to Continue . . .");
  return waitReturn(con, "the RETURN after the feed display");
}

}  // namespace meldon
