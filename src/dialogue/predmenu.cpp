#include "dialogue/predmenu.h"

namespace meldon {

Flow predmenu(State&, Console&) { return Flow::go; }

}  // namespace meldon
