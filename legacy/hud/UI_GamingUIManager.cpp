/*
 * Turns the controller's status changes into result windows. A loss swaps the HUD for the lose
 * window in the same call, while a completed level goes through a timed routine; other statuses
 * are ignored.
 */
#include "legacy/hud/UI_GamingUIManager.h"

#include "legacy/GameController.h"
#include "legacy/hud/UI_GameUI.h"
#include "legacy/hud/UI_LevelCompleteUI.h"
#include "legacy/hud/UI_LevelLoseUI.h"
#include "platform/engine/Reflection.h"

void UI_GamingUIManager::Start() {
  if (GameController* game = GameController::instance())
    game->onGameStatusChange.Add(this, [this](GameController::GameStatus s) { OnStatus(int(s)); });
}

void UI_GamingUIManager::OnDestroy() {
  if (GameController* game = GameController::instance()) game->onGameStatusChange.Remove(this);
}

void UI_GamingUIManager::OnStatus(int status) {
  if (status == int(GameController::GameStatus::LevelLose)) {
    if (UI_GameUI* hud = UI_GameUI::instance()) hud->Hide();
    if (UI_LevelLoseUI* lose = UI_LevelLoseUI::instance()) lose->Show();
  } else if (status == int(GameController::GameStatus::LevelComplete)) {
    StartRoutine("ShowComplete", ShowComplete());
  }
}

// The HUD goes after 0.4 seconds and the window comes 0.6 later, 1 second in all. Each window is
// looked up after its wait, so one that has gone by then is skipped.
engine::Routine UI_GamingUIManager::ShowComplete() {
  co_await engine::Wait(0.4f);
  if (UI_GameUI* hud = UI_GameUI::instance()) hud->Hide();
  co_await engine::Wait(0.6f);
  if (UI_LevelCompleteUI* complete = UI_LevelCompleteUI::instance()) complete->Show();
}

ENGINE_REGISTER_COMPONENT(UI_GamingUIManager, [](auto& t) { t.template Base<engine::Behaviour>(); });
