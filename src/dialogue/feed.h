// Feed composition entry and display at the keyboard.
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// Asks for the number of components and their codes; sets ncomp, icode, cname.
Flow compsel(State& st, Console& con);
// Asks for the mole fraction of every component into z, with the sum check.
Flow fracin(State& st, Console& con, CompVec& z);
// Shows the current feed and pauses.
Flow feedshow(State& st, Console& con);

}  // namespace meldon
