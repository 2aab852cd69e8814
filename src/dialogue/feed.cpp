#include "dialogue/feed.h"

namespace meldon {}  // namespace meldon
