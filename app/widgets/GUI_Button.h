#pragma once
// Toolkit button: one click handler that gets the button's object, a label, and a grey look
// that also makes it unusable.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Material;
}

class GUI_Button : public engine::ui::Button {
 public:
  std::function<void(engine::GameObject*)> onButtonEventClick;
  /// 2 usable, 0 greyed.
  int buttonEventState = 2;
  engine::Ref<engine::ui::Text> buttonText;
  engine::Ref<engine::Material> buttonDefulMaterial;
  engine::Ref<engine::Material> buttonGrayMaterial;

  void SetNewListener(std::function<void(engine::GameObject*)> handler) { onButtonEventClick = std::move(handler); }
  void SetText(const std::string& text);
  void SetActive(bool active);
  void SetGrayShader();
  void CancelGrayShader();

  void Awake() override;
};
