#pragma once
// One marquee light: an image that shows its open or closed sprite.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"

class GUI_Milight : public engine::Component {
 public:
  engine::Ref<engine::Sprite> openSprite;
  engine::Ref<engine::Sprite> closeSprite;
  engine::Ref<engine::ui::Image> image;

  void Awake() override;
  void Open();
  void Close();
  void SetLightOff(bool off) { off ? Close() : Open(); }
  bool isOpen() const { return _open; }

 private:
  void Show(engine::Sprite* sprite);
  bool _open = false;
};
