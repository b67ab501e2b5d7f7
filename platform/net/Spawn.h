#pragma once
// Starting desktop helper programs (opener, notifier, clipboard) without a shell. It sits here,
// in the lowest of the service layers, so that every stand-in above can use it.
#include <optional>
#include <string>
#include <vector>

namespace net {

class Spawn {
 public:
  /// The program's full path when it is on PATH.
  static std::optional<std::string> Find(const std::string& program);
  /// Starts `argv` (argv[0] looked up on PATH, or taken as it is when it holds a "/"), each element
  /// one argument, nothing through a shell.
  /// With `input`, it is written to the program's standard input. The child is reaped in the
  /// background unless `wait` is set; then the call returns whether it exited with status 0.
  static bool Run(const std::vector<std::string>& argv, const std::optional<std::string>& input = std::nullopt,
                  bool wait = false);
};

}  // namespace net
