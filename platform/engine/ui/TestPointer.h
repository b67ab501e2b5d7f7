#pragma once
// Test helper: press, release, click and drag UI elements found by name, at their centre or an
// offset from it, through the input queue and real frames (so game code polling input sees them).
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class TestPointer {
 public:
  /// The screen point (pixels, y up) at the centre of the active element `name` (a name or a
  /// "Root/Child" path), moved by `offset`; nothing when there is no such element.
  static std::optional<Vector2> ScreenPoint(std::string_view name, Vector2 offset = {0, 0});
  static std::optional<Vector2> ScreenPoint(const GameObject& element, Vector2 offset = {0, 0});

  /// Each of these queues the events and runs one frame per event; false when `name` is not found.
  static bool Press(std::string_view name, Vector2 offset = {0, 0}, int pointerId = 0);
  static bool Release(std::string_view name, Vector2 offset = {0, 0}, int pointerId = 0);
  /// Press then release at the same point.
  static bool Click(std::string_view name, Vector2 offset = {0, 0}, int pointerId = 0);
  /// Press at the element, move by `by` in `steps` equal moves, release there.
  static bool Drag(std::string_view name, Vector2 by, int steps = 4, int pointerId = 0);

  /// Raw pointer events at a screen point, one frame each.
  static void Down(Vector2 screen, int pointerId = 0);
  static void Move(Vector2 screen, int pointerId = 0);
  static void Up(Vector2 screen, int pointerId = 0);
};

}  // namespace engine::ui
