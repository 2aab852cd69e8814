#include "dialogue/units.h"

#include "problem/units.h"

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
    if (iset == 1 || iset == 2) {
      unitset(st.units, iset);
      return Flow::go;
    }
  }
}

}  // namespace meldon
