#pragma once
// What a pointer handler is told: which pointer, where, how far it moved, and what it pressed.
// Objects are held by Ref, so one destroyed meanwhile tests false.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine::ui {

/// A hit of the UI raycast.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vector2 screenPosition{0, 0};
  Vector3 worldPosition{0, 0, 0};
  bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
  /// The pointer (0 the mouse or first finger; each finger keeps its own).
  int pointerId = 0;
  /// Screen pixels, y up.
  Vector2 position{0, 0};
  /// Movement since the previous event of this pointer (for drags, since the previous drag event).
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  /// The object under the pointer that received enter.
  Ref<GameObject> pointerEnter;
  /// The object that took the press (it gets the release).
  Ref<GameObject> pointerPress;
  /// The object under the pointer at the press, whether or not it handled it.
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
};

}  // namespace engine::ui
