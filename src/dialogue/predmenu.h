// Prediction menu and result screen.
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// Runs the prediction menu until the user returns to the main menu (go) or
// the run ends (stop).
Flow predmenu(State& st, Console& con);
// Asks whether the run is to end, in either menu: go to show the menu again,
// stop once the end-of-run line is written.
Flow quitask(Console& con);

}  // namespace meldon
