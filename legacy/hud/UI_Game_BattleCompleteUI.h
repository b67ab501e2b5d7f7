#pragma once
// The battle's summary in the complete window: both sides, the rounds each won and the verdict.
#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
class UI_Game_BattlePlayerUI;

class UI_Game_BattleCompleteUI : public UI_RangeWindow<UI_Game_BattleCompleteUI> {
 public:
  static constexpr const char* kDraw = "LEVEL THE SCORE";
  static constexpr const char* kWin = "YOU WIN!";
  static constexpr const char* kLose = "YOU LOSE!";

  engine::Ref<UI_Game_BattlePlayerUI> mPlayerUI, oPlayerUI;
  engine::Ref<engine::ui::Text> titleText, scoreText;
  engine::Ref<engine::ui::RectTransform> flash, winUI;

  void Show() override;
};
