#pragma once
// Test helper: press, release, click and drag 3D objects found by name, at the centre of their
// collider as the main camera sees it, through the input queue and real frames (so the UI gets
// the first look, and game code polling engine::Input sees the pointer held and moving).
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

class TestMouse {
 public:
  /// Where the main camera shows the centre of the collider of the active object `name` (a name or
  /// a "Root/Child" path), in pixels with y up; nothing when there is no such object or collider.
  static std::optional<Vector2> ScreenPoint(std::string_view name);
  /// Each runs one frame per event; false when `name` is not found.
  static bool Press(std::string_view name, int pointerId = 0);
  static bool Release(std::string_view name, int pointerId = 0);
  static bool Click(std::string_view name, int pointerId = 0);
  /// Press on the object, move by `by` pixels in `steps` moves, release there.
  static bool Drag(std::string_view name, Vector2 by, int steps = 4, int pointerId = 0);
};

}  // namespace engine
