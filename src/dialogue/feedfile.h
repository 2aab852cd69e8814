// The feed file FEED.DAT in the current directory (its record format:
// problem/feedfile.h).
#pragma once

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon {

// read: the feed is set. missing, unreadable: no such file, or a record that
// cannot be read (fewer than 16 lines included). empty: every fraction is 0.
// The last three leave the feed untouched, after their message and pause.
enum class FeedFile { read, missing, unreadable, empty };

// Reads FEED.DAT into the feed; result tells whether it was read, missing,
// unreadable or empty (the last three after their message and pause).
Flow feedrd(State& st, Console& con, FeedFile& result);

}  // namespace meldon
