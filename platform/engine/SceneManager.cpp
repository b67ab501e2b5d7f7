/*
 * Swaps the loaded scene for another one built from its object file. LoadScene and LoadSceneAsync
 * only record a request; ProcessPending, called by the frame loop, turns requests into LoadNow
 * calls. LoadNow parses a file into template objects, keeps them by name, and fills each scene
 * with clones of them, so a repeated load can skip the parsing. Requests, templates, settings
 * callbacks and listeners share one State, which Reset empties.
 */
#include "platform/engine/SceneManager.h"

#include <map>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
struct State {
  Scene active{"", 1};
  std::string requested;
  std::vector<std::pair<int64_t, std::shared_ptr<SceneLoadOperation>>> async;  // with request frame
  std::map<std::string, std::vector<Ref<GameObject>>> parsed;
  std::map<std::string, std::vector<std::function<void()>>> setup;  // per scene, run on each load
  std::vector<std::function<void(const Scene&)>> listeners;
};
State& S() {
  static State s;
  return s;
}

bool ValidName(const std::string& name) {
  // The name becomes part of a file path, so "a/b" and anything containing ".." are refused, even
  // "level..2".
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

std::string SceneManager::FileFor(const std::string& name) {
  return files::Join(files::Join(Application::assetsPath(), "scenes"), name + ".json");
}

bool SceneManager::Exists(const std::string& name) { return ValidName(name) && files::Exists(FileFor(name)); }

void SceneManager::LoadScene(const std::string& name) { S().requested = name; }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  // The frame is stored so that ProcessPending can hold the load back until a later one.
  S().async.emplace_back(Time::frameCount(), op);
  return op;
}

Scene SceneManager::GetActiveScene() { return S().active; }

void SceneManager::AddLoadedListener(std::function<void(const Scene&)> fn) { S().listeners.push_back(std::move(fn)); }

bool SceneManager::LoadNow(const std::string& name) {
  State& s = S();
  if (!Exists(name)) {
    Log::Error("Scene '" + name + "' cannot be loaded: it does not exist");
    return false;
  }
  auto& cached = s.parsed[name];
  // Templates are reused only while all of them are alive; one dead reference causes a full parse.
  // A scene without objects is parsed on every load.
  bool fresh = cached.empty();
  for (auto& r : cached)
    if (!r) fresh = true;
  if (fresh) {
    cached.clear();
    std::vector<std::function<void()>> setup;
    try {
      for (GameObject* go : LoadObjectFile(FileFor(name), true, &setup)) cached.emplace_back(go);
    } catch (const std::exception& e) {
      Log::Error(e.what());
      // Drops the half-filled entry. The old scene has not been touched yet, so it stays loaded.
      s.parsed.erase(name);
      return false;
    }
    s.setup[name] = std::move(setup);
  }
  World& w = World::Get();
  int old = w.activeScene();
  w.DestroyScene(old);
  int handle = w.NewSceneHandle();
  w.SetActiveScene(handle);
  s.active = {name, handle};
  // The scene's own settings (render settings...) before its objects wake.
  for (auto& fn : s.setup[name]) GuardCall("scene settings", fn);
  std::vector<const GameObject*> originals;
  for (auto& r : cached) originals.push_back(r.get());
  auto roots = w.CloneMany(originals, handle);
  // Waking one root may destroy another, so each is held by Ref and tested before its turn.
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  for (auto& r : refs)
    if (r) w.Activate(r.get());
  // Iterates over a copy, since a listener may add another listener.
  for (auto& l : std::vector<std::function<void(const Scene&)>>(s.listeners))
    GuardCall("scene loaded listener", [&] { l(s.active); });
  return true;
}

void SceneManager::ProcessPending() {
  State& s = S();
  if (!s.requested.empty()) {
    std::string name;
    // Emptied before loading, so a LoadScene call made during the load is kept for the next pass.
    name.swap(s.requested);
    LoadNow(name);
  }
  for (std::size_t i = 0; i < s.async.size();) {
    auto& [frame, op] = s.async[i];
    // A request from frame 10 reports 0.9 from frame 11 on, and stays there while activation is
    // held back.
    if (frame < Time::frameCount()) op->SetProgress(0.9f);
    if (frame < Time::frameCount() && op->allowSceneActivation) {
      // Erasing destroys the element that op refers to, and the load may append to the list, so
      // the operation is kept by its own pointer.
      auto keep = op;
      s.async.erase(s.async.begin() + long(i));
      // Failure is recorded before Complete, so whoever sees the operation done can already read
      // the error.
      if (!LoadNow(keep->sceneName)) keep->Fail("scene '" + keep->sceneName + "' cannot be loaded");
      keep->Complete();
      continue;
    }
    ++i;
  }
}

void SceneManager::Reset() {
  State& s = S();
  s.active = {"", 1};
  s.requested.clear();
  s.async.clear();
  s.parsed.clear();
  s.setup.clear();
  s.listeners.clear();
}

}  // namespace engine
