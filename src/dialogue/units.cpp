#include "dialogue/units.h"

namespace meldon {

// Offers the two unit sets and stores the conversion of the chosen one:
// user temperature = tfact*T(K) - toffs, user pressure = pfact*P(atm).
Flow unitsel(State& st, Console& con) {
  for (;;) {
    clrscr(con);
    line(con, "     AVAILABLE UNITS ARE AS FOLLOWS :");
    line(con);
    line(con, "        TEMPERATURE        PRESSURE");
    line(con, "     (1)    Fahrenheit        psia");
    line(con, "     (2)    Kelvin            kPa");
    line(con);
    line(con, " Please select the desired set of Units");
    line(con);
    int iset = 0;
    const Got got = readInt(con, iset);
    if (got == Got::end) return fail(con, "the choice of units");
    if (got == Got::bad) continue;
    Units& u = st.units;
    if (iset == 1) {
      // Fahrenheit: the Rankine temperature is 1.8 times the kelvin one.
      u.tunit.set("F");
      u.toffs = 459.67f;
      u.tfact = 1.8f;
      u.punit.set("psia ");
      u.pfact = 14.696f;  // psia in one atmosphere
      return Flow::go;
    }
    if (iset == 2) {
      u.tunit.set("K");
      u.toffs = 0.0f;
      u.tfact = 1.0f;
      u.punit.set("kPa  ");
      u.pfact = 101.325f;  // kPa in one atmosphere
      return Flow::go;
    }
  }
}

}  // namespace meldon
