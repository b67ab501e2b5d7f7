#pragma once
// A bar image whose width follows `sliderValue` (1 = the width it started with).
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"

class GUI_SliderImage : public engine::Component {
 public:
  float sliderValue = 1;
  float curLenght = 0;
  float curHight = 0;
  engine::Ref<engine::ui::Image> image;

  void Start() override;
  void Update() override;
};
