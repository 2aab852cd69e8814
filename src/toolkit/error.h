// The one error of the command-line tools: a message and the exit status.
// Tool code throws it; the tool's entry point alone prints
// "program: message" on standard error and exits with the status.
#pragma once

#include <string>
#include <utility>

namespace meldon {

// Exit statuses, as the classic text tools use them.
inline constexpr int kExitOk = 0;        // done: every result computed
inline constexpr int kExitNoResult = 1;  // a result out of range, not converged, not found
inline constexpr int kExitUsage = 2;     // trouble: the command line or a file refused

struct ToolError {
  int status = kExitUsage;
  std::string message;
};

// A refusal of the command line: status 2, "option: why".
inline ToolError usageError(const std::string& option, const std::string& why) {
  return {kExitUsage, option.empty() ? why : option + ": " + why};
}

}  // namespace meldon
