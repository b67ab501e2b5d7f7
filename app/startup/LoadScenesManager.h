#pragma once
// The scene loader every part of the game uses.
#include <memory>
#include <string>

#include "platform/engine/SceneManager.h"

class LoadScenesManager {
 public:
  static LoadScenesManager& Instance();
  std::shared_ptr<engine::SceneLoadOperation> newao;
  /// Replaces the current scene at the end of this frame.
  void LoadScene(const std::string& sceneName);
  void AsyncLoadScene(const std::string& sceneName);
};
