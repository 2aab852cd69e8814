#include "dialogue/inhibitor.h"

#include <string>
#include <string_view>

#include "data/loaders.h"
#include "problem/inhibitor.h"

namespace meldon {
namespace {

// Reads an amount that cannot be negative. A malformed or negative entry is
// read again without repeating the prompt; a typed -0 is kept as 0.
Flow readAmount(Console& con, float& value, std::string_view what) {
  for (;;) {
    float v = 0.0f;
    const Got got = readReal(con, v);
    if (got == Got::end) return fail(con, what);
    if (got == Got::ok && v >= 0.0f) {
      value = v == 0.0f ? 0.0f : v;
      return Flow::go;
    }
  }
}

// Methanol weight percent, stored as a weight fraction of at most 0.5.
Flow askMeoh(State& st, Console& con) {
  blank(con, 1);
  line(con, " Enter the WEIGHT PERCENT of Methanol (up to 50wt%)");
  blank(con, 1);
  float pct = 0.0f;
  if (readAmount(con, pct, "the weight percent of methanol") == Flow::stop) return Flow::stop;
  st.inh.wmeoh = methanolFraction(pct);
  return Flow::go;
}

// Salt weight percent in the free water, stored as typed.
Flow askSalt(State& st, Console& con) {
  blank(con, 1);
  line(con, " Enter the WEIGHT PERCENT of the Salt or Salt Mixture in the free water");
  blank(con, 1);
  return readAmount(con, st.inh.wsalt, "the weight percent of salt");
}

// Where the fraction entry goes after a sum other than one.
enum class SumAnswer { reenter, normalise, stop };

// Shows the sum of the fractions and asks whether to type them again.
SumAnswer askSum(Console& con, double sum) {
  blank(con, 3);
  line(con, " The mole fractions entered sum to " + fixed(static_cast<float>(sum), 5, 2));
  line(con, " Do you wish to re-input the mole fractions (Y or N)?");
  line(con, " If NOT, the program will Normalize the mole or weightfractions.");
  blank(con, 1);
  for (;;) {
    char answer = ' ';
    const Got got = readChar(con, answer);
    if (got == Got::end) {
      (void)fail(con, "the answer to the re-input question of the salt fractions");
      return SumAnswer::stop;
    }
    if (got != Got::ok) continue;
    if (answer == 'y' || answer == 'Y') return SumAnswer::reenter;
    if (answer == 'n' || answer == 'N') return SumAnswer::normalise;
  }
}

// Fractions of the salts within the mixture, on the mole or the weight
// basis, with the other basis computed from the molar masses smw.
Flow saltfrac(State& st, Console& con) {
  const int n = st.inh.nsalt;
  for (;;) {
    // Basis of the fractions.
    clrscr(con);
    blank(con, 1);
    line(con, "  You will need to enter the fraction of each salt in ");
    line(con, "     the salt mixture (not in the free water).  Do you want to use (M)ole or ");
    line(con, "     (W)eight Fractions for each salt?");
    blank(con, 1);
    char basis = ' ';
    const Got got = readChar(con, basis);
    if (got == Got::end) return fail(con, "the basis of the salt fractions");
    if (got != Got::ok) continue;
    clrscr(con);
    const bool weight = basis == 'w' || basis == 'W';
    if (!weight && basis != 'm' && basis != 'M') continue;

    // The fractions; a malformed or negative entry, or fractions that sum
    // to zero, clear the screen and ask for all of them again.
    bool reenter = false;
    for (bool retry = true; retry;) {
      retry = false;
      saltld(st);
      SaltVec& frac = weight ? st.inh.swtp : st.inh.smolp;
      blank(con, 1);
      line(con, weight ? " Enter the Weight Fraction of each Salt in the salt mixture"
                       : " Enter the Mole Fraction of each Salt in the salt mixture");
      blank(con, 1);
      for (int i = 1; i <= n && !retry; ++i) {
        blank(con, 1);
        put(con, std::string(weight ? " Weight Fraction of " : " Mole Fraction of ") +
                     std::string(st.salt.sname(i).view()) + "  :   ");
        float v = 0.0f;
        const Got g = readReal(con, v);
        if (g == Got::end)
          return fail(con, weight ? "the weight fraction of a salt" : "the mole fraction of a salt");
        if (g != Got::ok || v < 0.0f) {
          retry = true;
        } else {
          frac(i) = v;
        }
      }
      const double sum = retry ? 0.0 : saltFractionSum(frac, n);
      if (sum == 0.0) retry = true;
      if (retry) {
        clrscr(con);
        continue;
      }

      if (sum != 1.0) {
        const SumAnswer answer = askSum(con, sum);
        if (answer == SumAnswer::stop) return Flow::stop;
        if (answer == SumAnswer::reenter) {
          reenter = true;
          break;
        }
        normaliseSaltFractions(frac, n, sum);
      }
      otherSaltBasis(st.inh.isalt, n, frac, weight, weight ? st.inh.smolp : st.inh.swtp);
    }
    if (!reenter) return Flow::go;
  }
}

// The inhibitors of the selection screen's choices (1) to (3).
constexpr InhibitorKind kChoiceKinds[] = {InhibitorKind::methanol, InhibitorKind::salt,
                                          InhibitorKind::methanolAndSalt};

}  // namespace

void saltblk(State& st) {
  blank(st.scr, 1);
  for (int i = 1; i <= st.inh.nsalt; ++i) {
    const std::string name(st.salt.sname(i).view());
    const std::string lead = i == 1 ? blanks(10) + "Mixed Salt consists of :  " : blanks(36);
    line(st.scr, lead + fixed(st.inh.smolp(i), 6, 4) + " mol% " + name + " | " + fixed(st.inh.swtp(i), 6, 4) +
                     " wt% " + name);
  }
}

Flow saltmix(State& st, Console& con) {
  for (;;) {
    // Number of salts.
    clrscr(con);
    line(con, " THERMODYNAMIC INHIBITION WITH SALT(S)");
    blank(con, 1);
    blank(con, 1);
    line(con, " Enter the NUMBER of Salts in the Mixture (up to 8)");
    blank(con, 1);
    int n = 0;
    const Got got = readInt(con, n);
    if (got == Got::end) return fail(con, "the number of salts");
    if (got != Got::ok) continue;
    if (n > kMaxSalt || n < 1) {
      blank(con, 2);
      line(con, "    Sorry, the program cannot handle more than " + ifield(kMaxSalt, 2) + ".");
      blank(con, 5);
      line(con, blanks(16) + "Press RETURN to Continue . . .");
      blank(con, 1);
      if (waitReturn(con, "the RETURN after the too-many-salts message") == Flow::stop) return Flow::stop;
      continue;
    }

    // The salts, from the list.
    Vec<int, kMaxSalt> codes;
    for (;;) {
      clrscr(con);
      blank(con, 1);
      line(con, "    THE FOLLOWING PURE SALTS ARE AVAILABLE :  ");
      blank(con, 1);
      line(con, "  (1) NaCl         (4) KBr         (6) CaCl2");
      line(con, "  (2) Na2SO4       (5) KCl         (7) MgCl2");
      line(con, "  (3) NaF                          (8) SrCl2");
      blank(con, 1);
      blank(con, 1);
      line(con, " Enter the INDEX NUMBER of the desired Salt(s)");
      blank(con, 1);
      const Got g = readInts(con, codes, n);
      if (g == Got::end) return fail(con, "the index numbers of the salts");
      if (g == Got::ok) break;
    }
    bool valid = true;
    for (int i = 1; i <= n && valid; ++i) valid = codes(i) >= 1 && codes(i) <= kMaxSalt;
    if (!valid) {
      blank(con, 2);
      line(con, blanks(20) + "SORRY, THERE IS AN INVALID SELECTION");
      line(con, blanks(16) + "Only Input Values from 1-8 Are Valid Choices");
      blank(con, 5);
      line(con, " Press RETURN to Continue . . . ");
      blank(con, 1);
      if (waitReturn(con, "the RETURN after the invalid salt selection") == Flow::stop) return Flow::stop;
      continue;
    }

    // A valid brine: it replaces the current one.
    st.inh.nsalt = n;
    for (int i = 1; i <= n; ++i) {
      st.inh.isalt(i) = codes(i);
      st.salt.sname(i).set(saltName(codes(i)));
    }
    if (n == 1) {
      st.inh.smolp(1) = 1.0f;
    } else if (saltfrac(st, con) == Flow::stop) {
      return Flow::stop;
    }
    saltld(st);
    return Flow::go;
  }
}

Flow inhibsel(State& st, Console& con, InhChoice& ch) {
  for (;;) {
    clrscr(con);
    blank(con, 1);
    line(con, "     Current Salt is :  " + std::string(ch.saltlbl.view()));
    if (st.inh.nsalt > 1) saltblk(st);
    blank(con, 3);
    line(con, "     Please select the inhibitor(s) to be used.");
    blank(con, 1);
    line(con, "          (1)  Methanol");
    line(con, "          (2)  Salt");
    line(con, "          (3)  Methanol/Salt mixture");
    blank(con, 1);
    line(con, "          (4)  Specify new pure salt or salt mixture");
    blank(con, 1);
    line(con, "          (5)  Return to Previous Menu");
    blank(con, 2);
    int choice = 0;
    const Got got = readInt(con, choice);
    if (got == Got::end) return fail(con, "the choice of inhibitor");
    if (got != Got::ok) continue;

    switch (choice) {
      case 1:
      case 2:
      case 3:
        ch.kind = kChoiceKinds[choice - 1];
        if (hasMethanol(ch.kind) && askMeoh(st, con) == Flow::stop) return Flow::stop;
        if (hasSalt(ch.kind)) return askSalt(st, con);
        return Flow::go;
      case 4:
        if (saltmix(st, con) == Flow::stop) return Flow::stop;
        if (st.inh.nsalt == 1) {
          ch.saltlbl.set(std::string(st.salt.sname(1).view()) + "    ");
        } else {
          ch.saltlbl.set("Mixed Salt");
        }
        break;
      case 5:
        ch.kind = InhibitorKind::none;
        return Flow::go;
      default:
        break;
    }
  }
}

}  // namespace meldon
