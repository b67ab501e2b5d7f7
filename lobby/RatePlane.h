#pragma once
// The rate-us window of a level scene: one to five stars; four or more lead to the store page,
// fewer count as rated without it; a mail button writes to support.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

class RatePlane : public UIBaseWindow {
 public:
  static engine::Ref<RatePlane> instance;

  engine::Ref<engine::ui::Button> _closeBtn, _rateBtn, _sendEmailBtn;
  engine::Ref<engine::GameObject> _textTips;
  engine::Ref<engine::GameObject> _content;
  /// The lit star images, in star order (set on the window).
  std::vector<engine::Ref<engine::ui::Image>> _starList;
  int _starNum = 0;
  bool isChangeStar = false;
  bool isToAppStore = false;

  /// Lights the first `starNum` stars and records the choice.
  void UpdateStarNumState(int starNum);
  void CheckIsNeedSendEmail(int starNum);
  void OnClickCloseBtn();
  void OnClickRateBtn();
  void OnClickEmailBtn();

  void Awake() override;
  void OnEnable() override;

 private:
  void Close();
};
