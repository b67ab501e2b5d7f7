#pragma once
// One cell of the avatar picker: a built-in avatar's picture, a frame and a tick while selected.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Image;
}

class HeadIconItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> _chooseBtn;
  engine::Ref<engine::ui::Image> _iconImg;
  engine::Ref<engine::ui::Image> _frameImg;
  engine::Ref<engine::ui::Image> _chooseImg;
  /// The avatar number, 1 to 30 (101 until set).
  int _chooseIndex = 101;

  /// Keeps the number and shows that built-in avatar's picture, the one its address shows too.
  void InitIcon(int number);
  void SetIsSelected(bool selected);

  void Awake() override;

 private:
  void FindChildren();
};
