#include "dialogue/units.h"

namespace meldon {}  // namespace meldon
