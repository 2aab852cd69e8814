// Running a tool's built executable in a folder of its own, as a user's
// shell would.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace meldon::test {

// The exit status of a command run by the shell in dir; 128 + N for a
// signal N, as the shell reports it.
inline int shellIn(const std::filesystem::path& dir, const std::string& command) {
  const std::string cmd = "cd '" + dir.string() + "' && " + command;
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
}

// Runs exe with args in dir, its standard output a pipe whose reader is
// gone (as `| head -1` leaves it once head has exited), its standard error
// into err.txt of dir. The exit status, 128 + N for a signal N.
inline int runIntoClosedPipe(const std::string& exe, const std::vector<std::string>& args,
                             const std::filesystem::path& dir) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  ::close(fds[0]);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int errFd = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errFd < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(fds[1], 1);
    ::dup2(errFd, 2);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace meldon::test
