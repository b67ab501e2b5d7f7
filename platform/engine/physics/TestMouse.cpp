/*
 * Turns an object name into a screen point and plays pointer events there, each followed by one
 * engine step. Click and Drag look the point up once, before the first event, so an object that
 * moves or vanishes in response does not redirect the rest. Press and Release look it up
 * separately.
 */
#include "platform/engine/physics/TestMouse.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"

namespace engine {
namespace {
void Send(InputEvent::Kind kind, Vector2 screen, int pointerId) {
  InputEvent e;
  e.kind = kind;
  e.pointerId = pointerId;
  e.position = screen;
  Input::Push(e);
  Engine::Get().Step(1);
}
}  // namespace

std::optional<Vector2> TestMouse::ScreenPoint(std::string_view name) {
  GameObject* go = GameObject::Find(name);
  Camera* cam = Camera::main();
  auto* collider = go ? go->GetComponent<Collider>() : nullptr;
  if (!collider || !cam) return std::nullopt;
  Vector3 s = cam->WorldToScreenPoint(collider->bounds().center);
  return Vector2(s.x, s.y);
}

bool TestMouse::Press(std::string_view name, int pointerId) {
  auto p = ScreenPoint(name);
  if (p) Send(InputEvent::Kind::PointerDown, *p, pointerId);
  return p.has_value();
}

bool TestMouse::Release(std::string_view name, int pointerId) {
  auto p = ScreenPoint(name);
  if (p) Send(InputEvent::Kind::PointerUp, *p, pointerId);
  return p.has_value();
}

bool TestMouse::Click(std::string_view name, int pointerId) {
  auto p = ScreenPoint(name);
  if (!p) return false;
  Send(InputEvent::Kind::PointerDown, *p, pointerId);
  Send(InputEvent::Kind::PointerUp, *p, pointerId);
  return true;
}

bool TestMouse::Drag(std::string_view name, Vector2 by, int steps, int pointerId) {
  auto p = ScreenPoint(name);
  if (!p) return false;
  // With zero or negative steps the loop would not run, leaving no move between press and release.
  steps = steps < 1 ? 1 : steps;
  Send(InputEvent::Kind::PointerDown, *p, pointerId);
  // The last move lands on the release point: 40 pixels in 4 steps gives offsets 10, 20, 30 and
  // 40.
  for (int i = 1; i <= steps; ++i) Send(InputEvent::Kind::PointerMove, *p + by * (float(i) / float(steps)), pointerId);
  Send(InputEvent::Kind::PointerUp, *p + by, pointerId);
  return true;
}

}  // namespace engine
