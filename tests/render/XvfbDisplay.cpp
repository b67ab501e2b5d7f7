/*
 * Forks a child that becomes Xvfb and reads the display number it chose through a pipe: "99" and a
 * newline become DISPLAY ":99". A positive pid_ means that the server was started here. With
 * DISPLAY already set pid_ stays -1, and Stop then leaves that display alone.
 */
#include "tests/render/XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rendertest {

bool XvfbDisplay::Start(std::string& error) {
  if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
  int fds[2];
  if (pipe(fds) != 0) {
    error = "pipe failed";
    return false;
  }
  pid_t pid = fork();
  if (pid < 0) {
    error = "fork failed";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // goes with the test, even one that crashes
    std::string fd = std::to_string(fds[1]);
    // -displayfd picks a free display and writes its number back.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1400x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    // Reached only when execlp fails; _exit skips the exit handlers copied from the test.
    _exit(127);
  }
  // With the parent's write end closed, a child that dies ends the read at once instead of after
  // ten seconds.
  close(fds[1]);
  pid_ = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb did not start (is the xvfb package installed?)";
    Stop();
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

void XvfbDisplay::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  unsetenv("DISPLAY");
}

}  // namespace rendertest
