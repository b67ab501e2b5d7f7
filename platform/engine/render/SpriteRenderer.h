#pragma once
// Draws a sprite in the object's X-Y plane, tinted by a colour.
#include "platform/engine/Math.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* s) { sprite_ = s; }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }
  Bounds bounds() const override;

  // Serialised: the sprite ({"image": path} or {"recipe": {...}} or a sprite path), colour, flips.
  Ref<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
