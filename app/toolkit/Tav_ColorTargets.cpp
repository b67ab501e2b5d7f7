/*
 * Looks up the possible colour targets once in Find, then writes to those that exist. Absent ones
 * are skipped, so the same calls work on UI, sprite, mesh and particle objects.
 */
#include "app/toolkit/Tav_ColorTargets.h"

#include "app/widgets/GUI_Alpha.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/Graphic.h"

void Tav_ColorTargets::Find(engine::GameObject* go) {
  // A null object leaves the targets found earlier in place.
  if (!go) return;
  graphic = go->GetComponent<engine::ui::Graphic>();
  sprite = go->GetComponent<engine::SpriteRenderer>();
  renderer = go->GetComponent<engine::Renderer>();
  particles = go->GetComponent<engine::ParticleSystem>();
  guiAlpha = go->GetComponent<GUI_Alpha>();
}

void Tav_ColorTargets::SetColor(const engine::Color& c) {
  if (graphic) graphic->SetColor(c);
  // The material is written only when there is no sprite renderer.
  if (sprite)
    sprite->SetColor(c);
  else if (renderer)
    renderer->material()->SetColor(c);
  if (particles) particles->startColor = c;
}

void Tav_ColorTargets::SetAlpha(float a, const std::string& materialProperty) {
  // Changes a copy of the current colour, so red, green and blue stay as they are.
  auto with = [a](engine::Color c) {
    c.a = a;
    return c;
  };
  if (graphic) graphic->SetColor(with(graphic->color()));
  if (sprite)
    sprite->SetColor(with(sprite->color()));
  else if (renderer)
    renderer->material()->SetColor(materialProperty, with(renderer->material()->GetColor(materialProperty)));
  if (particles) particles->startColor = with(particles->startColor);
  // GUI_Alpha takes part in alpha writes only; SetColor leaves it alone.
  if (guiAlpha) guiAlpha->SetAlphaValue(a);
}
