#include "dialogue/results.h"

#include <string>
#include <string_view>

#include "hydrate/solver.h"
#include "problem/phase.h"

namespace meldon {
namespace {

// Writes text into the line s from column col (1-based) on, over whatever
// stands there, and pads with blanks up to that column.
void place(std::string& s, int col, std::string_view text) {
  const auto at = static_cast<std::size_t>(col - 1);
  if (s.size() < at + text.size()) s.resize(at + text.size(), ' ');
  s.replace(at, text.size(), text);
}

// A table row: the component name from column 3, then numbers of six
// places and four decimals from the given columns (the first, column 30,
// covers the blank that ends the 28-character name).
std::string rowStart(const State& st, int i) {
  return "  " + std::string(st.feed.cname(i).view());
}

constexpr std::string_view kStrnam[kMaxStruc] = {"STRUCTURE I ", "STRUCTURE II", "STRUCTURE H "};

}  // namespace

void phasecnd(State& st, float t, float tice, int flag) {
  // The fluid phases as reported (one phase where the flash's two are equal
  // and the fluid is stable, a dense gas as the gas, the split the flash
  // missed); the composition table follows.
  const ShownPhases shown = shownPhases(st, t);
  st.phase.iphase = static_cast<int>(shown.fluids);
  if (shown.resplit) {
    st.phase.xph1 = shown.x;
    st.phase.xph2 = shown.y;
  }
  const std::string title = phaseTitle(phaseCondition(shown.fluids, t, tice));
  blank(st.scr, 2);
  if (flag == 0) {
    line(st.scr, blanks(10) + title);
  } else {
    line(st.scr, blanks(5) + title + " WITH INHIBITOR(S)");
  }
}

Flow cagetab(State& st, Console& con, int istruc) {
  const int ksmall = istruc == 1 ? 1 : 3;
  const int klarge = istruc == 1 ? 2 : 4;

  blank(con, 2);
  line(con, blanks(11) + "Equilibrium Hydrate : " + std::string(kStrnam[istruc - 1]));
  blank(con, 1);
  if (phasetab(st, con, istruc) == Flow::stop) return Flow::stop;

  blank(con, 1);
  line(con, "   Fractional Occupancy of Cages");
  blank(con, 1);
  std::string head;
  place(head, 31, "SMALL");
  place(head, 41, "LARGE");
  line(con, head);
  for (int i = 1; i <= st.feed.ncomp; ++i) {
    std::string s = rowStart(st, i);
    place(s, 30, fixed(st.phase.theta(ksmall, i), 6, 4));
    place(s, 40, fixed(st.phase.theta(klarge, i), 6, 4));
    line(con, s);
  }
  return Flow::go;
}

Flow phasetab(State& st, Console& con, int istruc) {
  CompVec xhyd;
  hydcmp(st, istruc, xhyd);

  const int ncomp = st.feed.ncomp;
  const int iphase = st.phase.iphase;
  const bool twophase = iphase != 0 && iphase != 1;
  // A single fluid phase has the composition of the feed.
  if (iphase == 0) {
    for (int i = 1; i <= ncomp; ++i) st.phase.xph1(i) = st.feed.zfeed(i);
  } else if (iphase == 1) {
    for (int i = 1; i <= ncomp; ++i) st.phase.xph2(i) = st.feed.zfeed(i);
  }

  line(con, blanks(8) + "Composition of Phases at Equilibrium (moles)");
  blank(con, 1);
  std::string head;
  place(head, 30, " FEED");
  place(head, 40, "WATER");
  if (twophase) {
    place(head, 49, " VAPOR");
    place(head, 59, " LIQUID");
    place(head, 69, " HYDRATE");
  } else {
    place(head, 49, iphase == 0 ? " LIQUID" : " VAPOR");
    place(head, 59, " HYDRATE");
  }
  line(con, head);

  for (int i = 1; i <= ncomp; ++i) {
    std::string s = rowStart(st, i);
    place(s, 30, fixed(st.feed.zfeed(i), 6, 4));
    place(s, 40, fixed(st.phase.xaq(i), 6, 4));
    if (twophase) {
      place(s, 50, fixed(st.phase.xph2(i), 6, 4));
      place(s, 60, fixed(st.phase.xph1(i), 6, 4));
      place(s, 70, fixed(xhyd(i), 6, 4));
    } else {
      place(s, 50, fixed(iphase == 0 ? st.phase.xph1(i) : st.phase.xph2(i), 6, 4));
      place(s, 60, fixed(xhyd(i), 6, 4));
    }
    line(con, s);
  }

  blank(con, 1);
  line(con, "  Press RETURN to Continue . . . ");
  if (waitReturn(con, "the RETURN after the phase-composition table") == Flow::stop) return Flow::stop;
  return Flow::go;
}

}  // namespace meldon
