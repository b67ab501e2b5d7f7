#pragma once
// The free-coins dialog: 500 coins once an hour, or 500 more for a rewarded video.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class FreeReward : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _quitBtn;
  engine::Ref<engine::ui::Button> _freeGetBtn;
  engine::Ref<engine::ui::Button> _videoGetBtn;
  engine::Ref<engine::ui::Text> _freeTipsTxt;
  engine::Ref<engine::ui::Text> _freeNumAndTimeTxt;
  bool isCanFreeGetCoin = false;
  int freeCoinNum = 500;
  int watchVideoNum = 500;

  void TimeRediuce();
  void OnClickFreeGetBtn();
  void OnClickVideoBtn();
  /// The notice that no rewarded video can be shown (OK only).
  static void ShowNoVideo();
  void ShowRewardVideoResult(bool finished);

  void Awake() override;
  void OnWindowEnable() override;
  void OnWindwoDisable() override;
};
