/*
 * Swaps one image between two sprites: Open and Close record the state in _open, then hand the
 * matching sprite to Show, which does nothing while no image is bound.
 */
#include "app/widgets/GUI_Milight.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(GUI_Milight, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("openSprite", &GUI_Milight::openSprite)
      .Field("closeSprite", &GUI_Milight::closeSprite)
      .Field("image", &GUI_Milight::image);
});

void GUI_Milight::Awake() {
  if (!image) image = gameObject()->GetComponent<engine::ui::Image>();
}

void GUI_Milight::Open() {
  _open = true;
  Show(openSprite.get());
}

void GUI_Milight::Close() {
  _open = false;
  Show(closeSprite.get());
}

void GUI_Milight::Show(engine::Sprite* sprite) {
  if (!image) return;
  image->SetSprite(sprite);
  // A null sprite is still assigned, but then there is no native size to take.
  if (sprite) image->SetNativeSize();
}
