// The tools' files: inputs read with limits, outputs checked before
// anything is computed and written through a temporary file.
#include "toolkit/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "test_folder.h"
#include "toolkit/error.h"

namespace meldon {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each test.
class Files : public test::TestFolder {
 protected:
  void SetUp() override { makeFolder("toolkit"); }
  // Files of the folder other than those named.
  std::vector<std::string> others(const std::vector<std::string>& known) const {
    std::vector<std::string> v;
    for (const std::string& n : names()) {
      if (std::find(known.begin(), known.end(), n) == known.end()) v.push_back(n);
    }
    return v;
  }
  // Standard output and standard error of the writes.
  std::ostringstream out, err;
};

// The message of the ToolError that f throws; "" when it throws none.
template <class F>
std::string refusal(F f) {
  try {
    f();
  } catch (const ToolError& e) {
    EXPECT_EQ(e.status, kExitUsage);
    return e.message;
  }
  return "";
}

// ---------------------------------------------------------------- inputs

TEST_F(Files, ReadsARegularFile) {
  write("p.csv", "T_C,P_bar\r\n5,70\n");
  EXPECT_EQ(readInputFile({"--points", at("p.csv")}), "T_C,P_bar\r\n5,70\n");
}

TEST_F(Files, RefusesWhatIsNoFeedOrPointsFile) {
  fs::create_directories(dir / "folder");
  write("long.csv", "5,70\n" + std::string(kMaxInputLine + 1, '1') + "\n");
  write("limit.csv", std::string(kMaxInputLine, '1') + "\r\n");  // the CR does not count
  write("large.csv", std::string(kMaxInputBytes + 1, '\n'));
  fs::create_symlink(at("missing"), dir / "dangling");
  struct Case {
    const char* name;
    std::string path;
    const char* fragment;
  };
  const Case cases[] = {
      {"empty path", "", "--points: the path is empty"},
      {"missing", at("missing.csv"), "cannot open"},
      {"dangling link", at("dangling"), "cannot open"},
      {"folder", at("folder"), "is a folder, not a file"},
      {"endless device", "/dev/zero", "is not a regular file"},
      {"character device", "/dev/null", "is not a regular file"},
      {"line too long", at("long.csv"), "line 2 is longer than 4096 characters"},
      {"file too large", at("large.csv"), "is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = refusal([&] { readInputFile({"--points", c.path}); });
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
    EXPECT_NE(why.find("--points"), std::string::npos);
    // Refused at once, not after reading without end.
  }
  EXPECT_EQ(refusal([&] { readInputFile({"--points", at("limit.csv")}); }), "");
}

TEST_F(Files, RefusesAPipe) {
  const std::string fifo = at("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody writes to it: a reader that opened it would wait for ever.
  const std::string why = refusal([&] { readInputFile({"--feed-file", fifo}); });
  EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
}

// ---------------------------------------------------------------- checks

TEST_F(Files, RefusesOutputsThatWouldDestroyAFile) {
  write("feed.dat", "feed\n");
  write("out.csv", "old\n");
  fs::create_symlink(at("feed.dat"), dir / "link.dat");
  fs::create_hard_link(at("feed.dat"), dir / "hard.dat");
  fs::create_directories(dir / "sub");
  const std::string feed = at("feed.dat");
  const std::vector<NamedPath> in = {{"--feed-file", feed}};
  struct Case {
    const char* name;
    std::vector<NamedPath> outputs;
    const char* fragment;
  };
  const Case cases[] = {
      {"the input itself", {{"--csv", feed}}, "is the input file of --feed-file"},
      {"through ./", {{"--csv", (dir / "." / "feed.dat").string()}}, "is the input file"},
      {"through ..", {{"--svg", (dir / "sub" / ".." / "feed.dat").string()}}, "is the input file"},
      {"through a symbolic link", {{"--csv", at("link.dat")}}, "is the input file"},
      {"through a hard link", {{"--csv", at("hard.dat")}}, "is the input file"},
      {"two outputs, one file", {{"--csv", at("new.csv")}, {"--svg", at("new.csv")}}, "--svg: "},
      {"two outputs, spelt apart",
       {{"--csv", at("out.csv")}, {"--svg", (dir / "sub" / ".." / "out.csv").string()}},
       "is also the output of --csv"},
      {"two on standard output", {{"--csv", "-"}, {"--svg", "-"}}, "already the output of --csv"},
      {"empty path", {{"--csv", ""}}, "--csv: the path is empty"},
      {"a folder", {{"--csv", at("sub")}}, "is a folder"},
      {"missing folder", {{"--csv", at("nowhere/x.csv")}}, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = refusal([&] { checkOutputs(in, c.outputs); });
    EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
  }
  // Distinct files pass, and so does standard output beside a file.
  EXPECT_EQ(refusal([&] { checkOutputs(in, {{"--csv", at("out.csv")}, {"--svg", "-"}}); }), "");
}

TEST_F(Files, RefusesAFolderThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  fs::create_directories(dir / "ro");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const std::string why = refusal([&] { checkOutputs({}, {{"--csv", at("ro/x.csv")}}); });
  fs::permissions(dir / "ro", fs::perms::owner_all);
  EXPECT_NE(why.find("is not writable"), std::string::npos) << why;
}

// ---------------------------------------------------------------- writing

TEST_F(Files, ReplacesAFileWholeKeepingItsPermissions) {
  write("out.csv", "old contents that are longer than the new\n");
  ASSERT_EQ(::chmod(at("out.csv").c_str(), 0640), 0);
  writeOutput({"--csv", at("out.csv")}, "new\n", out, err);
  EXPECT_EQ(read("out.csv"), "new\n");
  EXPECT_EQ(fs::status(at("out.csv")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(others({"out.csv"}), std::vector<std::string>{});
}

TEST_F(Files, WritesThroughASymbolicLink) {
  write("target.csv", "old\n");
  fs::create_symlink("target.csv", dir / "link.csv");
  writeOutput({"--csv", at("link.csv")}, "new\n", out, err);
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(read("target.csv"), "new\n");
}

TEST_F(Files, DashIsStandardOutput) {
  writeOutput({"--csv", "-"}, "a,b\n", out, err);
  EXPECT_EQ(out.str(), "a,b\n");
  EXPECT_EQ(others({}), std::vector<std::string>{});
}

// A stream whose every write fails, as standard output on a full disk.
struct FullBuf : std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(Files, AFailedWriteToStandardOutputIsAnError) {
  FullBuf full;
  std::ostream failing(&full);
  const std::string why = refusal([&] { writeOutput({"--csv", "-"}, "a,b\n", failing, err); });
  EXPECT_NE(why.find("cannot write standard output"), std::string::npos) << why;
}

TEST_F(Files, AFullDeviceIsAnError) {
  const std::string why = refusal([&] { writeOutput({"--csv", "/dev/full"}, "a,b\n", out, err); });
  EXPECT_NE(why.find("--csv: cannot write /dev/full"), std::string::npos) << why;
  EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
  // /dev/full itself is still the device.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A file-size limit of 100 bytes while it lives: a write past it stops
// there, as on a full disk (the signal it raises is ignored so that write
// reports EFBIG).
class SmallFiles {
 public:
  SmallFiles() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SmallFiles() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
};

TEST_F(Files, AWriteThatFailsHalfWayLeavesTheOldFile) {
  const std::string old = "the old file, whole\n";
  write("out.csv", old);
  const std::string why = refusal([&] {
    const SmallFiles limit;
    writeOutput({"--svg", at("out.csv")}, std::string(5000, 'x'), out, err);
  });
  EXPECT_NE(why.find("--svg: cannot write"), std::string::npos) << why;
  EXPECT_NE(why.find("the file was left as it was"), std::string::npos) << why;
  EXPECT_EQ(read("out.csv"), old);
  // No temporary file is left behind.
  EXPECT_EQ(others({"out.csv"}), std::vector<std::string>{});
}

// ---------------------------------------------------------------- several outputs

TEST_F(Files, AFailureBeforeTheRenamesReplacesNoOutput) {
  write("a.csv", "old a\n");
  write("b.svg", "old b\n");
  const std::vector<Output> outputs = checkOutputs({}, {{"--csv", at("a.csv")}, {"--svg", at("b.svg")}});
  // The CSV fits under the limit, the SVG does not: the CSV was complete,
  // yet it must not replace the old one beside an old SVG.
  const std::string why = refusal([&] {
    const SmallFiles limit;
    writeOutputs(outputs, {"new a\n", std::string(5000, 'x')}, out, err);
  });
  EXPECT_NE(why.find("--svg: cannot write " + at("b.svg") + ": write: "), std::string::npos) << why;
  EXPECT_NE(why.find("; no file was replaced (--csv " + at("a.csv") + ", --svg " + at("b.svg") + ")"),
            std::string::npos)
      << why;
  EXPECT_EQ(read("a.csv"), "old a\n");
  EXPECT_EQ(read("b.svg"), "old b\n");
  EXPECT_EQ(others({"a.csv", "b.svg"}), std::vector<std::string>{});
}

TEST_F(Files, AFailedStandardOutputReplacesNoFile) {
  write("a.csv", "old\n");
  const std::vector<Output> outputs = checkOutputs({}, {{"--csv", at("a.csv")}});
  FullBuf full;
  std::ostream failing(&full);
  failing << "the report of the run\n";  // what a tool prints before its files
  const std::string why = refusal([&] { writeOutputs(outputs, {"new\n"}, failing, err); });
  EXPECT_EQ(why, "cannot write standard output; no file was replaced (--csv " + at("a.csv") + ")");
  EXPECT_EQ(read("a.csv"), "old\n");
  EXPECT_EQ(others({"a.csv"}), std::vector<std::string>{});
}

TEST_F(Files, AFailedRenameSaysWhichOutputsWereReplaced) {
  write("a.csv", "old a\n");
  write("b.json", "old b\n");
  write("c.svg", "old c\n");
  const std::vector<Output> outputs =
      checkOutputs({}, {{"--csv", at("a.csv")}, {"--json", at("b.json")}, {"--svg", at("c.svg")}});
  // After the check b.json becomes a folder that is not empty: nothing can
  // be renamed over it.
  fs::remove(dir / "b.json");
  fs::create_directories(dir / "b.json" / "inside");
  const std::string why = refusal([&] {
    writeOutputs(outputs, {"new a\n", "new b\n", "new c\n"}, out, err);
  });
  EXPECT_EQ(why, "--json: cannot write " + at("b.json") + ": rename: " + std::strerror(EISDIR) +
                     "; replaced already: --csv " + at("a.csv") + "; left as they were: --json " +
                     at("b.json") + ", --svg " + at("c.svg"));
  EXPECT_EQ(read("a.csv"), "new a\n");
  EXPECT_EQ(read("c.svg"), "old c\n");
  EXPECT_EQ(others({"a.csv", "b.json", "c.svg"}), std::vector<std::string>{});
}

// A signal while the outputs are written (a CSV to its temporary file, then
// a JSON document into a named pipe whose reader does not read, so that the
// write waits): the temporary file goes, the old file stays, and the
// process ends by that very signal. A signal ignored before (nohup) stays
// ignored: the writes go on and complete.
TEST_F(Files, ASignalDuringTheWritesLeavesNoTemporaryFile) {
  struct Case {
    int sig;
    bool ignored;
  };
  const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
  const std::string fifo = at("reader");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(::strsignal(c.sig)) + (c.ignored ? ", ignored" : ""));
    write("a.csv", "old\n");
    const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (const int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
      if (c.ignored) ::signal(c.sig, SIG_IGN);
      std::ostringstream o, e;
      try {
        // More than a pipe holds: the write waits for the reader.
        writeOutputs(checkOutputs({}, {{"--csv", at("a.csv")}, {"--json", fifo}}),
                     {"new\n", std::string(std::size_t{1} << 20, 'x')}, o, e);
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(0);
    }
    // Output in the pipe: the temporary file of a.csv is complete, and the
    // child is writing into the pipe.
    pollfd p{rd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1);
    const std::vector<std::string> during = others({"a.csv", "reader"});
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during.front().rfind(".a.csv.", 0), 0u) << during.front();
    ASSERT_EQ(::kill(child, c.sig), 0);
    if (c.ignored) {
      // Read it all: the child finishes its writes.
      ::fcntl(rd, F_SETFL, 0);
      char buf[65536];
      std::size_t n = 0;
      for (ssize_t k; (k = ::read(rd, buf, sizeof buf)) > 0;) n += static_cast<std::size_t>(k);
      EXPECT_EQ(n, std::size_t{1} << 20);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(rd);
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(read("a.csv"), "new\n");
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
      EXPECT_EQ(read("a.csv"), "old\n");
    }
    EXPECT_EQ(others({"a.csv", "reader"}), std::vector<std::string>{});
  }
}

// ---------------------------------------------------------------- streams

// An output that names standard output or standard error, however spelt,
// is written into that stream: the file behind the descriptor is never
// replaced.
TEST_F(Files, StreamPathsAreWrittenIntoTheirStreams) {
  fs::create_symlink("/dev/stdout", dir / "to-stdout");
  struct Case {
    std::string path;
    bool toErr;
  };
  const Case cases[] = {{"/dev/stdout", false},     {"/dev/fd/1", false},
                        {"/proc/self/fd/1", false}, {at("to-stdout"), false},
                        {"/dev/stderr", true},      {"/dev/fd/2", true},
                        {"/proc/self/fd/2", true},  {"/proc/thread-self/fd/2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    out.str("");
    err.str("");
    const std::vector<Output> outputs = checkOutputs({}, {{"--csv", c.path}});
    EXPECT_EQ(anyStandardOutput(outputs), !c.toErr);
    writeOutputs(outputs, {"a,b\n"}, out, err);
    EXPECT_EQ((c.toErr ? err : out).str(), "a,b\n");
    EXPECT_EQ((c.toErr ? out : err).str(), "");
  }
  EXPECT_EQ(others({"to-stdout"}), std::vector<std::string>{});
}

// A file this process holds open for writing, as a shell's ">> run.log"
// leaves standard output: the output goes after what the file holds,
// through the descriptor, named as /dev/fd/N or by the file's own name; the
// file is neither replaced nor cut.
TEST_F(Files, AFileHeldOnADescriptorIsAppendedTo) {
  for (const bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "by its name" : "as /dev/fd/N");
    write("run.log", "a\nb\n");
    const int fd = ::open(at("run.log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 3);
    struct stat before {};
    ASSERT_EQ(::stat(at("run.log").c_str(), &before), 0);
    const std::string path = byName ? at("run.log") : "/dev/fd/" + std::to_string(fd);
    writeOutput({"--csv", path}, "x,y\n", out, err);
    ::close(fd);
    struct stat after {};
    ASSERT_EQ(::stat(at("run.log").c_str(), &after), 0);
    EXPECT_EQ(read("run.log"), "a\nb\nx,y\n");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(others({"run.log"}), std::vector<std::string>{});
  }
}

TEST_F(Files, RefusesStreamsThatCannotTakeAnOutput) {
  write("in.csv", "x\n");
  const int readOnly = ::open(at("in.csv").c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 3);
  const int spare = ::dup(readOnly);
  ::close(spare);  // a descriptor number nothing holds
  struct Case {
    const char* name;
    std::vector<NamedPath> outputs;
    std::string message;
  };
  const Case cases[] = {
      {"standard input",
       {{"--csv", "/dev/stdin"}},
       "--csv: cannot write /dev/stdin: it is standard input, which is not written"},
      {"descriptor 0",
       {{"--csv", "/dev/fd/0"}},
       "--csv: cannot write /dev/fd/0: it is standard input, which is not written"},
      {"a descriptor not open",
       {{"--svg", "/dev/fd/" + std::to_string(spare)}},
       "--svg: cannot write /dev/fd/" + std::to_string(spare) + ": it names descriptor " +
           std::to_string(spare) + ", which is not open"},
      {"a descriptor open for reading",
       {{"--json", "/proc/self/fd/" + std::to_string(readOnly)}},
       "--json: cannot write /proc/self/fd/" + std::to_string(readOnly) + ": descriptor " +
           std::to_string(readOnly) + " is open for reading only"},
      {"- and /dev/stdout",
       {{"--csv", "-"}, {"--json", "/dev/stdout"}},
       "--json: /dev/stdout, standard output, is already the output of --csv"},
      {"/dev/stdout and -",
       {{"--csv", "/dev/fd/1"}, {"--json", "-"}},
       "--json: standard output (-) is already the output of --csv"},
      {"standard error twice",
       {{"--csv", "/dev/stderr"}, {"--svg", "/proc/self/fd/2"}},
       "--svg: /proc/self/fd/2 is also the output of --csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal([&] { checkOutputs({}, c.outputs); }), c.message);
  }
  ::close(readOnly);
  EXPECT_EQ(read("in.csv"), "x\n");
}

// ---------------------------------------------------------------- links

// Two outputs that reach one file through symbolic links, live or
// dangling, are refused like any two outputs on one file.
TEST_F(Files, LinksBetweenOutputsAreOneFile) {
  write("live.csv", "old\n");
  fs::create_symlink("o.csv", dir / "dangling");  // o.csv does not exist
  fs::create_symlink("dangling", dir / "chain");  // a link to that link
  fs::create_symlink("live.csv", dir / "live");
  fs::create_directories(dir / "sub");
  fs::create_symlink("../o.csv", dir / "sub" / "up");  // relative to its own folder
  struct Case {
    const char* name;
    std::vector<NamedPath> outputs;
  };
  const Case cases[] = {
      {"a dangling link after its target", {{"--csv", at("o.csv")}, {"--svg", at("dangling")}}},
      {"a dangling link before its target", {{"--svg", at("dangling")}, {"--csv", at("o.csv")}}},
      {"a chain of links", {{"--csv", at("o.csv")}, {"--json", at("chain")}}},
      {"two links to one new file", {{"--csv", at("dangling")}, {"--svg", at("chain")}}},
      {"a link in another folder", {{"--csv", at("o.csv")}, {"--svg", at("sub/up")}}},
      {"a live link and its target", {{"--csv", at("live.csv")}, {"--svg", at("live")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NamedPath& second = c.outputs[1];
    EXPECT_EQ(refusal([&] { checkOutputs({}, c.outputs); }),
              second.option + ": " + second.path + " is also the output of " + c.outputs[0].option);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"chain", "dangling", "live", "live.csv", "sub"}));
}

// A dangling link is written through to the file it names, which is
// created; the links stay links, and a second run replaces the same file.
TEST_F(Files, ADanglingLinkIsWrittenThroughToItsTarget) {
  fs::create_directories(dir / "sub");
  fs::create_symlink("../o.csv", dir / "sub" / "up");
  fs::create_symlink("sub/up", dir / "chain");
  for (const char* body : {"first\n", "second\n"}) {
    writeOutput({"--csv", at("chain")}, body, out, err);
    EXPECT_TRUE(fs::is_symlink(dir / "chain"));
    EXPECT_TRUE(fs::is_symlink(dir / "sub" / "up"));
    EXPECT_EQ(read("o.csv"), body);
    EXPECT_EQ(others({"chain", "o.csv", "sub"}), std::vector<std::string>{});
  }
}

TEST_F(Files, RefusesLinksThatNameNoWritableFile) {
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  fs::create_symlink("nowhere/x.csv", dir / "far");
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"a loop", at("loop1"), "--csv: cannot write " + at("loop1") + ": too many levels of symbolic links"},
      {"into a missing folder", at("far"),
       "--csv: cannot write " + at("far") + ": the folder " + at("nowhere") + " does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal([&] { checkOutputs({}, {{"--csv", c.path}}); }), c.message);
  }
}

// ---------------------------------------------------------------- limits

TEST_F(Files, NamesAndPathsAtTheSystemsLimits) {
  const auto nameLimit = static_cast<std::size_t>(::pathconf(dir.c_str(), _PC_NAME_MAX));
  ASSERT_GE(nameLimit, 14u);
  // A name whose temporary name (".NAME.XXXXXX", 8 bytes more) would not
  // fit: the temporary name is cut short and the file written.
  const std::string longest(nameLimit - 2, 'n');
  writeOutput({"--csv", at(longest)}, "new\n", out, err);
  EXPECT_EQ(read(longest), "new\n");
  EXPECT_EQ(others({longest}), std::vector<std::string>{});

  // A folder whose path leaves less than a whole temporary name below the
  // path limit: the temporary name is cut to fit.
  std::string deep = dir.string();
  while (deep.size() < PATH_MAX - 20)
    deep += "/" + std::string(std::min<std::size_t>(100, PATH_MAX - 21 - deep.size()) + 1, 'd');
  fs::create_directories(deep);
  const std::string nearLimit = deep + "/" + std::string(PATH_MAX - 2 - deep.size(), 'f');
  ASSERT_EQ(nearLimit.size(), std::size_t{PATH_MAX - 1});
  writeOutput({"--csv", nearLimit}, "deep\n", out, err);
  std::ifstream in(nearLimit);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "deep");

  // Refused before anything is computed, naming the real reason.
  const std::string tooLongName(nameLimit + 1, 'm');
  std::string tooLongPath = dir.string();
  while (tooLongPath.size() < PATH_MAX) tooLongPath += "/p";
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"a name over the limit", at(tooLongName),
       "--csv: cannot write " + at(tooLongName) + ": the file name is " + std::to_string(nameLimit + 1) +
           " bytes long, more than the " + std::to_string(nameLimit) + " its file system takes"},
      {"a path over the limit", tooLongPath,
       "--csv: cannot write " + tooLongPath + ": the path is " + std::to_string(tooLongPath.size()) +
           " bytes long, more than the " + std::to_string(PATH_MAX - 1) + " the system takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal([&] { checkOutputs({}, {{"--csv", c.path}}); }), c.message);
  }
}

TEST_F(Files, ANamedPipeWithoutAReaderIsRefusedAtOnce) {
  const std::string fifo = at("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(
      refusal([&] {
        checkOutputs({}, {{"--csv", fifo}});
      }),
      "--csv: cannot write " + fifo + ": no process reads from the named pipe (start its reader first)");
  // With a reader, the output goes into the pipe.
  const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(rd, 0);
  writeOutput({"--csv", fifo}, "a,b\n", out, err);
  char buf[16] = {};
  EXPECT_EQ(::read(rd, buf, sizeof buf), 4);
  EXPECT_EQ(std::string(buf), "a,b\n");
  ::close(rd);
}

// In a sticky folder (/tmp) only a file's owner may replace it, whatever
// its permissions say: refused before anything is computed, the reason
// named. Run as another user by a child of a test run as root.
TEST_F(Files, AnotherUsersFileInAStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user: run as root";
  for (const char* folder : {"sticky", "plain"}) {
    fs::create_directories(dir / folder);
    ASSERT_EQ(::chmod(at(folder).c_str(), std::string(folder) == "sticky" ? 01777 : 0777), 0);
  }
  struct Case {
    std::string file;
    mode_t mode;
    std::string message;  // "" when the file may be replaced
  };
  const auto sticky = [&](const std::string& file) {
    return "--csv: cannot write " + at(file) + ": the file belongs to another user and its folder " +
           at("sticky") + " is sticky: only that user may replace it";
  };
  const Case cases[] = {
      {"sticky/writable.csv", 0666, sticky("sticky/writable.csv")},
      {"sticky/read-only.csv", 0444, sticky("sticky/read-only.csv")},
      {"plain/writable.csv", 0666, ""},
      {"plain/read-only.csv", 0444,
       "--csv: cannot write " + at("plain/read-only.csv") + ": the file is not writable"},
  };
  for (const Case& c : cases) {
    write(c.file, "root's\n");
    ASSERT_EQ(::chmod(at(c.file).c_str(), c.mode), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    int wrong = 0;  // one bit per case whose answer differs
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      std::string message;
      try {
        checkOutputs({}, {{"--csv", at(cases[k].file)}});
      } catch (const ToolError& e) {
        message = e.message;
      }
      if (message != cases[k].message) wrong |= 1 << k;
    }
    ::_exit(wrong);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(WEXITSTATUS(status) & (1 << k), 0) << cases[k].file;
    EXPECT_EQ(read(cases[k].file), "root's\n");
  }
}

// ---------------------------------------------------------------- owners and links

// Replacing a file makes a new file: another hard link keeps the old
// contents; the owner and group are kept where the system lets the writer
// give them (here, run as root).
TEST_F(Files, ReplacingAFileDetachesItsHardLinksAndKeepsItsOwnerWherePermitted) {
  write("a.csv", "old\n");
  fs::create_hard_link(dir / "a.csv", dir / "b.csv");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(at("a.csv").c_str(), 65534, 65534), 0);
  }
  writeOutput({"--csv", at("a.csv")}, "new\n", out, err);
  EXPECT_EQ(read("a.csv"), "new\n");
  EXPECT_EQ(read("b.csv"), "old\n");
  if (root) {
    struct stat st {};
    ASSERT_EQ(::stat(at("a.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
}

}  // namespace
}  // namespace meldon
