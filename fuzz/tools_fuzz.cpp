// libFuzzer target: drives meldon-batch and meldon-validate with arbitrary
// command lines and input files, in a folder of its own (corpus paths must
// be absolute), and checks what a user relies on:
//   - no crash (AddressSanitizer, UndefinedBehaviorSanitizer), no hang
//     (libFuzzer's -timeout), an exit status of 0, 1 or 2;
//   - no file of the folder changed unless the command names it as an
//     output, and no temporary file left;
//   - the outputs replaced all together or not at all;
//   - a symbolic link never replaced by a file, a file held open on a
//     descriptor never replaced or cut (only appended to);
//   - two outputs that are one file or one stream (through a link, a
//     descriptor, /dev/stdout and "-") never both accepted;
//   - exit 0 only with every output complete: a CSV whose every record has
//     the fields of its header (past the # lines of its metadata) and ends
//     with a line end, an SVG from its XML declaration to its closing tag,
//     a JSON document whose brackets balance from its { to its closing }.
//
// Input layout: the first byte chooses the tool (bit 0 clear: meldon-batch,
// set: meldon-validate) and whether the run is interrupted (bit 1): then it
// runs in a child process that SIGINT, SIGTERM or SIGHUP (bits 2-3) reaches
// while it writes into slow.pipe when an output names it, else after a
// delay (bits 4-7, in steps of 0.2 ms), whatever it is doing by then. Up to the first record separator (0x1E)
// the bytes are the arguments, one a line; the rest is the content of the file in.txt. The folder also holds
// a good feed file (feed.dat), points file (points.csv) and measurement file (meas.csv), an earlier output
// (old.csv), symbolic links (link.dat to the feed file, old.link to old.csv, o.link dangling to new.csv,
// chain.link to o.link, loop.link to itself, far.link into a missing folder), a log (held.log) held open for
// appending on descriptor kHeldFd, a named pipe (slow.pipe: read, slowly, only by an interrupted run) and a
// sub-folder (sub), so that arguments can name them, as well as /dev/stdout, /dev/stderr, /dev/fd/N and the
// like.
// A run that is not interrupted and has bit 2 of the first byte set runs a
// second time, in a fresh folder, under a C locale with a decimal comma, and
// must change nothing.
//
// A command whose computation would take long under the sanitizers (many
// temperatures, many points, a chart of many curves) is not run: the
// interest here is in the command line and the files, and the computation
// has its own tests.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cli.h"
#include "cli.h"
#include "comma_locale.h"
#include "problem/version.h"
#include "toolkit/csv.h"

namespace {

// Counts what is written to standard output and keeps the first part of it.
class CaptureBuf : public std::streambuf {
 public:
  std::string text;
  std::size_t count = 0;

 protected:
  int_type overflow(int_type ch) override {
    if (ch != traits_type::eof()) put(static_cast<char>(ch));
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) put(s[i]);
    return n;
  }

 private:
  void put(char c) {
    ++count;
    if (text.size() < kKeep) text += c;
  }
  static constexpr std::size_t kKeep = std::size_t{4} << 20;
};

const char* const kFeedDat =
    " 1  Methane                                0.9000000\n"
    " 2  Ethane                                 0.0700000\n"
    " 3  Propane                                0.0300000\n"
    " 4  i-Butane                               0.0000000\n"
    " 5  n-Butane                               0.0000000\n"
    " 6  H2S                                    0.0000000\n"
    " 7  Nitrogen                               0.0000000\n"
    " 8  CO2                                    0.0000000\n"
    " 9  n-Pentane                              0.0000000\n"
    "10  i-Pentane                              0.0000000\n"
    "11  Hexane                                 0.0000000\n"
    "12  Heptane                                0.0000000\n"
    "13  Octane                                 0.0000000\n"
    "14  Nonane                                 0.0000000\n"
    "15  Decane                                 0.0000000\n"
    "16  Toluene                                0.0000000\n";
const char* const kPoints = "T_C,P_bar\n5,70\n";
const char* const kMeas =
    "system,composition,inhibitor,inhibitor_wt_percent,T_K,P_MPa,source\n"
    "methane Lw-H-V,CH4=1,none,0,278.10,4.249,test\n";
const char* const kOld = "an earlier output\n";
const char* const kHeld = "a log held open\n";
// The descriptor that holds held.log open for appending.
constexpr int kHeldFd = 97;

