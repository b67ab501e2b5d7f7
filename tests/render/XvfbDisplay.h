#pragma once
// A private X server for tests that open windows: CI has no display, so the test starts Xvfb
// itself (unless DISPLAY is already set) and points DISPLAY at it.
#include <string>

namespace rendertest {

class XvfbDisplay {
 public:
  /// Starts the server; false (and `error`) when it cannot.
  bool Start(std::string& error);
  void Stop();
  ~XvfbDisplay() { Stop(); }

 private:
  int pid_ = -1;
};

}  // namespace rendertest
