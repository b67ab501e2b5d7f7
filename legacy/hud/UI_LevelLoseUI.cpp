/*
 * Shows the lose window and borrows its two scene changes from UI_LevelCompleteUI, so leaving and
 * restarting act the same after a loss as after a win. Awake wires the buttons and hides the
 * window until Show is called.
 */
#include "legacy/hud/UI_LevelLoseUI.h"

#include "app/widgets/GUI_Button.h"
#include "legacy/RangeAudio.h"
#include "legacy/hud/UI_LevelCompleteUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

void UI_LevelLoseUI::Awake() {
  UI_RangeWindow::Awake();
  if (mainButton) mainButton->SetNewListener([](engine::GameObject*) { UI_LevelCompleteUI::OnMain(); });
  if (restartButton) restartButton->SetNewListener([](engine::GameObject*) { UI_LevelCompleteUI::OnRestart(); });
  // Watching a video for another try is not offered in the range.
  if (watchVideoButton) watchVideoButton->SetNewListener([](engine::GameObject*) {});
  gameObject()->SetActive(false);
}

void UI_LevelLoseUI::Show() {
  UI_RangeWindow::Show();
  RangeAudio::Play(loseAudio);
  // The two panels exclude each other: watchVideo false shows watchVideoUI, true shows gameOverUI.
  // Setting both on every Show keeps a change of the flag between two losses from leaving both up.
  if (watchVideoUI) watchVideoUI->SetActive(!watchVideo);
  if (gameOverUI) gameOverUI->SetActive(watchVideo);
}

ENGINE_REGISTER_COMPONENT(UI_LevelLoseUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("watchVideoUI", &UI_LevelLoseUI::watchVideoUI)
      .Field("gameOverUI", &UI_LevelLoseUI::gameOverUI)
      .Field("mainButton", &UI_LevelLoseUI::mainButton)
      .Field("restartButton", &UI_LevelLoseUI::restartButton)
      .Field("watchVideoButton", &UI_LevelLoseUI::watchVideoButton)
      .Field("loseAudio", &UI_LevelLoseUI::loseAudio)
      .Field("watchVideo", &UI_LevelLoseUI::watchVideo);
});
