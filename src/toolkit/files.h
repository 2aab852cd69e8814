// The files of the command-line tools: the text files they read (feed files,
// operating points, measurements) and the files they write (CSV, SVG).
//
// Reading: only a regular file, at most kMaxInputBytes long with lines of at
// most kMaxInputLine characters, so that a folder, a device such as
// /dev/zero or a stray binary file is refused at once rather than read
// without end.
//
// Writing: every output is checked before anything is computed (not empty,
// its folder there and writable, not the same file as an input or another
// output), then written to a temporary file beside it, each write and the
// close checked, and renamed into place: a failure leaves an existing file
// as it was. "-" is standard output.
//
// Every refusal and failure is a ToolError (status kExitUsage) whose message
// names the option and the path.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace meldon {

// Limits of an input file: far above any feed file (16 lines), points file
// or measurement file a person writes, far below what would cost memory or
// time.
inline constexpr std::size_t kMaxInputBytes = std::size_t{1} << 20;  // 1 MiB
inline constexpr std::size_t kMaxInputLine = 4096;                   // characters, line end excluded

// A file named on the command line, with the option that named it ("" for
// a positional argument).
struct NamedPath {
  std::string option;
  std::string path;
};

// Refuses the text of the input f when it is larger than maxBytes or holds a
// line longer than maxLine (line end excluded).
void checkInputLimits(const NamedPath& f, const std::string& text, std::size_t maxBytes = kMaxInputBytes,
                      std::size_t maxLine = kMaxInputLine);

// The output path that means standard output.
inline constexpr std::string_view kStdoutPath = "-";
bool isStdout(const NamedPath& f);

// The whole text of an input file. Refuses an empty path, a path that does
// not exist, anything but a regular file (a folder, a device, a pipe), a
// file larger than maxBytes and a line longer than maxLine. Reads at most
// maxBytes + 1 bytes whatever the file claims to be.
std::string readInputFile(const NamedPath& f, std::size_t maxBytes = kMaxInputBytes,
                          std::size_t maxLine = kMaxInputLine);

// Refuses, before anything is computed, an output with an empty path, one
// that is a folder, one whose folder does not exist or cannot be written,
// one that is the same file as an input or another output (the files
// themselves compared: through "./", "..", symbolic links and hard links),
// and two outputs on standard output.
void checkOutputs(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs);

// Writes content to the output f: to out for "-", straight into an existing
// device or pipe (/dev/null, a process substitution), otherwise through a
// temporary file in the destination's folder that replaces the destination
// only once everything was written and closed. A symbolic link is followed:
// the file it points to is replaced, the link stays. On failure the
// temporary file is removed and the destination left as it was.
void writeOutput(const NamedPath& f, std::string_view content, std::ostream& out);

// Flushes out and refuses (ToolError) when any write to it failed, for
// example standard output on a full disk or a closed pipe.
void checkStream(std::ostream& out, std::string_view what);

}  // namespace meldon
