// libFuzzer target: drives meldon-batch and meldon-validate with arbitrary
// command lines and input files, in a folder of its own (corpus paths must
// be absolute), and checks what a user relies on:
//   - no crash (AddressSanitizer, UndefinedBehaviorSanitizer), no hang
//     (libFuzzer's -timeout), an exit status of 0, 1 or 2;
//   - no file of the folder changed unless the command names it as an
//     output and ends with status 0 or 1, and no temporary file left;
//   - exit 0 only with every output complete: a CSV whose every record has
//     the fields of its header (past the # lines of its metadata) and ends
//     with a line end, an SVG from its XML declaration to its closing tag,
//     a JSON document whose brackets balance from its { to its closing }.
//
// Input layout: the first byte chooses the tool (even: meldon-batch, odd:
// meldon-validate). Up to the first record separator (0x1E) the bytes are
// the arguments, one a line; the rest is the content of the file in.txt.
// Bit 1 of the first byte runs the command a second time under a C locale
// with a decimal comma and checks that nothing changes.
// The folder also holds a good feed file (feed.dat), points file
// (points.csv) and measurement file (meas.csv), an earlier output (old.csv),
// a symbolic link to the feed file (link.dat) and a sub-folder (sub), so
// that arguments can name them.
//
// A command whose computation would take long under the sanitizers (many
// temperatures, many points, a chart of many curves) is not run: the
// interest here is in the command line and the files, and the computation
// has its own tests.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

void put(const std::string& name, std::string_view body) {
  std::ofstream(name, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
}

std::string get(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Regular files of the working folder and sub/, with their contents.
std::map<std::string, std::string> snapshot() {
  std::map<std::string, std::string> files;
  for (const char* folder : {".", "sub"}) {
    DIR* d = opendir(folder);
    if (d == nullptr) continue;
    while (const dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == ".." || n == "sub" || n == "link.dat") continue;
      const std::string path = std::string(folder) == "." ? n : std::string(folder) + "/" + n;
      files[path] = get(path);
    }
    closedir(d);
  }
  return files;
}

// A fresh folder for each run.
void lay() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(".", ec))
    std::filesystem::remove_all(e.path(), ec);
  put("feed.dat", kFeedDat);
  put("points.csv", kPoints);
  put("meas.csv", kMeas);
  put("old.csv", kOld);
  symlink("feed.dat", "link.dat");
  mkdir("sub", 0755);
}

// The folder-relative name of the file a path names ("./x" and "sub/../x"
// as "x", the link as the file it points to).
std::string normal(std::string p) {
  while (p.rfind("./", 0) == 0) p.erase(0, 2);
  if (p.rfind("sub/../", 0) == 0) p.erase(0, 7);
  if (p == "link.dat") p = "feed.dat";
  return p;
}

// Paths with a slash that a run may use; any other would reach outside the
// folder of the run, where nothing must be written.
bool allowedPath(const std::string& a) {
  static const std::set<std::string> kAllowed = {
      "/dev/zero",      "/dev/full", "/dev/null", "./feed.dat",    "./in.txt", "sub/../feed.dat",
      "sub/../old.csv", "sub/x.csv", "sub/x.svg", "nowhere/x.csv", "./old.csv"};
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

  // The outputs and the inputs the command names. An option that takes a
  // file takes the next argument, whatever it looks like.
  std::set<std::string> outputs, inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if ((a == "--csv" || a == "--svg" || a == "--json") && hasValue) {
      outputs.insert(normal(args[++i]));
      continue;
    }
    if ((a == "--feed-file" || a == "--points" || a == "--profile" || a == "--pressures") && hasValue) {
      inputs.insert(normal(args[++i]));
      continue;
    }
    for (const char* opt : {"--csv", "--svg", "--json"}) {
      if (a.rfind(std::string(opt) + "=", 0) == 0) outputs.insert(normal(valueOf(a, opt)));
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
  const int status =
      validate ? meldon::validate::runValidate(static_cast<int>(argv.size()), argv.data(), out, err)
               : meldon::batch::runBatch(static_cast<int>(argv.size()), argv.data(), out, err, false);
  if (status < 0 || status > 2) std::abort();

  // Files: an input never changes; another file only when the command
  // names it as an output; nothing new but the outputs (no temporary file
  // left behind).
  const std::map<std::string, std::string> after = snapshot();
  for (const auto& [name, body] : before) {
    const auto it = after.find(name);
    if (it == after.end()) std::abort();  // a file vanished
    const bool mayChange = outputs.count(name) > 0 && inputs.count(name) == 0;
    if (!mayChange && it->second != body) std::abort();
  }
  for (const auto& [name, body] : after) {
    if (before.count(name) == 0 && outputs.count(name) == 0) std::abort();
  }

  // A request for help (-h, --help, or a cluster of short flags such as
  // -hx) prints the usage, one for the version the version; either exits 0
  // and touches no file.
  const bool help =
      status == 0 && (outBuf.text.find("Usage: meldon-") != std::string::npos ||
                      outBuf.text == "meldon-batch " + std::string(meldon::programVersion()) + "\n");
  if (help && after != before) std::abort();

  // Exit 0: every output complete.
  if (status == 0 && !help) {
    for (const std::string& o : outputs) {
      if (o == "-") continue;
      if (o.empty()) std::abort();  // an empty path must have been refused
      const std::string body = get(o);
      const bool svg = body.rfind("<?xml", 0) == 0;
      const bool json = body.rfind("{", 0) == 0;
      if (svg ? !completeSvg(body) : json ? !completeJson(body) : !completeCsv(body)) std::abort();
    }
  }

  // Bit 1 of the first byte: the same command again, in a fresh folder,
  // under a C locale whose decimal separator is a comma (as a caller of the
  // library may set one). Every number is read and written alike, so the
  // status, what is written and every file are the same.
  if ((data[0] & 2u) != 0 && !commaLocaleName().empty()) {
    lay();
    put("in.txt", in);
    CaptureBuf commaOut, commaErr;
    std::ostream out2(&commaOut), err2(&commaErr);
    std::setlocale(LC_ALL, commaLocaleName().c_str());
    const int again =
        validate ? meldon::validate::runValidate(static_cast<int>(argv.size()), argv.data(), out2, err2)
                 : meldon::batch::runBatch(static_cast<int>(argv.size()), argv.data(), out2, err2, false);
    std::setlocale(LC_ALL, "C");
    if (again != status || commaOut.text != outBuf.text || commaErr.text != errBuf.text) std::abort();
    if (snapshot() != after) std::abort();
  }
  return 0;
}
