/*
 * Passes scene changes to the engine from one shared object, which keeps the latest asynchronous
 * load in newao.
 */
#include "app/startup/LoadScenesManager.h"

LoadScenesManager& LoadScenesManager::Instance() {
  static LoadScenesManager m;
  return m;
}

void LoadScenesManager::LoadScene(const std::string& sceneName) { engine::SceneManager::LoadScene(sceneName); }

void LoadScenesManager::AsyncLoadScene(const std::string& sceneName) {
  newao = engine::SceneManager::LoadSceneAsync(sceneName);
  newao->allowSceneActivation = true;
}