// The symbolic links of the folder and the files they name, as the run's
// folder-relative names ("" for none: a loop, or a folder that is missing).
struct Link {
  const char* name;
  const char* target;
  const char* file;
};
const Link kLinks[] = {{"link.dat", "feed.dat", "feed.dat"}, {"old.link", "old.csv", "old.csv"},
                       {"o.link", "new.csv", "new.csv"},     {"chain.link", "o.link", "new.csv"},
                       {"loop.link", "loop.link", ""},       {"far.link", "nowhere/x.csv", ""}};

// The streams and devices a path may name: standard output, standard
// error, the held log's descriptor, a device; "" for none (a file).
std::string streamOf(const std::string& p) {
  if (p == "/dev/null" || p == "/dev/zero" || p == "/dev/full" || p == "slow.pipe") return "device " + p;
  if (p == "-" || p == "/dev/stdout" || p == "/dev/fd/1" || p == "/proc/self/fd/1") return "stdout";
  if (p == "/dev/stderr" || p == "/dev/fd/2" || p == "/proc/self/fd/2") return "stderr";
  if (p == "/dev/fd/" + std::to_string(kHeldFd) || p == "/proc/self/fd/" + std::to_string(kHeldFd) ||
      p == "held.log") {
    return "held";
  }
  return "";
}

void put(const std::string& name, std::string_view body) {
  std::ofstream(name, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
}

std::string get(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Regular files of the working folder and sub/, with their contents (the
// links aside, checked on their own, and the named pipe).
std::map<std::string, std::string> snapshot() {
  std::map<std::string, std::string> files;
  for (const char* folder : {".", "sub"}) {
    DIR* d = opendir(folder);
    if (d == nullptr) continue;
    while (const dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == ".." || n == "sub") continue;
      const std::string path = std::string(folder) == "." ? n : std::string(folder) + "/" + n;
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      files[path] = get(path);
    }
    closedir(d);
  }
  return files;
}

// A fresh folder for each run, held.log open on kHeldFd.
void lay() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(".", ec))
    std::filesystem::remove_all(e.path(), ec);
  put("feed.dat", kFeedDat);
  put("points.csv", kPoints);
  put("meas.csv", kMeas);
  put("old.csv", kOld);
  put("held.log", kHeld);
  for (const Link& l : kLinks) {
    if (symlink(l.target, l.name) != 0) std::abort();
  }
  mkdir("sub", 0755);
  if (mkfifo("slow.pipe", 0600) != 0) std::abort();
  const int fd = ::open("held.log", O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 || ::dup2(fd, kHeldFd) != kHeldFd) std::abort();
  ::close(fd);
}

// The folder-relative name of the file a path names ("./x" and "sub/../x"
// as "x", a link as the file it names).
std::string normal(std::string p) {
  while (p.rfind("./", 0) == 0) p.erase(0, 2);
  if (p.rfind("sub/../", 0) == 0) p.erase(0, 7);
  for (const Link& l : kLinks) {
    if (p == l.name) return l.file;
  }
  return p;
}

// Paths with a slash that a run may use; any other would reach outside the
// folder of the run, where nothing must be written.
bool allowedPath(const std::string& a) {
  static const std::set<std::string> kAllowed = {
      "/dev/zero",       "/dev/full",  "/dev/null",        "./feed.dat",    "./in.txt",  "sub/../feed.dat",
      "sub/../old.csv",  "sub/x.csv",  "sub/x.svg",        "nowhere/x.csv", "./old.csv", "/dev/stdout",
      "/dev/stderr",     "/dev/stdin", "/dev/fd/0",        "/dev/fd/1",     "/dev/fd/2", "/proc/self/fd/1",
      "/proc/self/fd/2", "/dev/fd/97", "/proc/self/fd/97", "/dev/fd/96",    "./o.link",  "sub/../o.link"};
  return a.find('/') == std::string::npos || kAllowed.count(a) > 0;
}
// The value of an option in its "--name=value" form, or "".
std::string valueOf(const std::string& a, const char* option) {
  const std::string prefix = std::string(option) + "=";
  return a.rfind(prefix, 0) == 0 ? a.substr(prefix.size()) : std::string();
}

bool completeCsv(const std::string& s) {
  if (s.empty() || s.back() != '\n') return false;
  std::istringstream in(s);
  std::string line;
  std::vector<std::string> fields;
  std::size_t n = 0;
  bool first = true;
  bool metadata = true;
  while (std::getline(in, line)) {
    // The metadata: # lines before the header.
    metadata = metadata && line.rfind("# ", 0) == 0;
    if (metadata) continue;
    if (!meldon::splitCsv(line, fields)) return false;
    if (first) n = fields.size();
    if (fields.size() != n) return false;
    first = false;
  }
  return !first;
}

