/*
 * Shows the result of a finished level and holds the scene changes that leave it. Show reads the
 * gaming data and splits on the mode: a battle hands over to UI_Game_BattleCompleteUI, other modes
 * show a star picture. The button actions are static and use no window state, which lets the lose
 * and pause windows call them too.
 */
#include "legacy/hud/UI_LevelCompleteUI.h"

#include <string>

#include "app/widgets/GUI_Button.h"
#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/RangeAudio.h"
#include "legacy/hud/UI_Game_BattleCompleteUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace {
// A null level or an empty scene name falls back to "Scene01", so LoadScene is not given an empty
// name.
void LoadLevelScene(const GameLevel* level) {
  std::string scene = level ? level->loadSceneName() : "";
  engine::SceneManager::LoadScene(scene.empty() ? "Scene01" : scene);
}
GameLevel* CurrentLevel() {
  GameController* game = GameController::instance();
  return game ? game->level() : nullptr;
}
}  // namespace

void UI_LevelCompleteUI::Awake() {
  UI_RangeWindow::Awake();
  if (mainButton) mainButton->SetNewListener([](engine::GameObject*) { OnMain(); });
  if (restartButton) restartButton->SetNewListener([](engine::GameObject*) { OnRestart(); });
  if (nextButton) nextButton->SetNewListener([](engine::GameObject*) { OnNext(); });
  // Hidden last, once the listeners are in place; Show brings the window up later.
  gameObject()->SetActive(false);
}

void UI_LevelCompleteUI::OnMain() { engine::SceneManager::LoadScene("Level"); }
void UI_LevelCompleteUI::OnRestart() { LoadLevelScene(CurrentLevel()); }

void UI_LevelCompleteUI::OnNext() {
  GameLevel* level = CurrentLevel();
  GameLevel* next = level ? level->GetNextLevel() : nullptr;
  // With no level to follow, or no current level at all, the player goes to the level list
  // instead.
  if (!next) {
    OnMain();
    return;
  }
  // Stored before the load because chosenLevel is static and so outlives the scene being left.
  // OnRestart leaves it unchanged.
  GameController::chosenLevel = next;
  LoadLevelScene(next);
}

void UI_LevelCompleteUI::Show() {
  UI_RangeWindow::Show();
  GameController* game = GameController::instance();
  const GamingData* d = game ? game->gamingData() : nullptr;
  GameLevel* level = d ? d->gameLevel.get() : nullptr;
  // Without data or a level the window stays up, but its texts, panels and buttons are left alone
  // and no sound plays.
  if (!d || !level) return;
  if (scoreText) scoreText->SetText(std::to_string(d->gameScore) + "/" + std::to_string(level->GetStarScore(3)));
  const bool battle = level->gameMode() == ShootingGameMode::Battle;
  if (gameLevelUI) gameLevelUI->SetActive(!battle);
  if (battleUI) battleUI->SetActive(battle);
  // After a battle both this and the next button are hidden, which leaves the main button as the
  // way out.
  if (restartButton) restartButton->gameObject()->SetActive(!battle);
  // After the last level there is nowhere to go next.
  if (nextButton) nextButton->gameObject()->SetActive(!battle && level->GetNextLevel());
  if (battle) {
    if (UI_Game_BattleCompleteUI* summary = UI_Game_BattleCompleteUI::instance()) summary->Show();
  } else if (starLevelImage) {
    const int stars = d->starLevel;
    // Stars 1 to 3 map to icons 0 to 2, so 2 stars use starLevelIcon[1]. With 0 stars, or a list
    // too short for the number, the picture is hidden instead of reading outside the list.
    const bool show = stars >= 1 && stars <= 3 && std::size_t(stars) <= starLevelIcon.size();
    starLevelImage->gameObject()->SetActive(show);
    if (show) starLevelImage->SetSprite(starLevelIcon[std::size_t(stars - 1)].get());
    engine::Log::Info("Star:" + std::to_string(stars));
  }
  RangeAudio::Play(completeAudio);
}

ENGINE_REGISTER_COMPONENT(UI_LevelCompleteUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("scoreText", &UI_LevelCompleteUI::scoreText)
      .Field("starLevelImage", &UI_LevelCompleteUI::starLevelImage)
      .Field("mainButton", &UI_LevelCompleteUI::mainButton)
      .Field("restartButton", &UI_LevelCompleteUI::restartButton)
      .Field("nextButton", &UI_LevelCompleteUI::nextButton)
      .Field("gameLevelUI", &UI_LevelCompleteUI::gameLevelUI)
      .Field("battleUI", &UI_LevelCompleteUI::battleUI)
      .Field("starLevelIcon", &UI_LevelCompleteUI::starLevelIcon)
      .Field("completeAudio", &UI_LevelCompleteUI::completeAudio);
});
