#pragma once
// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle, a pivot,
// an anchored position and a size delta. The local position follows from these (and setting the
// local position moves the anchored position), so tweens of either kind agree.
#include <array>

#include "platform/engine/Transform.h"
#include "platform/engine/render/Rect.h"

namespace engine::ui {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform();
  ~RectTransform() override;

  /// Anchors as fractions of the parent's rectangle (0,0 lower-left; 1,1 upper-right).
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  /// The pivot's offset from the anchor reference point.
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  /// The size beyond the span between the anchors.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  /// The point the element is placed and rotated by, as a fraction of its own rectangle.
  Vector2 pivot() const { return pivot_; }
  /// Keeps the anchored position: the rectangle moves around the new pivot.
  void SetPivot(Vector2 v);
  /// Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  /// The rectangle in local space (the pivot at the origin).
  Rect rect() const;
  /// Makes the size along `axis` equal `size`, whatever the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  /// Corners in local space, same order.
  std::array<Vector3, 4> GetLocalCorners() const;

  /// Grows whenever this rectangle's size or place in its parent changes (for caches that follow it).
  uint64_t rectVersion() const { return rectVersion_; }

  /// Re-derives the rectangle and the local position from the anchors (the parent's rectangle changed).
  void Apply();

 protected:
  void OnPoseChanged() override;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parent) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
  Rect rect_{-50, -50, 100, 100};
  Vector2 appliedLocal_{0, 0};  // what Apply last wrote, to tell our writes from others'
  const Transform* appliedParent_ = nullptr;
  bool applying_ = false;
  uint64_t rectVersion_ = 0;
};

}  // namespace engine::ui
