#pragma once
// The range menu's top bar: the wallet's gold.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Text;
}

class UI_MainTopUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> goldText;
  void Update() override;

 private:
  int shown_ = -1;
};
