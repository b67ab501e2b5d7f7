// Presses the UI declines reach the collider under the pointer, through a ray from the camera
// that drew that point: OnMouseDown on its object's components, and OnMouseUp there when that
// pointer comes up.
#include <algorithm>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"

namespace engine {
namespace {

std::map<int, Ref<GameObject>>& Pressed() {
  static std::map<int, Ref<GameObject>> pressed;
  return pressed;
}

// The camera whose picture is on top at a screen point: the deepest enabled one drawing to the
// screen there.
Camera* CameraAt(Vector2 screen) {
  Camera* best = nullptr;
  for (Camera* c : Camera::allCameras()) {
    if (!c->enabled() || !c->gameObject() || !c->gameObject()->activeInHierarchy() || c->targetTexture()) continue;
    if (!c->pixelRect().Contains(screen)) continue;
    if (!best || c->depth() >= best->depth()) best = c;
  }
  return best;
}

template <class F>
void Send(GameObject* go, const char* hook, F&& call) {
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& ref : targets)
    if (Component* c = ref.get()) GuardCall(go->name() + "." + hook, [&] { call(*c); });
}

void Handle(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  if (e.kind == Kind::PointerDown) {
    Pressed().erase(e.pointerId);
    Camera* cam = CameraAt(e.position);
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Vector3(e.position, 0)), hit, Physics::Infinity,
                          cam->cullingMask() & Physics::DefaultRaycastLayers))
      return;
    GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!go) return;
    Pressed()[e.pointerId] = go;
    Send(go, "OnMouseDown", [](Component& c) { c.OnMouseDown(); });
  } else if (e.kind == Kind::PointerUp) {
    auto it = Pressed().find(e.pointerId);
    if (it == Pressed().end()) return;
    Ref<GameObject> go = it->second;
    Pressed().erase(it);
    if (go) Send(go.get(), "OnMouseUp", [](Component& c) { c.OnMouseUp(); });
  }
}

[[maybe_unused]] const bool kInstalled = [] {
  Input::SetUnclaimedPointerHandler(Handle);
  return Engine::AddResetHook([] { Pressed().clear(); });
}();

}  // namespace
}  // namespace engine
