#pragma once
// Scenes by name. A load replaces the loaded scene at the end of the frame; persistent objects stay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace engine {

struct Scene {
  std::string name;
  int handle = 0;
  bool IsValid() const { return handle > 0; }
};

/// A scene load in progress; done once the new scene's objects exist.
class SceneLoadOperation : public AsyncOperation {
 public:
  /// While false the load waits (progress stops at 0.9).
  bool allowSceneActivation = true;
  std::string sceneName;
  /// True once done when the scene could not be loaded (the loaded scene stays).
  bool failed() const { return failed_; }
  /// Why it failed ("" when it did not).
  const std::string& error() const { return error_; }
  void Fail(std::string why) {
    failed_ = true;
    error_ = std::move(why);
  }

 private:
  bool failed_ = false;
  std::string error_;
};

class SceneManager {
 public:
  /// Requests a load at the end of this frame; the last request of a frame wins.
  static void LoadScene(const std::string& name);
  /// Loads on a later frame and reports through the operation.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  static Scene GetActiveScene();
  /// True when a scene file of that name ships.
  static bool Exists(const std::string& name);
  /// Loads now (engine start-up, tests). False when the scene does not exist.
  static bool LoadNow(const std::string& name);
  /// Called after each load with the new scene.
  static void AddLoadedListener(std::function<void(const Scene&)> fn);

  // ---- frame loop ----
  static void ProcessPending();
  static void Reset();
  static std::string FileFor(const std::string& name);
};

}  // namespace engine
