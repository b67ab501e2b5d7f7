/*
 * Feeds the in-level display from two directions: wind and shot results arrive as GameController
 * events, while the total score is polled in Update. Start subscribes to those events, picks the
 * panels that suit the game mode and reads maxScore from the level; the star marks and the score
 * bar are both scaled by that one value, so they line up. OnDestroy takes the subscriptions back.
 * Singletons and references are null-checked before use, so a scene may leave widgets unset.
 */
#include "legacy/hud/UI_GameUI.h"

#include <cmath>
#include <string>

#include "app/toolkit/Tav_TweenRuntime.h"
#include "app/widgets/GUI_Button.h"
#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/hud/UI_PauseUI.h"
#include "platform/engine/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

// Does nothing for a null panel or one without a tween, so callers can pass optional panels
// straight in. OnWindUpdate and OnScoreGet activate the panel before calling this.
void UI_GameUI::PlayTween(engine::GameObject* panel) {
  if (!panel) return;
  if (auto* tween = panel->GetComponent<Tav_TweenRuntime>()) tween->Play();
}

void UI_GameUI::Start() {
  GameController* game = GameController::instance();
  GameLevel* level = game ? game->level() : nullptr;
  if (scoreHUDUI) scoreHUDUI->SetActive(false);
  // Wired before the early return below, so the pause button works even when there is no
  // controller or level.
  if (pauseButton) pauseButton->SetNewListener([this](engine::GameObject*) { OnPause(); });
  if (!game || !level) return;
  game->onWindUpdate.Add(this, [this](engine::Vector3 d, float i) { OnWindUpdate(d, i); });
  game->onGetScore.Add(this, [this](int ring) { OnScoreGet(ring); });
  if (windUI) windUI->SetActive(game->haveWind());
  // Must be set before the stars are placed and before Update divides by it. It replaces the
  // default of 1.
  maxScore = float(level->GetStarScore(3));
  const ShootingGameMode mode = level->gameMode();
  auto show = [](const engine::Ref<engine::GameObject>& panel, bool on) {
    if (panel) panel->SetActive(on);
  };
  // A battle has its own panel and no pause button. The return also skips the star marks, which
  // are placed in Bullet mode alone.
  if (mode == ShootingGameMode::Battle) {
    show(gameLevelUI, false);
    show(bulletUI, false);
    show(timeRaceUI, false);
    show(battleUI, true);
    if (pauseButton) pauseButton->gameObject()->SetActive(false);
    return;
  }
  show(battleUI, false);
  if (pauseButton) pauseButton->gameObject()->SetActive(true);
  show(gameLevelUI, true);
  show(bulletUI, mode == ShootingGameMode::Bullet);
  show(timeRaceUI, mode == ShootingGameMode::TimeGame);
  // A star's place is its share of maxScore along the bar, shifted left by half the width so that
  // 0 is the middle. With a width of 400 and maxScore 100, a 50-point star lands at 0 and the
  // 100-point star at 200, the right end. The maxScore check prevents a division by zero.
  if (mode == ShootingGameMode::Bullet && scoreSlider && maxScore > 0) {
    const float width = static_cast<engine::ui::RectTransform*>(scoreSlider->transform())->rect().width;
    for (std::size_t i = 0; i < stars.size() && i < 3; ++i)
      if (stars[i]) stars[i]->SetAnchoredPosition({width * (float(level->GetStarScore(int(i) + 1)) / maxScore) - width / 2, 40});
  }
}

// The handlers capture this, so they must be gone before the object is. Remove finds them by the
// same key that Add was given.
void UI_GameUI::OnDestroy() {
  if (GameController* game = GameController::instance()) {
    game->onWindUpdate.Remove(this);
    game->onGetScore.Remove(this);
  }
}

void UI_GameUI::Update() {
  GameController* game = GameController::instance();
  if (!game || !game->gamingData() || !game->level()) return;
  const int score = game->gamingData()->gameScore;
  // Texts are rebuilt just when the score changes. shownScore_ starts at -1, so a score of 0 is
  // still written the first time.
  if (score == shownScore_) return;
  shownScore_ = score;
  if (scoreText) scoreText->SetText(std::to_string(score) + "/" + std::to_string(game->level()->GetStarScore(3)));
  if (scoreSlider) scoreSlider->SetValueWithoutNotify(maxScore > 0 ? float(score) / maxScore : 0.f);
}

void UI_GameUI::OnWindUpdate(const engine::Vector3& direction, float intensity) {
  float angle = engine::vec::Angle(engine::Vector3{0, 1, 0}, direction);
  // The sign tells right from left: a direction of (1, 0, 0) is 90 degrees from up and becomes
  // -90, while (-1, 0, 0) stays at 90.
  if (direction.x > 0) angle = -angle;
  if (arrowIcon) arrowIcon->SetLocalEulerAngles({0, 0, angle});
  if (windText) windText->SetText("Wind:" + engine::format::Number(intensity, "0.00"));
  if (windUI) {
    windUI->SetActive(true);
    PlayTween(windUI.get());
  }
}

// A ring of 0 or less reads "MISS"; ring 7 reads "X7". The panel stays hidden from Start until the
// first result arrives here.
void UI_GameUI::OnScoreGet(int ring) {
  if (hitScoreText) hitScoreText->SetText(ring <= 0 ? "MISS" : "X" + std::to_string(ring));
  if (scoreHUDUI) {
    scoreHUDUI->SetActive(true);
    PlayTween(scoreHUDUI.get());
  }
}

// Lasts until the next wind event, since OnWindUpdate activates the panel again.
void UI_GameUI::HideWind() {
  if (windUI) windUI->SetActive(false);
}

void UI_GameUI::OnPause() {
  if (UI_PauseUI* pause = UI_PauseUI::instance()) pause->Show();
}

ENGINE_REGISTER_COMPONENT(UI_GameUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("windUI", &UI_GameUI::windUI)
      .Field("gameLevelUI", &UI_GameUI::gameLevelUI)
      .Field("bulletUI", &UI_GameUI::bulletUI)
      .Field("timeRaceUI", &UI_GameUI::timeRaceUI)
      .Field("battleUI", &UI_GameUI::battleUI)
      .Field("scoreHUDUI", &UI_GameUI::scoreHUDUI)
      .Field("arrowIcon", &UI_GameUI::arrowIcon)
      .Field("windText", &UI_GameUI::windText)
      .Field("scoreText", &UI_GameUI::scoreText)
      .Field("hitScoreText", &UI_GameUI::hitScoreText)
      .Field("scoreSlider", &UI_GameUI::scoreSlider)
      .Field("stars", &UI_GameUI::stars)
      .Field("pauseButton", &UI_GameUI::pauseButton)
      .Field("clearWindButton", &UI_GameUI::clearWindButton)
      .Field("maxZoomButton", &UI_GameUI::maxZoomButton)
      .Field("scoreBounsButton", &UI_GameUI::scoreBounsButton)
      .Field("maxScore", &UI_GameUI::maxScore);
});
