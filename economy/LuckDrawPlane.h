#pragma once
// The lucky-draw window: the daily wheel and the lower-spent wheel behind two tabs. While a draw
// runs the close button is hidden and the tabs do nothing.
#include "app/windows/UIBaseWindow.h"
#include "data/LuckDrawType.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}
class LuckDrawTypePlane;

class LuckDrawPlane : public UIBaseWindow {
 public:
  static LuckDrawPlane* instacne;

  engine::Ref<engine::ui::Button> _quitBtn, _dailyBtn, _littleSpentBtn;
  engine::Ref<LuckDrawTypePlane> _dailyLuckDrawPlane, _lowerSpentLuckDrawPlane;
  bool _isDrawing = false;
  LuckDrawType _curretnDrawType = LuckDrawType::DailyLuckDraw;

  /// Shows one wheel; refused while a draw runs.
  void ChangeLuckDrawPlane(LuckDrawType type);
  /// Shows or hides the close button; hidden means a draw runs.
  void SetQuitBtnState(bool isShow);
  LuckDrawTypePlane* Plane(LuckDrawType type) const;

  void Awake() override;
  void OnDestroy() override;
  void OnWindowEnable() override;

 private:
  void PayPendingPrizes();
};
