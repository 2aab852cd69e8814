#include "toolkit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "toolkit/error.h"

namespace meldon {

namespace fs = std::filesystem;

namespace {

// Bytes read from an input file at a time.
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

// The longest path the system takes, in bytes (PATH_MAX counts the
// terminating zero).
constexpr std::size_t kMaxPathBytes = PATH_MAX - 1;
// Symbolic links followed from an output to the file it names, as the
// system's own limit (ELOOP).
constexpr int kMaxLinks = 40;
// The random part of a temporary file's name, and the characters around
// the destination's name: ".NAME.XXXXXX".
constexpr std::size_t kTemporaryExtra = 8;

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

std::string tooLargeText(const std::string& path, std::size_t maxBytes) {
  return path + " is larger than " + std::to_string(maxBytes) +
         " bytes, far more than a feed, points or measurement file holds";
}

// ---------------------------------------------------------------- paths

// The folder part of a path with its final slash ("" for a bare name), and
// the name after it.
std::string folderPart(const std::string& p) {
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string namePart(const std::string& p) {
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The folder a path's file lives in, as a path the system takes.
std::string folderOf(const std::string& p) {
  const std::string f = folderPart(p);
  return f.empty() ? std::string(".") : f;
}

// The folder without its final slash, for messages ("/" stays).
std::string folderText(const std::string& p) {
  std::string f = folderOf(p);
  if (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

// The real path of an existing folder, or "" when it cannot be found.
std::string realFolder(const std::string& folder) {
  char buf[PATH_MAX];
  return ::realpath(folder.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// The longest file name the folder's file system takes.
std::size_t nameMax(const std::string& folder) {
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<std::size_t>(n) : static_cast<std::size_t>(NAME_MAX);
}

// The template of the temporary file written beside path (".NAME.XXXXXX"
// in its folder), the name cut short where it would exceed the file
// system's name limit or the path limit; "" when the folder's path leaves
// no room for any temporary name.
std::string temporaryTemplate(const std::string& path) {
  const std::string folder = folderPart(path);
  const std::string name = namePart(path);
  const std::size_t limit = nameMax(folderOf(path));
  if (limit < kTemporaryExtra || folder.size() + kTemporaryExtra > kMaxPathBytes) return "";
  const std::size_t keep =
      std::min({name.size(), limit - kTemporaryExtra, kMaxPathBytes - folder.size() - kTemporaryExtra});
  return folder + "." + name.substr(0, keep) + ".XXXXXX";
}

// The descriptor of this process a path names by way of /proc (/dev/fd/N,
// /dev/stdout, /proc/self/fd/N, /proc/thread-self/fd/N, ...), or -1.
int descriptorNamed(const std::string& p) {
  const std::string name = namePart(p);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  const std::string real = realFolder(folderOf(p));
  const std::string self = "/proc/" + std::to_string(::getpid());
  const bool fdFolder = real == self + "/fd";
  const bool taskFolder =
      real.rfind(self + "/task/", 0) == 0 && real.size() > 3 && real.compare(real.size() - 3, 3, "/fd") == 0;
  return fdFolder || taskFolder ? std::stoi(name) : -1;
}

// The descriptors this process holds open: standard output and standard
// error first, the others in order, standard input last.
std::vector<int> openDescriptors() {
  std::vector<int> fds;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) continue;
      const int fd = std::stoi(n);
      if (fd != own) fds.push_back(fd);
    }
    ::closedir(d);
  } else {
    for (int fd = 0; fd < 1024; ++fd) fds.push_back(fd);
  }
  const auto rank = [](int fd) { return fd == 1 ? -2 : fd == 2 ? -1 : fd == 0 ? INT_MAX : fd; };
  std::sort(fds.begin(), fds.end(), [&](int a, int b) { return rank(a) < rank(b); });
  return fds;
}

// A descriptor of this process open on the regular file st, or -1.
int descriptorOn(const struct stat& st) {
  for (const int fd : openDescriptors()) {
    struct stat fst {};
    if (::fstat(fd, &fst) == 0 && S_ISREG(fst.st_mode) && fst.st_dev == st.st_dev &&
        fst.st_ino == st.st_ino) {
      return fd;
    }
  }
  return -1;
}

ToolError cannotWrite(const NamedPath& o, const std::string& reason) {
  return usageError(o.option, "cannot write " + o.path + ": " + reason);
}

void checkLength(const NamedPath& o, const std::string& p) {
  if (p.size() > kMaxPathBytes) {
    const bool followed = p != o.path;
    throw cannotWrite(o, std::string(followed ? "the path its symbolic link names" : "the path") + " is " +
                             std::to_string(p.size()) + " bytes long, more than the " +
                             std::to_string(kMaxPathBytes) + " the system takes");
  }
}

ToolError nameTooLong(const NamedPath& o, const std::string& name, std::size_t limit) {
  return cannotWrite(o, "the file name is " + std::to_string(name.size()) + " bytes long, more than the " +
                            std::to_string(limit) + " its file system takes");
}

// Why the system refused to look up path p (lstat, stat) for the output o.
ToolError lookupError(const NamedPath& o, const std::string& p, int err) {
  switch (err) {
    case ENAMETOOLONG: {
      const std::string name = namePart(p);
      const std::size_t limit = nameMax(folderOf(p));
      if (name.size() > limit) return nameTooLong(o, name, limit);
      return cannotWrite(o, "a folder's name in the path is longer than its file system takes");
    }
    case ENOTDIR:
      return cannotWrite(o, "a part of the path before " + namePart(p) + " is not a folder");
    case ELOOP:
      return cannotWrite(o, "too many levels of symbolic links");
    case EACCES:
      return cannotWrite(o, "the folder " + folderText(p) + " cannot be searched (permission denied)");
    default:
      return cannotWrite(o, why(err));
  }
}

// The file a symbolic link names: its text, relative to the link's folder
// unless absolute.
std::string linkTarget(const NamedPath& o, const std::string& p) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
  if (n < 0) throw lookupError(o, p, errno);
  if (static_cast<std::size_t>(n) >= sizeof buf)
    throw cannotWrite(o, "its symbolic link names too long a path");
  const std::string target(buf, static_cast<std::size_t>(n));
  return target.front() == '/' ? target : folderPart(p) + target;
}

// An output on a descriptor of this process.
Output onDescriptor(Output r, int fd) {
  const NamedPath& o = r.named;
  if (fd == 0) throw cannotWrite(o, "it is standard input, which is not written");
  r.fd = fd;
  if (fd == 1) {
    r.to = Output::To::standardOutput;
    return r;
  }
  if (fd == 2) {
    r.to = Output::To::standardError;
    return r;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) throw cannotWrite(o, "it names descriptor " + std::to_string(fd) + ", which is not open");
  if ((flags & O_ACCMODE) == O_RDONLY) {
    throw cannotWrite(o, "descriptor " + std::to_string(fd) + " is open for reading only");
  }
  r.to = Output::To::descriptor;
  return r;
}

// Where one output goes, or why it cannot be written.
Output resolveOutput(const NamedPath& o) {
  Output r;
  r.named = o;
  if (o.path.empty()) throw usageError(o.option, "the path is empty");
  if (isStdout(o)) {
    r.to = Output::To::standardOutput;
    r.fd = 1;
    return r;
  }
  checkLength(o, o.path);
  // Symbolic links followed one at a time, so that a dangling one names
  // the file it would create and /dev/fd/N stops at the descriptor.
  std::string p = o.path;
  struct stat st {};
  bool exists = false;
  for (int hops = 0;; ++hops) {
    if (hops > kMaxLinks) throw lookupError(o, p, ELOOP);
    const int fd = descriptorNamed(p);
    if (fd >= 0) return onDescriptor(r, fd);
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) break;
      throw lookupError(o, p, errno);
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      break;
    }
    p = linkTarget(o, p);
    checkLength(o, p);
  }
  if (exists && S_ISDIR(st.st_mode)) throw usageError(o.option, o.path + " is a folder, not a file");
  if (namePart(p).empty()) throw usageError(o.option, o.path + " names a folder, not a file");
  if (exists && S_ISREG(st.st_mode)) {
    const int fd = descriptorOn(st);
    if (fd >= 0) return onDescriptor(r, fd);
  }
  r.path = p;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a named pipe is written straight into.
    if (::access(p.c_str(), W_OK) != 0) throw cannotWrite(o, why(errno));
    r.to = Output::To::device;
    if (S_ISFIFO(st.st_mode)) {
      // Opened now, without waiting for a reader, and kept open: closing it
      // would end the reader's input before the output is there.
      r.pipe = std::make_shared<HeldDescriptor>();
      r.pipe->fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (r.pipe->fd < 0) {
        if (errno == ENXIO)
          throw cannotWrite(o, "no process reads from the named pipe (start its reader first)");
        throw cannotWrite(o, why(errno));
      }
    }
    return r;
  }

