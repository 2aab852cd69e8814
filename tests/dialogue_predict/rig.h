// A program state and a console on string streams, for driving one screen
// of the prediction dialogue in the test process.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "data/state.h"
#include "dialogue/console.h"

namespace meldon::test {

struct Rig {
  std::unique_ptr<State> st = std::make_unique<State>();
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  Console con;

  explicit Rig(std::string input = {}) : in(std::move(input)) {
    st->scr.os = &out;
    con = Console{&in, &st->scr, &err, 0};
  }
};

// The screen text of clrscr: 26 empty lines.
inline std::string cleared() {
  return std::string(26, '\n');
}

}  // namespace meldon::test
