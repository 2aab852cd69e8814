// Why a description of a problem cannot be taken: empty when it can.
#pragma once

#include <string>

namespace meldon {

struct Refusal {
  std::string why;
  explicit operator bool() const { return !why.empty(); }
};

}  // namespace meldon
