#pragma once
// Runs the engine headless for tests: a fresh data directory, the virtual clock, lookups by name.
#include <string>

namespace engine {
class GameObject;
}

namespace engine::testing {

class Harness {
 public:
  /// Resets the engine and points the data directory at a new temporary folder (or `dataDir`).
  explicit Harness(std::string dataDir = "");
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  /// Loads a scene now (as the first scene of a run).
  bool LoadScene(const std::string& name);
  void Step(int frames = 1);
  void Advance(double seconds);
  /// Any object of the loaded scene or the persistent set by name, active or not.
  GameObject* Find(const std::string& name) const;
  const std::string& dataDir() const { return dataDir_; }
  /// Keeps the data directory when the harness ends (to reopen it as the same device).
  void KeepDataDir() { keep_ = true; }

 private:
  std::string dataDir_;
  bool keep_ = false;
};

}  // namespace engine::testing
