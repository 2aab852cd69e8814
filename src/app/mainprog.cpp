#include "app/mainprog.h"

#include <limits>

#include "data/loaders.h"
#include "dialogue/feed.h"
#include "dialogue/feedfile.h"
#include "dialogue/predmenu.h"
#include "dialogue/units.h"

namespace meldon {
namespace {

// What the main menu leaves to: the end of the run, or a restart at the
// banner after the property loader refused the feed.
enum class Menu { stop, restart };

void banner(Console& con) {
  blank(con, 2);
  line(con, blanks(22) + "HYDRATE PREDICTION PROGRAM:  MELDON");
  line(con);
  line(con, blanks(12) + "Equilibrium pressure of natural-gas hydrates in contact");
  line(con, blanks(12) + "with free water, with or without methanol and salts");
  line(con);
  line(con, blanks(30) + "Version 1.0");
  blank(con, 2);
  line(con, blanks(14) + "This program has been designed to provide phase");
  line(con, blanks(14) + " equilibria of hydrates in a manner consistent");
  line(con, blanks(14) + "with available experimental data.  Your comments");
  line(con, blanks(14) + "       and feedback are welcome for future");
  line(con, blanks(14) + "           improvement of the program.");
  blank(con, 2);
  line(con, " Press RETURN to continue . . .");
  line(con);
}

// Feed-source question, until a feed has been obtained from FEED.DAT or the
// keyboard.
Flow feedSource(State& st, Console& con) {
  for (;;) {
    clrscr(con);
    blank(con, 2);
    line(con, "  The program has been designed to allow the user to input ");
    line(con, "  the feed components and composition directly in the ");
    line(con, "  program or through an external file, namely, FEED.DAT.");
    line(con);
    line(con, "  If the user wishes to read the feed components and ");
    line(con, "  composition from FEED.DAT, please make sure the ");
    line(con, "  information is entered correctly into FEED.DAT (user has ");
    line(con, "  to CHANGE the COMPOSITIONS ONLY) and FEED.DAT is in the ");
    line(con, "  same directory as the executable MELDON.EXE file.");
    blank(con, 2);
    line(con, "Are the FEED COMPONENTS and COMPOSITION saved in FEED.DAT (Y or N)?");
    line(con);
    char answer = ' ';
    const Got got = readChar(con, answer);
    if (got == Got::end) return fail(con, "the answer to the FEED.DAT question");
    if (got == Got::bad) continue;
    if (answer == 'y' || answer == 'Y') {
      FeedFile result = FeedFile::missing;
      if (feedrd(st, con, result) == Flow::stop) return Flow::stop;
      if (result == FeedFile::read) return feedshow(st, con);
    } else if (answer == 'n' || answer == 'N') {
      if (compsel(st, con) == Flow::stop) return Flow::stop;
      return fracin(st, con, st.feed.zfeed);
    }
  }
}

// The property loader on the current feed, with its flag cleared first.
int loadProperties(State& st) {
  int ierr = 0;
  propld(st, st.feed.ncomp, st.feed.zfeed, ierr);
  return ierr;
}

// Main menu: the property loader runs after every choice read, before the
// choice is acted on; its failure restarts the run at the banner.
Menu mainMenu(State& st, Console& con) {
  for (;;) {
    clrscr(con);
    line(con, " THE FOLLOWING OPTIONS ARE CURRENTLY AVAILABLE");
    line(con);
    line(con, "   (1) MAIN Program for Equilibrium Hydrate Predictions");
    line(con, "   (2) Display Feed Composition");
    line(con, "   (3) Change Feed Composition");
    line(con, "   (4) Change Program Units");
    line(con, "   (5) DISCARD all Data and begin NEW Problem");
    line(con, "   (6) Exit MELDON Program");
    blank(con, 2);
    int iopt = 0;
    const Got got = readInt(con, iopt);
    if (got == Got::end) {
      (void)fail(con, "the main-menu choice");
      return Menu::stop;
    }
    if (got == Got::bad) continue;

    if (loadProperties(st) == 1) return Menu::restart;

    // A typed -3 acts as 3; -2147483648 has no positive twin and matches nothing.
    Flow flow = Flow::go;
    switch (iopt < 0 && iopt != std::numeric_limits<int>::min() ? -iopt : iopt) {
      case 1:
        flow = predmenu(st, con);
        break;
      case 2:
        flow = feedshow(st, con);
        break;
      case 3:
        flow = fracin(st, con, st.feed.zfeed);
        // Its flag is examined at the next choice.
        if (flow == Flow::go) (void)loadProperties(st);
        break;
      case 4:
        flow = unitsel(st, con);
        break;
      case 5:
        flow = compsel(st, con);
        if (flow == Flow::go) flow = fracin(st, con, st.feed.zfeed);
        if (flow == Flow::go) (void)loadProperties(st);
        break;
      case 6:
        flow = quitask(con);
        break;
      default:
        break;
    }
    if (flow == Flow::stop) return Menu::stop;
  }
}

}  // namespace

int mainprog(State& st, Console& con) {
  for (;;) {
    banner(con);
    if (waitReturn(con, "the RETURN after the banner") == Flow::stop) break;
    st.eos.ieos = 1;  // Soave-Redlich-Kwong
    if (unitsel(st, con) == Flow::stop) break;
    if (feedSource(st, con) == Flow::stop) break;
    if (mainMenu(st, con) == Menu::stop) break;
  }
  con.scr->os->flush();
  return con.status;
}

}  // namespace meldon
