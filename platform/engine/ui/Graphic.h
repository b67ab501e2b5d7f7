#pragma once
// Something a canvas draws: a colour, whether it takes touches, and its rectangle.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Rect.h"

namespace engine {
class Material;
}

namespace engine::ui {

class Canvas;
class RectTransform;
class VertexHelper;

class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;

  const Color& color() const { return color_; }
  virtual void SetColor(const Color& c) { color_ = c; }
  /// A multiplier on top of the colour that widgets drive (button tints, a toggle's check mark),
  /// so that the colour code sets is never overwritten.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  /// What is drawn: colour times tint, faded by the canvas groups above.
  Color drawColor() const;
  /// The material drawn with (a grey one for disabled looks); null for the default.
  Material* material() const;
  void SetMaterial(Material* material);
  /// Whether touches stop at this graphic (and reach its handlers).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* rectTransform() const;
  /// The nearest enabled canvas on this object or above it; null outside any canvas.
  Canvas* canvas() const;

  /// Maps a screen point (pixels, y up) into this graphic's local space; false outside any canvas.
  bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
  /// True when the screen point lies on this graphic's rectangle (whether or not it is on a canvas).
  virtual bool Raycast(Vector2 screen) const;

  /// Fills `mesh` with what this graphic draws (a quad over its rectangle), local space.
  virtual void PopulateMesh(VertexHelper& mesh) const;
  /// PopulateMesh, then every enabled mesh effect on the object in component order.
  void GenerateMesh(VertexHelper& mesh) const;

  /// Enabled graphics of active objects.
  static const std::vector<Graphic*>& All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  Ref<Material> material_;
  bool raycastTarget_ = true;
};

}  // namespace engine::ui