// A JSON document from its { to its } and a line end, its brackets
// balanced outside its strings.
bool completeJson(const std::string& s) {
  if (s.size() < 3 || s.front() != '{' || s.compare(s.size() - 2, 2, "}\n") != 0) return false;
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    if (depth < 0 || (depth == 0 && i + 2 < s.size())) return false;
  }
  return depth == 0 && !inString;
}

bool completeSvg(const std::string& s) {
  const std::string end = "</svg>\n";
  return s.rfind("<?xml", 0) == 0 && s.size() >= end.size() &&
         s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Whether a command would compute for long: a curve of many temperatures,
// many operating points, or a chart or table of many measurements.
bool heavy(bool validate, const std::vector<std::string>& args, std::string_view in) {
  std::size_t lines = 0;
  for (char c : in) lines += c == '\n' ? 1 : 0;
  if (validate) {
    bool chart = false;
    for (const std::string& a : args) chart = chart || a.rfind("--svg", 0) == 0;
    return lines > (chart ? 2u : 4u);
  }
  double from = 0, to = 0, step = 1;
  bool points = false;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const std::string& a = args[i];
    const char* v = args[i + 1].c_str();
    if (a == "--from") from = std::strtod(v, nullptr);
    if (a == "--to") to = std::strtod(v, nullptr);
    if (a == "--step") step = std::strtod(v, nullptr);
    for (const char* file : {"--points", "--profile", "--pressures"}) {
      if (a == file && args[i + 1] == "in.txt") points = true;
    }
  }
  for (const std::string& a : args) {
    if (a.rfind("--from=", 0) == 0 || a.rfind("--to=", 0) == 0 || a.rfind("--step=", 0) == 0) return true;
  }
  if (!(step > 0.0) || (to - from) / step > 6.0 || (from - to) / step > 6.0) return true;
  return points && lines > 6;
}

// Runs the tool in a child process that the signal sig reaches while it
// writes its outputs, or at a moment of its run: when the outputs name the
// named pipe slow.pipe, this process opens it for reading with the smallest
// pipe buffer and never reads, so that the child, having written its
// temporary files, waits in its write to the pipe, and the signal comes as
// the first bytes arrive; otherwise after delayUs microseconds (a POSIX
// timer, striking whatever the run is doing: reading, computing, writing
// temporary files, renaming). The child's exit status, or 128 + the signal
// that ended it; what it wrote to standard output in out.
int interrupted(bool validate, std::vector<const char*>& argv, int sig, long delayUs, bool slowPipe,
                std::string& out) {
  const int reader = slowPipe ? ::open("slow.pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (slowPipe && (reader < 0 || ::fcntl(reader, F_SETPIPE_SZ, 4096) < 0)) std::abort();
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  const pid_t child = ::fork();
  if (child < 0) std::abort();
  if (child == 0) {
    ::close(fds[0]);
    if (reader >= 0) ::close(reader);
    // The signals as a shell leaves them (not libFuzzer's handlers).
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
    if (!slowPipe) {
      sigevent ev{};
      ev.sigev_notify = SIGEV_SIGNAL;
      ev.sigev_signo = sig;
      timer_t timer{};
      if (::timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0) ::_exit(99);
      itimerspec when{};
      when.it_value.tv_sec = delayUs / 1000000;
      when.it_value.tv_nsec = (delayUs % 1000000) * 1000 + 1;
      if (::timer_settime(timer, 0, &when, nullptr) != 0) ::_exit(99);
    }
    CaptureBuf outBuf, errBuf;
    std::ostream childOut(&outBuf), childErr(&errBuf);
    const int argc = static_cast<int>(argv.size());
    const int status = validate ? meldon::validate::runValidate(argc, argv.data(), childOut, childErr)
                                : meldon::batch::runBatch(argc, argv.data(), childOut, childErr, false);
    for (std::size_t k = 0; k < outBuf.text.size();) {
      const ssize_t n = ::write(fds[1], outBuf.text.data() + k, outBuf.text.size() - k);
      if (n <= 0) break;
      k += static_cast<std::size_t>(n);
    }
    ::_exit(status);
  }
  ::close(fds[1]);
  // The child's standard output until it ends; the signal when the pipe
  // receives its first bytes.
  bool sent = false;
  char buf[65536];
  for (;;) {
    pollfd p[2] = {{fds[0], POLLIN, 0}, {reader, POLLIN, 0}};
    const int n = ::poll(p, reader >= 0 && !sent ? 2 : 1, -1);
    if (n < 0) {
      if (errno == EINTR) continue;  // libFuzzer's own timer signals
      std::abort();
    }
    if (reader >= 0 && !sent && (p[1].revents & POLLIN) != 0) {
      ::kill(child, sig);
      sent = true;
    }
    if (p[0].revents != 0) {
      const ssize_t k = ::read(fds[0], buf, sizeof buf);
      if (k == 0) break;
      if (k > 0) out.append(buf, static_cast<std::size_t>(k));
      if (k < 0 && errno != EINTR) std::abort();
    }
  }
  ::close(fds[0]);
  int status = 0;
  pid_t done = -1;
  do {
    done = ::waitpid(child, &status, 0);
  } while (done < 0 && errno == EINTR);  // libFuzzer's own timer signals
  if (reader >= 0) ::close(reader);
  if (done != child) std::abort();
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) != sig) std::abort();  // a crash, not the signal sent
    return 128 + sig;
  }
  return WEXITSTATUS(status);
}

