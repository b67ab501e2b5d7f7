#pragma once
// A texture drawn in the rectangle through a UV rectangle (avatars, render-texture previews).
#include "platform/engine/render/Rect.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class RawImage : public Graphic {
 public:
  Texture* texture() const;
  void SetTexture(Texture* texture);
  /// The part of the texture shown, in 0..1 texture coordinates.
  const Rect& uvRect() const { return uvRect_; }
  void SetUVRect(const Rect& r) { uvRect_ = r; }
  /// Sizes the rectangle to the texture's pixels times the UV rectangle.
  void SetNativeSize();

  void PopulateMesh(VertexHelper& mesh) const override;

 private:
  Ref<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
