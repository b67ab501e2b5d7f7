/*
 * Ties the window to the global time scale: Show sets it to 0 and Hide back to 1, so the two must
 * be paired.
 */
#include "legacy/hud/UI_PauseUI.h"

#include "app/widgets/GUI_Button.h"
#include "legacy/hud/UI_LevelCompleteUI.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

void UI_PauseUI::Awake() {
  UI_RangeWindow::Awake();
  // Despite its name, this button resumes the current game; no scene is loaded.
  if (restartButton) restartButton->SetNewListener([this](engine::GameObject*) { Hide(); });
  if (mainButton)
    mainButton->SetNewListener([](engine::GameObject*) {
      // This way out skips Hide, and the time scale outlives a scene change, so without this line
      // the level list would start with time stopped.
      engine::Time::SetTimeScale(1);
      UI_LevelCompleteUI::OnMain();
    });
  gameObject()->SetActive(false);
}

void UI_PauseUI::Show() {
  UI_RangeWindow::Show();
  engine::Time::SetTimeScale(0);
}

void UI_PauseUI::Hide() {
  UI_RangeWindow::Hide();
  engine::Time::SetTimeScale(1);
}

ENGINE_REGISTER_COMPONENT(UI_PauseUI, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("mainButton", &UI_PauseUI::mainButton).Field("restartButton", &UI_PauseUI::restartButton);
});
