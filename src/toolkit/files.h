// The files of the command-line tools: the text files they read (feed files,
// operating points, measurements) and the files they write (CSV, JSON, SVG).
//
// Reading: only a regular file, at most kMaxInputBytes long with lines of at
// most kMaxInputLine characters, so that a folder, a device such as
// /dev/zero or a stray binary file is refused at once rather than read
// without end.
//
// Writing: every output is checked before anything is computed and found
// where its bytes will go:
//   - "-", /dev/stdout, /dev/fd/1, /proc/self/fd/1, or the very file
//     standard output is redirected into: standard output, written into
//     (after what is already there, never replacing the file);
//   - /dev/stderr and the like: standard error, the same way;
//   - any other descriptor the process holds open for writing (/dev/fd/N,
//     or the file behind it by its own name): written into that descriptor;
//   - a device or a named pipe: written straight into (a named pipe is
//     opened when checked, without waiting: one nobody reads from is
//     refused);
//   - a file (a symbolic link followed to the file it names, existing or
//     not): written to a temporary file beside it, renamed into place.
// Refused before computing: an empty path, a folder, a folder that is
// missing or cannot be written, a name or path longer than the system
// takes, a file of another user in a sticky folder, standard input, a
// descriptor not open for writing, and an output that is the same file or
// stream as an input or another output.
//
// Several outputs are committed together: every temporary file is written
// and closed, the streams and devices written, standard output flushed and
// checked, and only then are the files renamed into place, with SIGINT,
// SIGTERM and SIGHUP held back until the last rename. A failure before the
// renames replaces no file; a failed rename says which outputs were replaced
// already. A signal while temporary files exist removes them before the
// process ends as the signal asks.
//
// Every refusal and failure is a ToolError (status kExitUsage) whose message
// names the option and the path.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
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

// A descriptor closed with the last copy of the Output that holds it.
struct HeldDescriptor {
  int fd = -1;
  ~HeldDescriptor();
};

// An output once checked: where its bytes go.
struct Output {
  enum class To { standardOutput, standardError, descriptor, device, file };
  NamedPath named;
  To to = To::file;
  int fd = -1;           // descriptor: the descriptor of this process it names
  std::string path;      // device: the path opened; file: the file replaced (links followed)
  bool existed = false;  // file: whether the file is there already
  // A named pipe, opened for writing when checked: its reader is there
  // before anything is computed, and waits for the output.
  std::shared_ptr<HeldDescriptor> pipe;
};

// Finds where each output goes and refuses, before anything is computed,
// what could not be written or would destroy a file (see above). The files
// themselves are compared, not their spellings: "./", "..", symbolic links
// (dangling ones too: they name the file they would create) and hard links.
std::vector<Output> checkOutputs(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs);

// Whether one of the outputs is standard output.
bool anyStandardOutput(const std::vector<Output>& outputs);

// Writes contents[k] to outputs[k], all of them or, for the files, none
// (see above); out is standard output, err standard error.
void writeOutputs(const std::vector<Output>& outputs, const std::vector<std::string>& contents,
                  std::ostream& out, std::ostream& err);

// One output checked and written: checkOutputs and writeOutputs.
void writeOutput(const NamedPath& f, std::string_view content, std::ostream& out, std::ostream& err);

// Flushes out and refuses (ToolError) when any write to it failed, for
// example standard output on a full disk or a closed pipe.
void checkStream(std::ostream& out, std::string_view what);

}  // namespace meldon
