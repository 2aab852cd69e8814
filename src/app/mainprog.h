// The main program: banner, units, feed source and the main menu.
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// Runs the whole dialogue on st and con; returns the exit status (0 after
// the end-of-run line, 1 when the input ended or could not be read).
int mainprog(State& st, Console& con);

}  // namespace meldon
