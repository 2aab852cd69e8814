#include "dialogue/feedfile.h"

namespace meldon {}  // namespace meldon
