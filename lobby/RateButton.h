#pragma once
// One star of the rating window; a tap lights the stars up to it.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}

class RateButton : public engine::Component {
 public:
  /// The star's value.
  int starNum = 1;
  engine::Ref<engine::ui::Button> btn;
  void Start() override;
};
