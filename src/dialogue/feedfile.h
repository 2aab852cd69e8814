// The feed file FEED.DAT in the current directory.
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

enum class FeedFile { read, missing, unreadable };

// Reads FEED.DAT into the feed; result tells whether it was read, missing or
// unreadable (the last two after their message and pause).
Flow feedrd(State& st, Console& con, FeedFile& result);

}  // namespace meldon
