#pragma once
// On the lobby's settings button: opens the settings as a dialog.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}

class SettingBtn : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> _setBtn;
  void OpenSettingPanel();
  void Awake() override;
};
