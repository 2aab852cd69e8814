// Units of measure: Fahrenheit with psia, or kelvin with kPa.
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// Asks for the set of units and stores tunit, punit, toffs, tfact, pfact.
Flow unitsel(State& st, Console& con);

}  // namespace meldon
