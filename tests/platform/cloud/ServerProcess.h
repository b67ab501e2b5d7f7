#pragma once
// A longshot-cloud process for tests and benchmarks (started on a folder, stopped or killed), and a
// device in a process of its own driven through its input and output.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/RestTransport.h"
#include "platform/engine/Files.h"

namespace cloudtest {

/// Starts `args[0]` with `args` as its command line, tied to this test process: the kernel kills it
/// when the test goes, even one that crashes or is killed at its time-out, so no server or device is
/// left running to keep ctest waiting on its output. `in`/`out` become its standard input/output
/// when not -1; `quietErrors` sends its standard error to /dev/null. Returns its pid, or -1.
inline pid_t SpawnTied(std::vector<std::string> args, int in = -1, int out = -1, bool quietErrors = false) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after forking a threaded process.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the test ended before the tie was made
  if (in >= 0) ::dup2(in, 0);
  if (out >= 0) ::dup2(out, 1);
  if (quietErrors) {
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

/// A longshot-cloud process on `folder`, for tests (its clock settable).
class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ~ServerProcess() { Stop(); }

  /// Starts it and waits until its port is written; false when it did not come up. With
  /// `testHooks` the test may set its clock and streams get a keep-alive every second.
  bool Start(const std::string& folder, std::vector<std::string> extra = {}, bool testHooks = true) {
    folder_ = folder;
    std::filesystem::remove(folder + "/port");
    std::vector<std::string> args = {LONGSHOT_BINARY_DIR "/longshot-cloud", "--dir", folder};
    if (testHooks) args.insert(args.end(), {"--test", "--keep-alive", "1"});
    args.insert(args.end(), extra.begin(), extra.end());
    // Its standard error stays the test's: a sanitizer's report of the server shows there.
    pid_ = SpawnTied(std::move(args));
    if (pid_ < 0) return false;
    for (int i = 0; i < 10000; ++i) {
      if (auto text = engine::files::ReadFile(folder + "/port")) {
        port_ = std::atoi(text->c_str());
        if (port_ > 0) return true;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }
  /// SIGTERM (a clean stop) or SIGKILL; waits for the process. True when it was running and, for
  /// a clean stop, ended with status 0 (a sanitizer's finding ends it otherwise).
  bool Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return false;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return signal != SIGTERM || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  bool running() const { return pid_ > 0; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  pid_t pid() const { return pid_; }
  int port() const { return port_; }
  /// Sets the server's clock (ms since 1970 UTC).
  void SetClock(int64_t ms) const {
    cloud::RestTransport::Request r;
    r.method = "PUT";
    r.url = url() + "/.test/clock.json";
    r.body = std::to_string(ms);
    cloud::RestTransport::Perform(r);
  }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

/// A device in a process of its own (cloud_peer, match_device, profile_device, challenge_device):
/// its output read line by line, its input kept open until it should quit.
class Peer {
 public:
  /// `program URL args...`, the way cloud_peer and match_device are started.
  Peer(const std::string& program, const std::string& url, std::vector<std::string> args) {
    args.insert(args.begin(), url);
    Start(program, args);
  }
  /// `program args...`; with LONGSHOT_QUIET set its standard error goes nowhere.
  Peer(const std::string& program, const std::vector<std::string>& args) { Start(program, args); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  /// Closes its input and gives it a while to quit, then kills it.
  ~Peer() {
    Quit(30);
    ::close(out_);
  }
  /// It was started.
  bool started() const { return started_; }
  /// Writes one line to its input.
  void Say(const std::string& text) {
    std::string line = text + "\n";
    [[maybe_unused]] ssize_t n = ::write(in_, line.data(), line.size());
  }
  /// Says `command` and returns the line it answers ("" when none comes within `seconds`).
  std::string Ask(const std::string& command, double seconds = 10) {
    Say(command);
    return Line(seconds);
  }
  /// The next line it says, or "" after `seconds` without one; `meanwhile` runs between short
  /// waits (the test's own frames, when the test is a device too).
  std::string Line(double seconds = 10, const std::function<void()>& meanwhile = {}) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      auto nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd p{out_, POLLIN, 0};
      int ready = ::poll(&p, 1, meanwhile ? std::min<int>(2, int(left.count())) : int(left.count()));
      if (ready > 0) {
        char chunk[4096];
        ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) return {};
        buffer_.append(chunk, std::size_t(n));
      }
      if (meanwhile) meanwhile();
    }
  }
  /// SIGKILL; true when it was still running (it had not ended by itself).
  bool Kill() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = Wait(-1);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  /// Closes its input (it quits) and waits for it, killing it after `seconds`; its exit status
  /// (-signal when it was killed, -1 when it was not running).
  int Quit(double seconds = 30) {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
    int status = Wait(seconds);
    if (status == -1 && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      status = Wait(-1);
    }
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  void Start(const std::string& program, const std::vector<std::string>& args) {
    int out[2], in[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(in, O_CLOEXEC) != 0) {
      ::close(out[0]);
      ::close(out[1]);
      return;
    }
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = SpawnTied(std::move(all), in[0], out[1], std::getenv("LONGSHOT_QUIET") != nullptr);
    started_ = pid_ > 0;
    if (!started_) pid_ = -1;
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    in_ = in[1];
  }
  /// Its wait status once it ended; -1 when it was not running or is still running after
  /// `seconds` (negative: as long as it takes).
  int Wait(double seconds) {
    if (pid_ <= 0) return -1;
    int status = 0;
    if (seconds < 0) {
      ::waitpid(pid_, &status, 0);
    } else {
      auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
      while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    pid_ = -1;
    return status;
  }
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  bool started_ = false;
  std::string buffer_;
};

}  // namespace cloudtest
