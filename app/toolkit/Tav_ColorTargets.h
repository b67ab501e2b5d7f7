#pragma once
// The things a toolkit colour or alpha tween writes to on one object: a UI graphic, a sprite
// renderer (or else a renderer's material) and a particle system's start colour.
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Renderer;
class SpriteRenderer;
class ParticleSystem;
namespace ui {
class Graphic;
}
}  // namespace engine
class GUI_Alpha;

struct Tav_ColorTargets {
  engine::Ref<engine::ui::Graphic> graphic;
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::Renderer> renderer;
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<GUI_Alpha> guiAlpha;

  void Find(engine::GameObject* go);
  void SetColor(const engine::Color& c);
  /// `materialProperty` names the material colour an alpha write goes to.
  void SetAlpha(float a, const std::string& materialProperty);
};
