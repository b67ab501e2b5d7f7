#pragma once
// The range level's heads-up display: the wind, the score bar with its star marks, bullets or
// time left, the battle panel, the score of each shot, the pause button and the three boosters.
#include <vector>

#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine
class GUI_Button;
class Tav_TweenRuntime;

class UI_GameUI : public UI_RangeWindow<UI_GameUI> {
 public:
  engine::Ref<engine::GameObject> windUI, gameLevelUI, bulletUI, timeRaceUI, battleUI, scoreHUDUI;
  engine::Ref<engine::ui::RectTransform> arrowIcon;
  engine::Ref<engine::ui::Text> windText, scoreText, hitScoreText;
  engine::Ref<engine::ui::Slider> scoreSlider;
  /// The three star marks on the score bar.
  std::vector<engine::Ref<engine::ui::RectTransform>> stars;
  engine::Ref<GUI_Button> pauseButton, clearWindButton, maxZoomButton, scoreBounsButton;
  /// The three-star score.
  float maxScore = 1;

  void OnWindUpdate(const engine::Vector3& direction, float intensity);
  void OnScoreGet(int ring);
  void OnPause();
  /// Hides the wind panel at once (the clear-wind booster).
  void HideWind();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void PlayTween(engine::GameObject* panel);
  int shownScore_ = -1;
};
