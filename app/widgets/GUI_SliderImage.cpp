/*
 * Start captures the image's size once, and Update rewrites the width every frame from
 * sliderValue, keeping the height.
 */
#include "app/widgets/GUI_SliderImage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(GUI_SliderImage, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("sliderValue", &GUI_SliderImage::sliderValue)
      .Field("image", &GUI_SliderImage::image);
});

void GUI_SliderImage::Start() {
  if (!image) image = gameObject()->GetComponent<engine::ui::Image>();
  if (!image) return;
  engine::Vector2 size = image->rectTransform()->sizeDelta();
  curLenght = size.x;
  curHight = size.y;
}

void GUI_SliderImage::Update() {
  if (!image) return;
  // Scaling the captured width, not the current one, stops the change from compounding: 0.5 on a
  // 200-wide bar stays at 100.
  image->rectTransform()->SetSizeDelta({sliderValue * curLenght, curHight});
}
