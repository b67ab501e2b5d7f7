#pragma once
// A value with an icon, an optional icon caption and a "more" button.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class GUI_Button;

class GUI_TextBox : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> textIcon;
  engine::Ref<engine::ui::Text> valueText;
  engine::Ref<engine::ui::Text> iconValueText;
  engine::Ref<GUI_Button> moreButton;

  void SetIcon(engine::Sprite* sprite);
  void SetText(const std::string& value);
  /// The value and the icon caption; an empty caption is hidden.
  void SetText(const std::string& value, const std::string& iconValue);
  /// Replaces the more-button's handler.
  void AddButtonListener(std::function<void(engine::GameObject*)> handler);
};
