/*
 * Starts a program with posix_spawn and can feed its standard input over a socket pair. Run
 * settles the executable first, then the child's descriptors, starts it, writes the input and
 * reaps it, either in the caller or on a detached thread. No state is kept between calls.
 */
#include "platform/net/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace net {

std::optional<std::string> Spawn::Find(const std::string& program) {
  if (program.empty() || program.find('/') != std::string::npos) return std::nullopt;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Walks the elements between colons: for "/a:/b" (5 characters) start is 0, then 3, then 6,
  // which ends the loop. Empty elements are skipped, not taken as the current directory.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string full = dir + "/" + program;
      struct stat st{};
      if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
    }
    start = end + 1;
  }
  return std::nullopt;
}

bool Spawn::Run(const std::vector<std::string>& argv, const std::optional<std::string>& input, bool wait) {
  if (argv.empty()) return false;
  std::optional<std::string> program;
  if (argv[0].find('/') != std::string::npos) {
    if (::access(argv[0].c_str(), X_OK) == 0) program = argv[0];
  } else {
    program = Find(argv[0]);
  }
  if (!program) return false;
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn; the array must end with a null.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input) {
    // A socket rather than a pipe, so that a helper quitting early cannot raise SIGPIPE in the game.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      return false;
    }
    // dup2 gives the child a descriptor without close-on-exec, so its standard input survives the
    // exec while both socket ends close there.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    ::shutdown(pipeFds[0], SHUT_WR);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program->c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (input) {
    ::close(pipeFds[0]);
    if (rc == 0) {
      const std::string& text = *input;
      for (size_t sent = 0; sent < text.size();) {
        // send may take only part of the text, so the loop continues from what was sent. This runs
        // on the calling thread even when `wait` is false.
        ssize_t n = ::send(pipeFds[1], text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A helper that closed its end stops the writing but does not by itself make Run fail.
        if (n <= 0) break;
        sent += size_t(n);
      }
    }
    ::close(pipeFds[1]);
  }
  if (rc != 0) return false;
  if (!wait) {
    // A child nobody waits for would stay a zombie after it exits.
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  // The exit status has meaning only after a normal exit; death by a signal counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace net
