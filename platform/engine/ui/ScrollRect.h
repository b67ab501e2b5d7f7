#pragma once
// A dragged, clipped view over a larger content rectangle: drag, inertia, elastic or clamped
// edges, and the content position as a normalised value.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/ValueEvent.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const;
  void SetContent(RectTransform* content);
  /// The clipping rectangle; this object's own when unset.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport);
  bool hasViewport() const { return static_cast<bool>(viewport_); }

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds an elastic edge takes to come back.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Share of the speed kept after one second.
  float decelerationRate = 0.135f;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  /// 0 at the left (bottom) edge of the content, 1 at the right (top).
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  void StopMovement() { velocity_ = {0, 0}; }
  /// Told the normalised position whenever the content moved.
  ValueEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Box {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 size() const { return max - min; }
    bool operator==(const Box&) const = default;
  };
  Box ViewBounds() const;
  Box ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedAxis(float value, int axis);
  bool LocalCursor(Vector2 screen, Vector2& local) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  ValueEvent<Vector2> onValueChanged_;
  Vector2 velocity_{0, 0};
  bool dragging_ = false;
  Vector2 pointerStart_{0, 0};
  Vector2 contentStart_{0, 0};
  Vector2 prevPosition_{0, 0};
  Box prevView_, prevContent_;
  bool hasPrev_ = false;
};

}  // namespace engine::ui
