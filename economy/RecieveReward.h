#pragma once
// The reward pop-up: an amount and an icon grow in with a sound, then the confirm button shows.
// Callers grant the reward first, push the window, then call Init.
#include <functional>
#include <memory>
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "data/ShopBeSoldType.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

/// One reward of a list shown one after another.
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
  bool isNeedWindowPop = false;

  /// Shows one reward; the confirm button closes the window when `isNeedPop`, then runs `callBack`.
  void Init(int num, ShopBeSoldType type, std::function<void()> callBack, bool isNeedPop);
  /// Shows the rewards of the list one after another (consuming it); `callBack` runs once after
  /// the last is confirmed. An empty list closes the window and runs `callBack` at once.
  void Init(std::vector<RewardTyeAndNum>& reardList, std::function<void()> callBack);

  /// Pushes the pop-up on the lobby's dialog stack, or in a level scene on its stack, and shows
  /// one reward that the confirm closes; none when the scene has neither.
  static RecieveReward* Show(int num, ShopBeSoldType type, std::function<void()> callBack = nullptr);

  void Awake() override;

 private:
  void OnSure();
  void ShowList(std::shared_ptr<std::vector<RewardTyeAndNum>> list, std::function<void()> callBack);
};
