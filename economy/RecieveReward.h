#pragma once
// The reward pop-up: the amount and icon of what was just received grow in with a sound, then a
// confirm button shows. Callers grant the reward first, then open this window and call Init.
#include <functional>

#include "app/windows/UIBaseWindow.h"
#include "data/ShopBeSoldType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

/// One reward: what and how many.
struct RewardTyeAndNum {
  ShopBeSoldType type = ShopBeSoldType::Coin;
  int num = 0;
};

class RecieveReward : public UIBaseWindow {
 public:
  engine::Ref<engine::GameObject> _middleContent;
  engine::Ref<engine::ui::Button> _sureBtn;
  engine::Ref<engine::ui::Text> _numTxt;
  engine::Ref<engine::ui::Image> _rewradIconImg;
  std::function<void()> Callback;
  bool isNeedWindowPop = true;

  /// Shows one reward; the confirm button closes the window when `isNeedPop`, then runs `callBack`.
  void Init(int num, ShopBeSoldType type, std::function<void()> callBack, bool isNeedPop);

  void Awake() override;

 private:
  void OnSure();
};