// The comma-decimal locale of the second runs, compiled once in a folder of
// its own; "" when this machine cannot compile one.
const std::string& commaLocaleName() {
  static const std::string name = [] {
    char dir[] = "/tmp/meldon-tools-fuzz-locale-XXXXXX";
    return mkdtemp(dir) == nullptr ? std::string() : meldon::test::commaLocale(dir);
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  commaLocaleName();
  char dir[] = "/tmp/meldon-tools-fuzz-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const bool validate = (data[0] & 1u) != 0;
  const bool interrupt = (data[0] & 2u) != 0;
  const int sig = std::array<int, 4>{SIGINT, SIGTERM, SIGHUP, SIGTERM}[(data[0] >> 2) & 3u];
  const long delayUs = 200L * (data[0] >> 4);
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t sep = bytes.find('\x1e');
  const std::string_view argText = bytes.substr(0, sep);
  const std::string_view in = sep == std::string_view::npos ? std::string_view() : bytes.substr(sep + 1);

  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= argText.size() && args.size() < 40) {
    std::size_t end = argText.find('\n', start);
    if (end == std::string_view::npos) end = argText.size();
    args.emplace_back(argText.substr(start, end - start));
    if (args.back().find('\0') != std::string::npos) return 0;  // no such argument reaches a program
    start = end + 1;
  }
  if (!args.empty() && args.back().empty()) args.pop_back();
  for (const std::string& a : args) {
    const std::size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    if (!allowedPath(eq == std::string::npos ? a : a.substr(eq + 1))) return 0;
  }
  if (heavy(validate, args, in)) return 0;

  lay();
  put("in.txt", in);
  const std::map<std::string, std::string> before = snapshot();
  struct stat heldBefore {};
  if (::stat("held.log", &heldBefore) != 0) std::abort();

  // The outputs and the inputs the command names. An option that takes a
  // file takes the next argument, whatever it looks like.
  std::set<std::string> outputs, inputs;
  std::map<std::string, std::vector<std::string>> given;  // option: every value given to it
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if ((a == "--csv" || a == "--svg" || a == "--json") && hasValue) {
      given[a].push_back(args[i + 1]);
      outputs.insert(normal(args[++i]));
      continue;
    }
    if ((a == "--feed-file" || a == "--points" || a == "--profile" || a == "--pressures") && hasValue) {
      inputs.insert(normal(args[++i]));
      continue;
    }
    for (const char* opt : {"--csv", "--svg", "--json"}) {
      if (a.rfind(std::string(opt) + "=", 0) == 0) {
        given[opt].push_back(valueOf(a, opt));
        outputs.insert(normal(valueOf(a, opt)));
      }
    }
    for (const char* opt : {"--feed-file", "--points", "--profile", "--pressures"}) {
      if (a.rfind(std::string(opt) + "=", 0) == 0) inputs.insert(normal(valueOf(a, opt)));
    }
    // meldon-validate reads the files named without an option.
    if (validate && !a.empty() && a[0] != '-' && (i == 0 || args[i - 1] != "--svg")) inputs.insert(normal(a));
  }

  std::vector<const char*> argv{validate ? "meldon-validate" : "meldon-batch"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  CaptureBuf outBuf, errBuf;
  std::ostream out(&outBuf), err(&errBuf);
  int status = 0;
  if (interrupt) {
    status = interrupted(validate, argv, sig, delayUs, outputs.count("slow.pipe") > 0, outBuf.text);
    if (status != 128 + sig && (status < 0 || status > 2)) std::abort();
  } else {
    status = validate ? meldon::validate::runValidate(static_cast<int>(argv.size()), argv.data(), out, err)
                      : meldon::batch::runBatch(static_cast<int>(argv.size()), argv.data(), out, err, false);
    if (status < 0 || status > 2) std::abort();
  }
  ::close(kHeldFd);

  // Files: an input never changes; another file only when the command
  // names it as an output; nothing new but the outputs (no temporary file
  // left behind). The held log is never replaced: only appended to.
  const std::map<std::string, std::string> after = snapshot();
  for (const auto& [name, body] : before) {
    const auto it = after.find(name);
    if (it == after.end()) std::abort();  // a file vanished
    if (name == "held.log") {
      if (it->second.rfind(body, 0) != 0) std::abort();  // cut or replaced
      continue;
    }
    const bool mayChange = outputs.count(name) > 0 && inputs.count(name) == 0;
    if (!mayChange && it->second != body) std::abort();
  }
  for (const auto& [name, body] : after) {
    if (before.count(name) == 0 && outputs.count(name) == 0) std::abort();
  }
  struct stat heldAfter {};
  if (::stat("held.log", &heldAfter) != 0 || heldAfter.st_ino != heldBefore.st_ino) std::abort();
  // Links stay links.
  for (const Link& l : kLinks) {
    if (!isLink(l.name)) std::abort();
  }

  // The output files replaced all together or not at all.
  int changed = 0, kept = 0;
  for (const std::string& o : outputs) {
    if (!streamOf(o).empty() || o.empty() || inputs.count(o) > 0) continue;
    const auto b = before.find(o);
    const auto a = after.find(o);
    const bool now = a != after.end() && (b == before.end() || a->second != b->second);
    (now ? changed : kept) += 1;
  }
  if (changed > 0 && kept > 0) std::abort();

  // A request for help (-h, --help, or a cluster of short flags such as
  // -hx) prints the usage, one for the version the version; either exits 0
  // and touches no file.
  const bool help =
      status == 0 && (outBuf.text.find("Usage: meldon-") != std::string::npos ||
                      outBuf.text == "meldon-batch " + std::string(meldon::programVersion()) + "\n");
  if (help && after != before) std::abort();

  if (status == 0 && !help) {
    // Two outputs on one file or one stream are never both accepted (each
    // option given once: CLI11 refuses an option given twice).
    std::map<std::string, int> seen;
    bool once = true;
    for (const auto& [opt, values] : given) {
      once = once && values.size() == 1;
      for (const std::string& v : values) {
        const std::string s = streamOf(v);
        seen[s.empty() ? "file " + normal(v) : s] += 1;
      }
    }
    for (const auto& [what, n] : seen) {
      if (once && n > 1) std::abort();
    }
    // Exit 0: every output complete.
    for (const std::string& o : outputs) {
      if (!streamOf(o).empty()) continue;
      if (o.empty()) std::abort();  // an empty path must have been refused
      const std::string body = get(o);
      const bool svg = body.rfind("<?xml", 0) == 0;
      const bool json = body.rfind("{", 0) == 0;
      if (svg ? !completeSvg(body) : json ? !completeJson(body) : !completeCsv(body)) std::abort();
    }
  }

  // Bit 2 of the first byte, on a run not interrupted: the same command
  // again, in a fresh folder, under a C locale whose decimal separator is a
  // comma (as a caller of the library may set one). Every number is read and
  // written alike, so the status, what is written and every file are the same.
  if (!interrupt && (data[0] & 4u) != 0 && !commaLocaleName().empty()) {
    lay();
    put("in.txt", in);
    CaptureBuf commaOut, commaErr;
    std::ostream out2(&commaOut), err2(&commaErr);
    std::setlocale(LC_ALL, commaLocaleName().c_str());
    const int again =
        validate ? meldon::validate::runValidate(static_cast<int>(argv.size()), argv.data(), out2, err2)
                 : meldon::batch::runBatch(static_cast<int>(argv.size()), argv.data(), out2, err2, false);
    std::setlocale(LC_ALL, "C");
    ::close(kHeldFd);
    if (again != status || commaOut.text != outBuf.text || commaErr.text != errBuf.text) {
      // Say what differed before the crash report.
      std::fprintf(stderr,
                   "comma-locale rerun: status %d, then %d\n--- out\n%s\n--- out again\n%s\n--- err\n%s\n--- "
                   "err again\n%s\n",
                   status, again, outBuf.text.c_str(), commaOut.text.c_str(), errBuf.text.c_str(),
                   commaErr.text.c_str());
      std::abort();
    }
    if (snapshot() != after) std::abort();
  }
  return 0;
}
