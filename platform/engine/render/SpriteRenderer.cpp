/*
 * Computes the world-space box of a drawn sprite and registers the component's sprite, tint and
 * flips for loading and cloning, with the sprite read through SpriteStore::Read.
 */
#include "platform/engine/render/SpriteRenderer.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteStore.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return Renderer::bounds();
  return sprite_->bounds().Transformed(transform()->localToWorldMatrix());
}

// Cloning copies the reference, so both components point at the same Sprite object.
ENGINE_REGISTER_COMPONENT(SpriteRenderer, [](auto& t) {
  t.template Base<Renderer>()
      .Custom(
          "sprite",
          [](SpriteRenderer& r, const nlohmann::json& j, LoadContext& ctx) { r.SetSprite(SpriteStore::Read(j, ctx)); },
          [](SpriteRenderer& d, const SpriteRenderer& s, CloneContext&) { d.sprite_ = s.sprite_; })
      .Field("color", &SpriteRenderer::color_)
      .Field("flipX", &SpriteRenderer::flipX_)
      .Field("flipY", &SpriteRenderer::flipY_);
});

}  // namespace engine
