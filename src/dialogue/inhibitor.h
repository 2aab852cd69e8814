// Inhibitor selection of the prediction menu and the salt-mixture entry.
#pragma once

#include "data/arrays.h"
#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// What the prediction menu knows about the inhibitor of the coming prediction.
struct InhChoice {
  int inhon = 0;     // 1 while a prediction with an inhibitor is being served
  int inhsel = 0;    // 0 none, 1 methanol, 2 salt, 3 methanol and salt
  Text<10> saltlbl;  // name shown for the current salt: a salt, or "Mixed Salt"
};

// Asks for the inhibitor(s) and their amounts: wmeoh (weight fraction,
// at most 0.5) and/or wsalt (weight percent). Returns with inhon = 1 and
// inhsel 1, 2 or 3 when a prediction is to follow, with inhon = 0 when the
// user goes back to the prediction menu.
Flow inhibsel(State& st, Console& con, InhChoice& ch);
// Asks for up to 8 salts and, for a mixture, their mole or weight fractions
// within the mixture; sets nsalt, isalt, sname, smolp and swtp (the other
// basis follows from the molar masses) and loads the salt data.
Flow saltmix(State& st, Console& con);
// Writes the composition of a salt mixture (nsalt > 1): an empty line, then
// one line per salt with its mole and weight fraction within the mixture.
void saltblk(State& st);

}  // namespace meldon
