#pragma once
// A rectangle of a texture drawn as a flat image, at 100 pixels per world unit by default.
#include <functional>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/render/Rect.h"

namespace engine {

class Texture2D;

class Sprite : public Object {
 public:
  /// `rect` in pixels of the texture; `pivot` normalised over the rect (0.5, 0.5 is the centre).
  static std::unique_ptr<Sprite> Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.f);
  /// A sprite covering all of a texture it owns.
  static std::unique_ptr<Sprite> CreateOwning(std::unique_ptr<Texture2D> texture, const Vector2& pivot = {0.5f, 0.5f},
                                              float pixelsPerUnit = 100.f);
  /// A sprite that takes the texture, rect, pivot and scale of the one `resolve` gives the first
  /// time any of them is read (a sprite file a template names is read when the sprite is first
  /// drawn or measured, which a headless run mostly never does). `resolve` giving none leaves it
  /// empty: no texture, a zero rect.
  static std::unique_ptr<Sprite> Deferred(std::function<const Sprite*()> resolve);
  ~Sprite() override;

  Texture2D* texture() const;
  const Rect& rect() const {
    Realise();
    return rect_;
  }
  /// The pivot in pixels from the rect's lower-left corner.
  Vector2 pivot() const {
    Realise();
    return {pivot_.x * rect_.width, pivot_.y * rect_.height};
  }
  const Vector2& normalizedPivot() const {
    Realise();
    return pivot_;
  }
  float pixelsPerUnit() const {
    Realise();
    return pixelsPerUnit_;
  }
  /// Local box in world units, around the pivot.
  Bounds bounds() const;

 private:
  Sprite() = default;
  void Realise() const {
    if (resolve_) Resolve();
  }
  void Resolve() const;
  mutable Ref<Texture2D> texture_;
  std::unique_ptr<Texture2D> owned_;
  mutable Rect rect_;
  mutable Vector2 pivot_{0.5f, 0.5f};
  mutable float pixelsPerUnit_ = 100.f;
  mutable std::function<const Sprite*()> resolve_;
};

}  // namespace engine
