#pragma once
// Whether the services show themselves on a desktop or run headless (tests, benchmarks).
namespace net {

class Session {
 public:
  /// True when the engine runs with a window backend; headless (or no backend yet) is false.
  static bool desktop();
};

}  // namespace net
