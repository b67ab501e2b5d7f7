/*
 * Gives each test an engine in a known state with its own data directory, then passes scene
 * loading, frame steps and clock advances to the engine. The constructor and destructor both reset
 * the engine, which is shared by the whole process, so harnesses have to be used one after
 * another.
 */
#include "platform/engine/Harness.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace engine::testing {

Harness::Harness(std::string dataDir) {
  Engine::Get().Reset();
  if (dataDir.empty()) {
    // The process id separates test runs going on at once, and the counter separates harnesses
    // within one process.
    static std::atomic<int> n{0};
    auto base = std::filesystem::temp_directory_path() / "longshot-tests";
    dataDir = (base / (std::to_string(::getpid()) + "-" + std::to_string(n++))).string();
    std::error_code ec;
    // Clears what an earlier process with the same id may have left. The error code overload keeps
    // a failure from throwing.
    std::filesystem::remove_all(dataDir, ec);
  } else {
    // A directory given by the caller is not deleted at the end.
    keep_ = true;
  }
  dataDir_ = dataDir;
  Application::SetPersistentDataPath(dataDir_);
  Engine::Get().Reset();
}

Harness::~Harness() {
  Engine::Get().Reset();
  if (!keep_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

bool Harness::LoadScene(const std::string& name) { return SceneManager::LoadNow(name); }
void Harness::Step(int frames) { Engine::Get().Step(frames); }
void Harness::Advance(double seconds) { Engine::Get().Advance(seconds); }

// Searches the active scene before the persistent set, so when both hold the name, the scene's
// object wins.
GameObject* Harness::Find(const std::string& name) const {
  GameObject* found = nullptr;
  for (int scene : {World::Get().activeScene(), kPersistentScene})
    for (GameObject* root : World::Get().Roots(scene)) {
      root->VisitSubtree(true, [&](GameObject* go) {
        if (go->name() == name) found = go;
        return found == nullptr;
      });
      if (found) return found;
    }
  return found;
}

}  // namespace engine::testing