  // A file: a temporary file beside it is renamed over it.
  const std::string folder = folderOf(p);
  struct stat fst {};
  if (::stat(folder.c_str(), &fst) != 0) {
    if (errno == ENOENT) throw cannotWrite(o, "the folder " + folderText(p) + " does not exist");
    throw lookupError(o, folder, errno);
  }
  if (!S_ISDIR(fst.st_mode)) throw cannotWrite(o, folderText(p) + " is not a folder");
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw cannotWrite(o, "the folder " + folderText(p) + " is not writable");
  }
  const std::size_t limit = nameMax(folder);
  if (namePart(p).size() > limit) throw nameTooLong(o, namePart(p), limit);
  if (temporaryTemplate(p).empty()) {
    throw cannotWrite(o,
                      "the path of its folder leaves no room for the name of a temporary file within the " +
                          std::to_string(kMaxPathBytes) + " bytes the system takes");
  }
  if (exists) {
    // In a sticky folder (/tmp) only the owner of a file, of the folder or
    // the superuser may replace it, whatever the file's permissions say.
    const uid_t me = ::geteuid();
    if ((fst.st_mode & S_ISVTX) != 0 && me != 0 && st.st_uid != me && fst.st_uid != me) {
      throw cannotWrite(o, "the file belongs to another user and its folder " + folderText(p) +
                               " is sticky: only that user may replace it");
    }
    if (::access(p.c_str(), W_OK) != 0) throw cannotWrite(o, "the file is not writable");
  }
  r.to = Output::To::file;
  r.existed = exists;
  return r;
}

