#include "toolkit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "toolkit/error.h"

namespace meldon {

namespace fs = std::filesystem;

namespace {

// Bytes read from an input file at a time.
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

std::string why(int err) {
  return std::strerror(err);
}

// Closes a descriptor on every path out of a function.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now; false, with errno set, when the close failed.
  bool close() {
    const int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

// The file a path names once a symbolic link is followed: writing "through"
// a link replaces the file it points to.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(p, ec))) {
    const fs::path target = fs::weakly_canonical(p, ec);
    if (!ec) return target;
  }
  return p;
}

// The folder a file is written into.
fs::path folderOf(const fs::path& p) {
  const fs::path parent = p.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// Whether two paths name the same file: the files themselves when both
// exist (hard links, symbolic links, "./" and ".." included), else the
// paths once made absolute and resolved as far as they exist.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const bool ia = fs::exists(a, ea);
  const bool ib = fs::exists(b, eb);
  if (ia && ib) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
  }
  if (ia != ib) return false;
  std::error_code ec1, ec2;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
  return !ec1 && !ec2 && ca == cb;
}

// Writes all of content to fd, resuming after partial writes and signals.
bool writeAll(int fd, std::string_view content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The permission bits a new file gets: those of the file it replaces, or
// what the umask leaves of rw-rw-rw-.
mode_t newFileMode(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string tooLargeText(const std::string& path, std::size_t maxBytes) {
  return path + " is larger than " + std::to_string(maxBytes) +
         " bytes, far more than a feed, points or measurement file holds";
}

}  // namespace

bool isStdout(const NamedPath& f) {
  return f.path == kStdoutPath;
}

void checkInputLimits(const NamedPath& f, const std::string& text, std::size_t maxBytes,
                      std::size_t maxLine) {
  const std::string& path = f.path;
  if (text.size() > maxBytes) throw usageError(f.option, tooLargeText(path, maxBytes));
  std::size_t start = 0;
  int line = 1;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t len = end - start;
    if (len > 0 && text[end - 1] == '\r') --len;
    if (len > maxLine) {
      throw usageError(f.option, path + " line " + std::to_string(line) + " is longer than " +
                                     std::to_string(maxLine) + " characters");
    }
    start = end + 1;
    ++line;
  }
}

std::string readInputFile(const NamedPath& f, std::size_t maxBytes, std::size_t maxLine) {
  const std::string& path = f.path;
  if (path.empty()) throw usageError(f.option, "the path is empty");
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) throw usageError(f.option, "cannot open " + path + ": no such file");
  if (fs::is_directory(st)) throw usageError(f.option, path + " is a folder, not a file");
  if (!fs::is_regular_file(st)) {
    throw usageError(f.option, path + " is not a regular file (a device or a pipe cannot be read)");
  }
  // Opened without waiting and checked again: the file may have been
  // replaced since.
  Fd fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (fd.fd < 0) throw usageError(f.option, "cannot open " + path + ": " + why(errno));
  struct stat fst {};
  if (::fstat(fd.fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
    throw usageError(f.option, path + " is not a regular file (a device or a pipe cannot be read)");
  }
  const std::string tooLarge = tooLargeText(path, maxBytes);
  if (static_cast<std::size_t>(fst.st_size) > maxBytes) throw usageError(f.option, tooLarge);

  std::string text;
  char buf[kReadChunk];
  for (;;) {
    const ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw usageError(f.option, "cannot read " + path + ": " + why(errno));
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) throw usageError(f.option, tooLarge);
    text.append(buf, static_cast<std::size_t>(n));
  }

  checkInputLimits(f, text, maxBytes, maxLine);
  return text;
}

void checkOutputs(const std::vector<NamedPath>& inputs, const std::vector<NamedPath>& outputs) {
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const NamedPath& o = outputs[k];
    if (o.path.empty()) throw usageError(o.option, "the path is empty");
    if (isStdout(o)) {
      for (std::size_t j = 0; j < k; ++j) {
        if (isStdout(outputs[j])) {
          throw usageError(o.option, "standard output (-) is already the output of " + outputs[j].option);
        }
      }
      continue;
    }
    const fs::path target = resolved(o.path);
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (fs::is_directory(st)) throw usageError(o.option, o.path + " is a folder, not a file");
    if (fs::exists(st) && !fs::is_regular_file(st)) {
      // A device or a pipe is written straight into.
      if (::access(target.c_str(), W_OK) != 0) throw usageError(o.option, "cannot write " + o.path);
    } else {
      const fs::path folder = folderOf(target);
      if (!fs::is_directory(folder, ec)) {
        throw usageError(o.option,
                         "cannot write " + o.path + ": the folder " + folder.string() + " does not exist");
      }
      if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw usageError(o.option,
                         "cannot write " + o.path + ": the folder " + folder.string() + " is not writable");
      }
      if (fs::exists(st) && ::access(target.c_str(), W_OK) != 0) {
        throw usageError(o.option, "cannot write " + o.path + ": the file is not writable");
      }
    }
    for (const NamedPath& in : inputs) {
      if (!in.path.empty() && !isStdout(in) && sameFile(o.path, in.path)) {
        throw usageError(o.option, o.path + " is the input file of " +
                                       (in.option.empty() ? "the command" : in.option) +
                                       "; it would be overwritten");
      }
    }
    for (std::size_t j = 0; j < k; ++j) {
      const NamedPath& other = outputs[j];
      if (!isStdout(other) && !other.path.empty() && sameFile(o.path, other.path)) {
        throw usageError(o.option, o.path + " is also the output of " + other.option);
      }
    }
  }
}

void checkStream(std::ostream& out, std::string_view what) {
  out.flush();
  if (!out) throw ToolError{kExitUsage, "cannot write " + std::string(what)};
}

void writeOutput(const NamedPath& f, std::string_view content, std::ostream& out) {
  if (isStdout(f)) {
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    checkStream(out, "standard output (" + f.option + " -)");
    return;
  }
  const fs::path target = resolved(f.path);
  std::error_code ec;
  const fs::file_status st = fs::status(target, ec);
  const auto fail = [&](const std::string& what, int err) {
    return usageError(f.option, "cannot write " + f.path + ": " + what + ": " + why(err));
  };

  if (fs::exists(st) && !fs::is_regular_file(st)) {
    // A device or a pipe: no temporary file can stand in for it.
    Fd fd{::open(target.c_str(), O_WRONLY | O_CLOEXEC)};
    if (fd.fd < 0) throw fail("open", errno);
    if (!writeAll(fd.fd, content)) throw fail("write", errno);
    if (!fd.close()) throw fail("close", errno);
    return;
  }

  const fs::path folder = folderOf(target);
  std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  Fd fd{::mkstemp(tmpl.data())};
  if (fd.fd < 0) throw fail("cannot create a temporary file in " + folder.string(), errno);
  const std::string tmp = tmpl;
  const auto abandon = [&](const std::string& what, int err) {
    ::unlink(tmp.c_str());
    const bool existed = fs::exists(st);
    return usageError(f.option, "cannot write " + f.path + ": " + what + ": " + why(err) +
                                    (existed ? "; the file was left as it was" : "; nothing was written"));
  };
  if (::fchmod(fd.fd, newFileMode(target)) != 0) {
    const int err = errno;
    throw abandon("fchmod", err);
  }
  if (!writeAll(fd.fd, content)) {
    const int err = errno;
    throw abandon("write", err);
  }
  if (!fd.close()) {
    const int err = errno;
    throw abandon("close", err);
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    throw abandon("rename", err);
  }
}

}  // namespace meldon
