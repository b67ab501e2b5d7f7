#pragma once
// A sprite drawn in the rectangle: simple, sliced, tiled, or filled by an amount from an origin
// (horizontally, vertically or radially); preserving the sprite's aspect when asked.
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ILayoutElement.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Origins per fill method, as the fillOrigin integer.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin180 { Bottom, Left, Top, Right };
  enum class Origin360 { Bottom, Right, Top, Left };

  Sprite* sprite() const;
  void SetSprite(Sprite* sprite);
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  /// 0..1 (clamped).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  /// For sliced images: the sprite's border in its pixels (left, bottom, right, top). Sprites carry
  /// no border of their own yet, so the image keeps it.
  Vector4 spriteBorder() const { return spriteBorder_; }
  void SetSpriteBorder(Vector4 border) { spriteBorder_ = border; }
  /// Whether a sliced image draws its middle.
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on) { fillCenter_ = on; }

  /// Sizes the rectangle to the sprite's pixels (100 pixels per unit is one canvas unit per pixel).
  void SetNativeSize();

  /// The sprite's size in canvas units; nothing without a sprite.
  float preferredWidth() const override;
  float preferredHeight() const override;

  /// Simple, sliced (nine parts: corners keep their size) and filled meshes; tiled draws as simple.
  void PopulateMesh(VertexHelper& mesh) const override;

 private:
  /// The drawn rectangle: the whole rect, or the sprite's aspect fitted inside it.
  Rect DrawnRect() const;
  /// Texture coordinates of the sprite: min and max.
  void SpriteUV(Vector2& min, Vector2& max) const;
  void RadialFill(VertexHelper& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax) const;
  void Sliced(VertexHelper& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax) const;

  Ref<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  Vector4 spriteBorder_{0, 0, 0, 0};
  bool fillCenter_ = true;
};

}  // namespace engine::ui
