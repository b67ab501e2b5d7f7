#pragma once
// A value bar: background, icon, value and icon texts, an optional button and slider. Missing
// parts are skipped.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class GUI_ValueUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> background;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> valueText;
  engine::Ref<engine::ui::Text> iconText;
  engine::Ref<engine::ui::Button> eventButton;
  engine::Ref<engine::ui::Slider> slider;
  bool showIconText = true;
  bool showEventButton = true;
  bool showSlider = true;

  void Awake() override { SetWidth(300); }
  void Start() override;

  /// Background (w + 12) x 60, slider (w - 20) x 40.
  void SetWidth(float w);
  void SetValue(const std::string& text);
  void SetSliderValue(float v);
  void SetIconValue(const std::string& text);
  void SetButtonEvent(std::function<void()> action);
};
