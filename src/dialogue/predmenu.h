// Prediction menu and result screen.
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// Runs the prediction menu until the user returns to the main menu (go) or
// the run ends (stop).
Flow predmenu(State& st, Console& con);

}  // namespace meldon
