/*
 * Draws one index below the sprite count in Start and assigns that sprite; without a renderer, or
 * with an empty list that offers no valid index, nothing is changed.
 */
#include "app/widgets/RandomSprite.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"

void RandomSprite::Start() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer || sprites.empty()) return;
  renderer->SetSprite(sprites[std::size_t(engine::Random::Range(0, int(sprites.size())))].get());
}

ENGINE_REGISTER_COMPONENT(RandomSprite, [](auto& t) {
  t.template Base<engine::Component>().Field("sprites", &RandomSprite::sprites);
});
