/*
 * Draws the player's ladder stage once in Awake, then runs the matching as a state machine.
 * OnBattle enters it at Login; Update carries it on by at most one state a frame, and SetStatus
 * does the work due on entry and restarts the clock. Matching waits a random time, makes a
 * computer opponent and ends by loading the level's scene. OnCancel returns to Wait, where Update
 * does nothing.
 */
#include "legacy/windows/UI_BattleUI.h"

#include <memory>
#include <string>

#include "app/widgets/GUI_Button.h"
#include "legacy/BattleStageManager.h"
#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/GameLevelManager.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/ShootingPlayer.h"
#include "legacy/windows/UI_Battle_MatchPlayerUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void UI_BattleUI::Awake() {
  UI_RangeWindow::Awake();
  if (GameLevelManager* table = GameLevelManager::Table()) levelManager = table;
  if (battleButton) battleButton->SetNewListener([this](engine::GameObject*) { OnBattle(); });
  if (cancelConnectButton) cancelConnectButton->SetNewListener([this](engine::GameObject*) { OnCancel(); });
  if (matchUI) matchUI->Hide();
  ShowStage();
}

// A stage with a star count shows a row of stars, one without shows a number. With 5 stars and
// into at 2, n is 3: stars 0 to 2 are lit, 3 and 4 are grey. With a star count of 0 the text reads
// "X3".
void UI_BattleUI::ShowStage() {
  PlayerDataManager* wallet = PlayerDataManager::inter();
  int into = 0;
  const BattleStage::Stage* stage = battleStageManager ? battleStageManager->GetStage(wallet->winCount(), into) : nullptr;
  if (stage) {
    const int n = into + 1;
    if (stageImage && stage->m_icon) stageImage->SetSprite(stage->m_icon.get());
    if (stage->m_starCount < 1) {
      if (starCountText) {
        starCountText->gameObject()->SetActive(true);
        starCountText->SetText("X" + std::to_string(n));
      }
      for (auto& s : stars)
        if (s) s->gameObject()->SetActive(false);
    } else {
      if (starCountText) starCountText->gameObject()->SetActive(false);
      // The row only grows; stars beyond the stage's count are hidden below, not destroyed. A copy
      // without an Image still adds an empty entry, so the loop ends.
      while (int(stars.size()) < stage->m_starCount && star && starRoot) {
        engine::GameObject* copy = engine::Instantiate(star.get(), starRoot.get(), false);
        copy->SetActive(true);
        stars.emplace_back(copy->GetComponent<engine::ui::Image>());
      }
      for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::ui::Image* s = stars[i].get();
        if (!s) continue;
        const bool used = int(i) < stage->m_starCount;
        s->gameObject()->SetActive(used);
        // The wins made in this stage are lit, counting the one being played for.
        s->SetColor(int(i) < n ? engine::Color::white() : engine::Color{0.35f, 0.35f, 0.35f, 1});
      }
    }
  }
  if (wallet->preWinCount() != wallet->winCount()) wallet->SetPreWinCount(wallet->winCount());
}

void UI_BattleUI::OnBattle() {
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    engine::Log::Info(kNoNetwork);
    return;
  }
  // Class-wide, so it outlives this panel; without a gameLevel the earlier choice stays.
  if (gameLevel) GameController::chosenLevel = gameLevel;
  SetStatus(BattleStatus::Login);
}

// Stops the steps still to come, but chosenLevel and any players already made keep their values.
void UI_BattleUI::OnCancel() {
  SetStatus(BattleStatus::Wait);
  if (matchUI) matchUI->Hide();
}

// Each call restarts the time that Update measures, even when the state stays the same.
void UI_BattleUI::SetStatus(BattleStatus s) {
  status = s;
  statusChangeTiemNote = engine::Time::time();
  switch (s) {
    case BattleStatus::MatchPlayer:
      if (matchUI) matchUI->Show(true);
      // Drawn anew for each search, so a value loaded with the panel is replaced here.
      waitMatchTime = engine::Random::Range(1.f, 6.f);
      GameController::mPlayer = std::make_shared<ShootingPlayer>();
      GameController::mPlayer->SetRandomName();
      if (matchUI && matchUI->mPlayerName) matchUI->mPlayerName->SetText("Me");
      break;
    case BattleStatus::Matched:
      GameController::oPlayer = std::make_shared<ShootingPlayer>();
      GameController::oPlayer->SetRandomName();
      if (matchUI) {
        if (matchUI->oPlayerName) matchUI->oPlayerName->SetText(GameController::oPlayer->playerName);
        if (matchUI->matchingUI) matchUI->matchingUI->SetActive(false);
      }
      break;
    default: break;
  }
}

void UI_BattleUI::Update() {
  // Taken before the switch, so it belongs to the state this frame began with; a state entered
  // below is first timed on the next frame.
  const double elapsed = engine::Time::time() - statusChangeTiemNote;
  switch (status) {
    case BattleStatus::Wait: break;
    case BattleStatus::Login:
      SetStatus(BattleStatus::Connected);
      if (matchUI) matchUI->Show(true);
      break;
    case BattleStatus::Connected: SetStatus(BattleStatus::MatchPlayer); break;
    case BattleStatus::MatchPlayer:
      // Whole seconds are for display only; the test below uses the exact time. With a wait of 3.4
      // the view counts 0, 1, 2, 3 and the match comes on the first frame at or past 3.4.
      matchTime = int(elapsed);
      if (matchUI) matchUI->SetMatchTime(matchTime);
      if (elapsed >= waitMatchTime) SetStatus(BattleStatus::Matched);
      break;
    case BattleStatus::Matched:
      if (elapsed >= 1.0) SetStatus(BattleStatus::InitData);
      break;
    case BattleStatus::InitData: {
      // The state moves on before the load is requested, so later frames do not request it again.
      SetStatus(BattleStatus::LoadScene);
      std::string scene = gameLevel ? gameLevel->loadSceneName() : "";
      engine::SceneManager::LoadScene(scene.empty() ? "Scene01" : scene);
      break;
    }
    case BattleStatus::LoadScene: break;
  }
}

ENGINE_REGISTER_ENUM(UI_BattleUI::BattleStatus, {{"Wait", 0}, {"Login", 1}, {"Connected", 2}, {"MatchPlayer", 3},
                                                {"Matched", 4}, {"InitData", 5}, {"LoadScene", 6}});

ENGINE_REGISTER_COMPONENT(UI_BattleUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("matchUI", &UI_BattleUI::matchUI)
      .Field("cancelConnectButton", &UI_BattleUI::cancelConnectButton)
      .Field("battleButton", &UI_BattleUI::battleButton)
      .Field("battleStageManager", &UI_BattleUI::battleStageManager)
      .Field("gameLevel", &UI_BattleUI::gameLevel)
      .Field("stageImage", &UI_BattleUI::stageImage)
      .Field("starCountText", &UI_BattleUI::starCountText)
      .Field("star", &UI_BattleUI::star)
      .Field("starRoot", &UI_BattleUI::starRoot)
      .Field("waitMatchTime", &UI_BattleUI::waitMatchTime);
});
