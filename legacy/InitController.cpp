/*
 * Sets up the screen, then the day timer, then the wallet, whose Init asks the timer whether a new
 * day has begun, and only then loads the level list.
 */
#include "legacy/InitController.h"

#include "legacy/PlayerDataManager.h"
#include "legacy/TimeManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"

void InitController::Awake() {
  engine::Screen::SetNeverSleep(true);
  engine::Application::SetTargetFrameRate(60);
  const int w = engine::Screen::width(), h = engine::Screen::height();
  // Height shrinks in proportion: 1440 x 2560 becomes 1080 x 1920.
  if (w > 1080) engine::Screen::SetResolution(1080, int(float(h) / float(w) * 1080.f), true);
  TimeManager::inter()->Init();
  PlayerDataManager::inter()->Init();
  engine::SceneManager::LoadScene(kLevelListScene);
}

ENGINE_REGISTER_COMPONENT(InitController, [](auto& t) { t.template Base<engine::Behaviour>(); });
