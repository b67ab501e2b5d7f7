#pragma once
// The language panel: its buttons switch the game's language (bound in the template to
// LoadingOnces.ChangeLanguage); its own code only closes it.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}

class LanguageSetPlane : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> _closeBtn;
  void Awake() override;
};
