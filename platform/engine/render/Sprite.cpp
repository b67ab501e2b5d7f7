/*
 * Describes a rectangle of a texture with a pivot and a scale from pixels to units. A sprite may
 * borrow its texture, own it, or be deferred, in which case reading the texture or bounds first
 * calls Realise() so the fields are filled from another sprite.
 */
#include "platform/engine/render/Sprite.h"

#include "platform/engine/render/Texture2D.h"

namespace engine {

Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float ppu) {
  std::unique_ptr<Sprite> s(new Sprite());
  s->texture_ = texture;
  s->rect_ = rect;
  s->pivot_ = pivot;
  // bounds() divides by this, so zero or a negative value becomes 100.
  s->pixelsPerUnit_ = ppu > 0 ? ppu : 100.f;
  if (texture) s->SetName(texture->name());
  return s;
}

std::unique_ptr<Sprite> Sprite::CreateOwning(std::unique_ptr<Texture2D> texture, const Vector2& pivot, float ppu) {
  Rect r{0, 0, float(texture ? texture->width() : 0), float(texture ? texture->height() : 0)};
  auto s = Create(texture.get(), r, pivot, ppu);
  // Moving the pointer leaves the texture where it is, so texture_, set by Create(), still refers
  // to it.
  s->owned_ = std::move(texture);
  return s;
}

std::unique_ptr<Sprite> Sprite::Deferred(std::function<const Sprite*()> resolve) {
  std::unique_ptr<Sprite> s(new Sprite());
  s->rect_ = {};
  s->resolve_ = std::move(resolve);
  return s;
}

void Sprite::Resolve() const {
  // Taken out first: what it loads may read this sprite again, which then reads it empty.
  auto resolve = std::move(resolve_);
  // A moved-from std::function may still hold a target, so it is emptied explicitly. If resolve()
  // then returns null, the sprite stays empty.
  resolve_ = nullptr;
  if (const Sprite* from = resolve()) {
    texture_ = from->texture();
    rect_ = from->rect();
    pivot_ = from->normalizedPivot();
    pixelsPerUnit_ = from->pixelsPerUnit();
  }
}

Texture2D* Sprite::texture() const {
  Realise();
  return texture_.get();
}

Bounds Sprite::bounds() const {
  Realise();
  Vector2 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
  // The box is centred relative to the pivot: 64 by 128 pixels at 64 per unit is 1 by 2, and a
  // pivot of (0.5, 0) puts the centre at (0, 1).
  Vector2 centre{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y};
  return Bounds({centre.x, centre.y, 0}, {size.x, size.y, 0});
}

}  // namespace engine