// What an output or an input is, so that two that are one can be found: a
// stream, a descriptor, an existing file by its device and inode, a new
// file by its folder's real path and its name.
std::string fileIdentity(const struct stat& st) {
  return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string newFileIdentity(const std::string& p) {
  const std::string folder = realFolder(folderOf(p));
  return folder.empty() ? "path " + p : "new " + folder + "/" + namePart(p);
}

std::string identity(const Output& o) {
  switch (o.to) {
    case Output::To::standardOutput:
      return "standard output";
    case Output::To::standardError:
      return "standard error";
    case Output::To::descriptor:
      return "descriptor " + std::to_string(o.fd);
    case Output::To::device:
    case Output::To::file: {
      struct stat st {};
      if (::stat(o.path.c_str(), &st) == 0) return fileIdentity(st);
      return newFileIdentity(o.path);
    }
  }
  return "";
}

std::string inputIdentity(const NamedPath& in) {
  struct stat st {};
  if (::stat(in.path.c_str(), &st) == 0) return fileIdentity(st);
  return newFileIdentity(in.path);
}

// ---------------------------------------------------------------- signals

// SIGINT, SIGTERM and SIGHUP: while temporary files exist, a handler
// removes them (unlink is safe in a signal handler) and the signal is
// raised again with the disposition it had before, so that the process
// ends as it would have. A signal ignored before (nohup) stays ignored.
constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kHeldCount = 3;
// At most one temporary file per output of a run.
constexpr int kMaxTemporaries = 8;

char gTemporary[kMaxTemporaries][PATH_MAX];
volatile std::sig_atomic_t gLive[kMaxTemporaries];
struct sigaction gPrevious[kHeldCount];
volatile std::sig_atomic_t gHandled[kHeldCount];

void removeTemporariesAndRaise(int sig) {
  const int saved = errno;
  for (int k = 0; k < kMaxTemporaries; ++k) {
    if (gLive[k] != 0) ::unlink(gTemporary[k]);
    gLive[k] = 0;
  }
  for (int k = 0; k < kHeldCount; ++k) {
    if (kHeldSignals[k] == sig && gHandled[k] != 0) {
      ::sigaction(sig, &gPrevious[k], nullptr);
      gHandled[k] = 0;
    }
  }
  // Blocked while the handler runs: delivered, with the disposition
  // restored, as it returns.
  ::raise(sig);
  errno = saved;
}

// SIGINT, SIGTERM and SIGHUP held back (left pending) while it lives.
class HoldSignals {
 public:
  HoldSignals() {
    sigset_t s;
    sigemptyset(&s);
    for (const int sig : kHeldSignals) sigaddset(&s, sig);
    ::pthread_sigmask(SIG_BLOCK, &s, &old_);
  }
  ~HoldSignals() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  HoldSignals(const HoldSignals&) = delete;
  HoldSignals& operator=(const HoldSignals&) = delete;

 private:
  sigset_t old_;
};

// The temporary files of one commit: removed on every way out (an error,
// an exception, a signal) unless renamed into place.
class Temporaries {
 public:
  Temporaries() {
    struct sigaction ours {};
    ours.sa_handler = removeTemporariesAndRaise;
    sigemptyset(&ours.sa_mask);
    for (const int sig : kHeldSignals) sigaddset(&ours.sa_mask, sig);
    ours.sa_flags = SA_RESTART;
    for (int k = 0; k < kHeldCount; ++k) {
      struct sigaction now {};
      ::sigaction(kHeldSignals[k], nullptr, &now);
      if (now.sa_handler == SIG_IGN) continue;
      if (::sigaction(kHeldSignals[k], &ours, &gPrevious[k]) == 0) gHandled[k] = 1;
    }
  }
  ~Temporaries() {
    const HoldSignals hold;
    for (int k = 0; k < kMaxTemporaries; ++k) {
      if (gLive[k] != 0) ::unlink(gTemporary[k]);
      gLive[k] = 0;
    }
    for (int k = 0; k < kHeldCount; ++k) {
      if (gHandled[k] != 0) ::sigaction(kHeldSignals[k], &gPrevious[k], nullptr);
      gHandled[k] = 0;
    }
  }
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

  // Creates a temporary file from the template (mkstemp), registered for
  // removal in slot; its descriptor, or -1 with errno set.
  int create(std::string& tmpl, int& slot) {
    const HoldSignals hold;
    slot = -1;
    for (int k = 0; k < kMaxTemporaries && slot < 0; ++k) {
      if (gLive[k] == 0) slot = k;
    }
    if (slot < 0 || tmpl.size() >= PATH_MAX) {
      errno = EMFILE;
      return -1;
    }
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return -1;
    std::memcpy(gTemporary[slot], tmpl.c_str(), tmpl.size() + 1);
    gLive[slot] = 1;
    return fd;
  }
  // The file of slot was renamed into place: nothing to remove.
  static void committed(int slot) { gLive[slot] = 0; }
};

// ---------------------------------------------------------------- writing

// The permission bits a new file gets: those of the file it replaces, or
// what the umask leaves of rw-rw-rw-.
mode_t newFileMode(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The owner and group of the file replaced, where the system lets this
// process give them (the superuser: both; a member of the file's group:
// the group); otherwise the new file is the writer's.
void keepOwner(int fd, const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return;
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
}

std::string named(const Output& o) {
  return o.named.option + " " + o.named.path;
}

std::string listed(const std::vector<const Output*>& v) {
  std::string s;
  for (const Output* o : v) s += (s.empty() ? "" : ", ") + named(*o);
  return s;
}

// What a failure before any rename leaves: every file as it was. failed:
// the output that failed, or none.
std::string leftAlone(const std::vector<Output>& outputs, const Output* failed) {
  std::vector<const Output*> files;
  for (const Output& o : outputs) {
    if (o.to == Output::To::file) files.push_back(&o);
  }
  if (files.empty()) return "";
  if (files.size() == 1 && files.front() == failed) {
    return failed->existed ? "; the file was left as it was" : "; nothing was written";
  }
  return "; no file was replaced (" + listed(files) + ")";
}

ToolError failure(const std::vector<Output>& outputs, const Output& o, const std::string& what, int err) {
  return usageError(o.named.option,
                    "cannot write " + o.named.path + ": " + what + ": " + why(err) + leftAlone(outputs, &o));
}

// Writes content to a device, or to the named pipe opened when checked
// (from here on its reader sets the pace).
void writeDevice(const std::vector<Output>& outputs, const Output& o, std::string_view content) {
  if (o.pipe) {
    const int flags = ::fcntl(o.pipe->fd, F_GETFL);
    if (flags >= 0) ::fcntl(o.pipe->fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!writeAll(o.pipe->fd, content)) throw failure(outputs, o, "write", errno);
    return;
  }
  Fd fd{::open(o.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)};
  if (fd.fd < 0) throw failure(outputs, o, "open", errno);
  if (!writeAll(fd.fd, content)) throw failure(outputs, o, "write", errno);
  if (!fd.close()) throw failure(outputs, o, "close", errno);
}

void writeStream(const std::vector<Output>& outputs, const Output& o, std::string_view content,
                 std::ostream& s, const char* what) {
  s.write(content.data(), static_cast<std::streamsize>(content.size()));
  s.flush();
  if (!s) {
    throw usageError(o.named.option, "cannot write " + std::string(what) +
                                         (isStdout(o.named) ? "" : " (" + o.named.path + ")") +
                                         leftAlone(outputs, &o));
  }
}

}  // namespace

HeldDescriptor::~HeldDescriptor() {
  if (fd >= 0) ::close(fd);
}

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

std::vector<Output> checkOutputs(const std::vector<NamedPath>& inputs,
                                 const std::vector<NamedPath>& outputs) {
  std::vector<std::string> inputIds;
  for (const NamedPath& in : inputs) {
    inputIds.push_back(in.path.empty() || isStdout(in) ? std::string() : inputIdentity(in));
  }
  std::vector<Output> checked;
  std::vector<std::string> ids;
  for (const NamedPath& named : outputs) {
    const Output o = resolveOutput(named);
    const std::string id = identity(o);
    for (std::size_t j = 0; j < inputs.size(); ++j) {
      if (!inputIds[j].empty() && inputIds[j] == id) {
        throw usageError(named.option, named.path + " is the input file of " +
                                           (inputs[j].option.empty() ? "the command" : inputs[j].option) +
                                           "; it would be overwritten");
      }
    }
    for (std::size_t j = 0; j < checked.size(); ++j) {
      if (ids[j] != id) continue;
      const std::string& other = checked[j].named.option;
      if (o.to == Output::To::standardOutput) {
        throw usageError(named.option,
                         (isStdout(named) ? "standard output (-)" : named.path + ", standard output,") +
                             " is already the output of " + other);
      }
      throw usageError(named.option, named.path + " is also the output of " + other);
    }
    checked.push_back(o);
    ids.push_back(id);
  }
  return checked;
}

bool anyStandardOutput(const std::vector<Output>& outputs) {
  for (const Output& o : outputs) {
    if (o.to == Output::To::standardOutput) return true;
  }
  return false;
}

void checkStream(std::ostream& out, std::string_view what) {
  out.flush();
  if (!out) throw ToolError{kExitUsage, "cannot write " + std::string(what)};
}

void writeOutputs(const std::vector<Output>& outputs, const std::vector<std::string>& contents,
                  std::ostream& out, std::ostream& err) {
  Temporaries temps;
  std::vector<std::string> tmpNames(outputs.size());
  std::vector<int> slots(outputs.size(), -1);

  // Every file to its temporary file first.
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const Output& o = outputs[k];
    if (o.to != Output::To::file) continue;
    std::string tmpl = temporaryTemplate(o.path);
    Fd fd{temps.create(tmpl, slots[k])};
    if (fd.fd < 0) {
      throw failure(outputs, o, "cannot create a temporary file in " + folderText(o.path), errno);
    }
    tmpNames[k] = tmpl;
    keepOwner(fd.fd, o.path);
    if (::fchmod(fd.fd, newFileMode(o.path)) != 0) throw failure(outputs, o, "fchmod", errno);
    if (!writeAll(fd.fd, contents[k])) throw failure(outputs, o, "write", errno);
    if (!fd.close()) throw failure(outputs, o, "close", errno);
  }

  // Then the streams, the descriptors and the devices, which cannot wait.
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const Output& o = outputs[k];
    switch (o.to) {
      case Output::To::standardOutput:
        writeStream(outputs, o, contents[k], out, "standard output");
        break;
      case Output::To::standardError:
        writeStream(outputs, o, contents[k], err, "standard error");
        break;
      case Output::To::descriptor:
        if (!writeAll(o.fd, contents[k])) {
          throw failure(outputs, o, "write to descriptor " + std::to_string(o.fd), errno);
        }
        break;
      case Output::To::device:
        writeDevice(outputs, o, contents[k]);
        break;
      case Output::To::file:
        break;
    }
  }

  // Standard output, with whatever report went there, reached its reader
  // before any file is replaced.
  out.flush();
  if (!out) throw ToolError{kExitUsage, "cannot write standard output" + leftAlone(outputs, nullptr)};

  // Now the renames, with the signals held back until the last: all of
  // them or, where one fails, those before it.
  const HoldSignals hold;
  std::vector<const Output*> replaced;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const Output& o = outputs[k];
    if (o.to != Output::To::file) continue;
    if (::rename(tmpNames[k].c_str(), o.path.c_str()) != 0) {
      const int e = errno;
      if (replaced.empty()) throw failure(outputs, o, "rename", e);
      std::vector<const Output*> left;
      for (std::size_t j = k; j < outputs.size(); ++j) {
        if (outputs[j].to == Output::To::file) left.push_back(&outputs[j]);
      }
      throw usageError(o.named.option, "cannot write " + o.named.path + ": rename: " + why(e) +
                                           "; replaced already: " + listed(replaced) +
                                           "; left as they were: " + listed(left));
    }
    Temporaries::committed(slots[k]);
    replaced.push_back(&o);
  }
}

void writeOutput(const NamedPath& f, std::string_view content, std::ostream& out, std::ostream& err) {
  writeOutputs(checkOutputs({}, {f}), {std::string(content)}, out, err);
}

}  // namespace meldon
