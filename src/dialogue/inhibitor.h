// Inhibitor selection of the prediction menu and the salt-mixture entry.
#pragma once

#include "data/arrays.h"
#include "data/state.h"
#include "dialogue/console.h"
#include "problem/codes.h"

namespace meldon {

// What the prediction menu knows about the inhibitor of the coming prediction.
struct InhChoice {
  InhibitorKind kind = InhibitorKind::none;  // the inhibitors chosen; none: a prediction without one
  Text<10> saltlbl;                          // name shown for the current salt: a salt, or "Mixed Salt"
};

// Asks for the inhibitor(s) and their amounts: wmeoh (weight fraction,
// at most 0.5) and/or wsalt (weight percent). Returns with the kind chosen
// (methanol, salt, or both) when a prediction is to follow, with none when
// the user goes back to the prediction menu.
Flow inhibsel(State& st, Console& con, InhChoice& ch);
// Asks for up to 8 salts and, for a mixture, their mole or weight fractions
// within the mixture; sets nsalt, isalt, sname, smolp and swtp (the other
// basis follows from the molar masses) and loads the salt data.
Flow saltmix(State& st, Console& con);
// Writes the composition of a salt mixture (nsalt > 1): an empty line, then
// one line per salt with its mole and weight fraction within the mixture.
void saltblk(State& st);

}  // namespace meldon
