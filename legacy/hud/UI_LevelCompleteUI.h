#pragma once
// The range level's complete window: score, stars (or the battle's summary), and the buttons to the
// level list, to play again and to the next level.
#include <vector>

#include "app/toolkit/Tav_AudioManager.h"
#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class GUI_Button;

class UI_LevelCompleteUI : public UI_RangeWindow<UI_LevelCompleteUI> {
 public:
  engine::Ref<engine::ui::Text> scoreText;
  engine::Ref<engine::ui::Image> starLevelImage;
  engine::Ref<GUI_Button> mainButton, restartButton, nextButton;
  engine::Ref<engine::GameObject> gameLevelUI, battleUI;
  /// Pictures for 1, 2 and 3 stars.
  std::vector<engine::Ref<engine::Sprite>> starLevelIcon;
  Tav_AudioSetting completeAudio;

  void Show() override;
  /// Back to the level list.
  static void OnMain();
  /// The level again.
  static void OnRestart();
  /// The next level (the button is not shown after the last one).
  static void OnNext();

  void Awake() override;
};
