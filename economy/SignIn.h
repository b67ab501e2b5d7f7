#pragma once
// The daily sign-in window: a row of day cells, one per sign-in of the current Monday-to-Sunday
// week, and a receive button that pays today's cell once.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "data/ShopBeSoldType.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class SignInItem;

class SignIn : public UIBaseWindow {
 public:
  std::vector<engine::Ref<SignInItem>> _rewardItemList;
  engine::Ref<engine::ui::Button> _recieveBtn;
  engine::Ref<engine::ui::Button> _closeBtn;
  engine::Ref<engine::ui::Image> _wholeImg;
  engine::Ref<engine::ui::Text> _recieveTxt;
  engine::Color oldRecoeveTxtColor = engine::Color::yellow();
  bool isSignToday = false;
  int signNum = 0;

  void RefreshView();
  void OnClickRecieveBtn();

  void Awake() override;
  void OnWindowEnable() override;

  static void AddSiginInReward(ShopBeSoldType type, int num);
};
