/*
 * Drives the UI with made-up pointer input, aimed at elements by name. Names become screen points
 * through ScreenPoint, and the gestures are sequences of Down, Move and Up. Each of those goes
 * through Send, which queues an event and steps the engine.
 */
#include "platform/engine/ui/TestPointer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

void Send(InputEvent::Kind kind, Vector2 screen, int pointerId) {
  InputEvent e;
  e.kind = kind;
  e.pointerId = pointerId;
  e.position = screen;
  Input::Push(e);
  // Stepping after each event lets the engine process it before the next is queued, so a press and
  // its release don't share a step.
  Engine::Get().Step(1);
}

}  // namespace

std::optional<Vector2> TestPointer::ScreenPoint(const GameObject& element, Vector2 offset) {
  auto* rt = dynamic_cast<RectTransform*>(element.transform());
  if (!rt) return std::nullopt;
  // Screen-space canvases lay elements out in screen pixels.
  auto corners = rt->GetWorldCorners();
  // Corners 0 and 2 are diagonal, so (100, 100) and (300, 200) give (200, 150).
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  return Vector2(centre.x, centre.y) + offset;
}

std::optional<Vector2> TestPointer::ScreenPoint(std::string_view name, Vector2 offset) {
  GameObject* go = GameObject::Find(name);
  if (!go) return std::nullopt;
  return ScreenPoint(*go, offset);
}

void TestPointer::Down(Vector2 screen, int pointerId) { Send(InputEvent::Kind::PointerDown, screen, pointerId); }
void TestPointer::Move(Vector2 screen, int pointerId) { Send(InputEvent::Kind::PointerMove, screen, pointerId); }
void TestPointer::Up(Vector2 screen, int pointerId) { Send(InputEvent::Kind::PointerUp, screen, pointerId); }

bool TestPointer::Press(std::string_view name, Vector2 offset, int pointerId) {
  auto p = ScreenPoint(name, offset);
  if (p) Down(*p, pointerId);
  // True means the element was found, not that anything reacted.
  return p.has_value();
}

// Looks the element up again, so the release follows it if it moved since Press.
bool TestPointer::Release(std::string_view name, Vector2 offset, int pointerId) {
  auto p = ScreenPoint(name, offset);
  if (p) Up(*p, pointerId);
  return p.has_value();
}

bool TestPointer::Click(std::string_view name, Vector2 offset, int pointerId) {
  auto p = ScreenPoint(name, offset);
  if (!p) return false;
  // The point is found once, so both events land there even if the press moves the element.
  Down(*p, pointerId);
  Up(*p, pointerId);
  return true;
}

bool TestPointer::Drag(std::string_view name, Vector2 by, int steps, int pointerId) {
  auto p = ScreenPoint(name);
  if (!p) return false;
  steps = steps < 1 ? 1 : steps;
  Down(*p, pointerId);
  // Moving by 90 in 3 steps sends 30, 60 and 90 from the start. At least one step is made, so the
  // full distance is reached before the release.
  for (int i = 1; i <= steps; ++i) Move(*p + by * (static_cast<float>(i) / steps), pointerId);
  Up(*p + by, pointerId);
  return true;
}

}  // namespace engine::ui
