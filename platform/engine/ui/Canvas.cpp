/*
 * Keeps a registry of enabled canvases, sizes the screen-space roots to the screen and decides
 * which canvas draws first. Whether a canvas is a root is worked out from its ancestors on each
 * call, so the answer changes when an object is moved or a canvas above is switched on or off. The
 * layout system fits the roots before dirty layouts are rebuilt; enabling a root or changing its
 * mode or scale fits it at once. A canvas's own rectangle is saved at its first fit and put back
 * if it later becomes nested.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Immortal.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

std::vector<Canvas*>& Registry() {
  static Immortal<std::vector<Canvas*>> canvases;
  return canvases.get();
}

}  // namespace

Canvas::Canvas() = default;
Canvas::~Canvas() {
  // Covers a canvas destroyed while still listed; erasing one that is not listed does nothing.
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnEnable() {
  auto& all = Registry();
  // A canvas is listed once even if it is enabled twice in a row.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  if (isRootCanvas()) FitToScreen(Input::screenWidth(), Input::screenHeight());
}

void Canvas::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Canvas::worldCamera() const { return worldCamera_.get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Canvas::ParentCanvas() const {
  // Starts at the parent, so a canvas never finds itself. Disabled canvases are skipped, so what
  // is below them belongs to the next enabled one up, or is a root.
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent()) {
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
      if (c->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

std::vector<int> DrawPath(const Transform* t) {
  std::vector<int> path;
  const Transform* root = t;
  for (; t; t = t->parent()) {
    path.push_back(t->GetSiblingIndex());
    root = t;
  }
  // The scene handle is pushed last and comes first after the reverse, which keeps the objects of
  // one scene together. A child's path extends its parent's, so {0, 1} < {0, 1, 3} < {0, 2}: a
  // parent, its child, then the parent's next sibling.
  path.push_back(root ? root->gameObject()->sceneHandle() : 0);
  std::reverse(path.begin(), path.end());
  return path;
}

bool Canvas::DrawsBefore(const Canvas* a, const Canvas* b) {
  if (a->renderOrder() != b->renderOrder()) return a->renderOrder() < b->renderOrder();
  return DrawPath(a->transform()) < DrawPath(b->transform());
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return c;
}

const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // Climbs until a canvas overrides its sorting or has no parent. A nested canvas with order 5
  // under a root with order 0 yields the root, so it sorts at 0 until its own override is set.
  while (!c->overrideSorting_) {
    const Canvas* p = c->ParentCanvas();
    if (!p) break;
    c = p;
  }
  return c;
}

float Canvas::scaleFactor() const {
  // A nested canvas's own `scaleFactor_` is not used: the root's applies to the whole tree.
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // Zero, negative and NaN factors become 1, since the fit divides by the scale. An enabled
  // CanvasScaler on the object replaces the value during that fit.
  scaleFactor_ = factor > 0 ? factor : 1;
  if (isRootCanvas() && isActiveAndEnabled()) FitToScreen(Input::screenWidth(), Input::screenHeight());
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  if (isRootCanvas() && isActiveAndEnabled()) FitToScreen(Input::screenWidth(), Input::screenHeight());
}

void Canvas::FitToScreen(int width, int height) {
  RectTransform* rt = rectTransform();
  // World-space canvases and objects without a RectTransform are left as they are.
  if (!rt || renderMode_ == RenderMode::WorldSpace) return;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
    scaleFactor_ = scaler->ScaleFactorFor(static_cast<float>(width), static_cast<float>(height));
  }
  // Saved at the first fit only; a later fit would store the screen-sized rectangle over the
  // original one.
  if (!fitted_) {
    own_ = {rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->sizeDelta(), rt->anchoredPosition(), rt->localScale(),
            rt->localRotation()};
    fitted_ = true;
  }
  const float s = scaleFactor_ > 0 ? scaleFactor_ : 1;
  // Canvas units are screen pixels divided by the scale; the canvas centre is the screen centre.
  const Vector2 size(width / s, height / s);
  if (rt->anchorMin() != Vector2(0, 0)) rt->SetAnchorMin({0, 0});
  if (rt->anchorMax() != Vector2(0, 0)) rt->SetAnchorMax({0, 0});
  if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  // On a 1500 x 2668 screen at scale 2 the size is 750 x 1334 units, the centre (750, 1334) and
  // the local scale 2.
  const Vector3 centre(width / 2.f, height / 2.f, 0);
  if (rt->localPosition() != centre) rt->SetLocalPosition(centre);
  if (rt->localScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
  if (rt->localRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

// A template instantiated at the top and then placed under a canvas (a window into its layer)
// enabled its nested canvases as roots first; they go back to what the template says.
void Canvas::RestoreOwnRect() {
  // Cleared so that the restore runs once, and so that becoming a root again saves the rectangle
  // anew.
  fitted_ = false;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  rt->SetAnchorMin(own_.anchorMin);
  rt->SetAnchorMax(own_.anchorMax);
  rt->SetPivot(own_.pivot);
  rt->SetSizeDelta(own_.sizeDelta);
  rt->SetAnchoredPosition(own_.anchoredPosition);
  rt->SetLocalScale(own_.scale);
  rt->SetLocalRotation(own_.rotation);
}

void Canvas::UpdateRootCanvases() {
  const int w = Input::screenWidth(), h = Input::screenHeight();
  for (Canvas* c : Registry()) {
    if (c->isRootCanvas()) c->FitToScreen(w, h);
    else if (c->fitted_) c->RestoreOwnRect();
  }
}

namespace {
// The frame's layout step: canvases take the screen's size, then dirty layouts are rebuilt
// (the event system fits the canvases again before routing input).
[[maybe_unused]] const bool kLayoutHook = Engine::AddSystem(Phase::Layout, "ui.layout", [] {
  Canvas::UpdateRootCanvases();
  LayoutRebuilder::RebuildDirty();
});

// Loads and clones a property through its getter and setter rather than the field, so effects such
// as the refit in SetRenderMode happen then too.
template <class V, class Builder>
void Property(Builder& t, const char* name, V (Canvas::*get)() const, void (Canvas::*set)(V)) {
  t.Custom(
      name,
      [set](Canvas& c, const nlohmann::json& j, LoadContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        (c.*set)(v);
      },
      [get, set](Canvas& d, const Canvas& s, CloneContext&) { (d.*set)((s.*get)()); });
}
}  // namespace

ENGINE_REGISTER_ENUM(RenderMode, {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
ENGINE_REGISTER_COMPONENT(Canvas, [](auto& t) {
  Property<RenderMode>(t, "renderMode", &Canvas::renderMode, &Canvas::SetRenderMode);
  Property<int>(t, "sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
  Property<bool>(t, "overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
  Property<float>(t, "planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance);
  t.Custom(
      "worldCamera",
      [](Canvas& c, const nlohmann::json& j, LoadContext& ctx) {
        // Shared with the deferred step, which runs after this reader has returned and still needs
        // the reference.
        auto ref = std::make_shared<Ref<Camera>>();
        FieldCodec<Ref<Camera>>::Read(*ref, j, ctx);
        Canvas* self = &c;
        ctx.Defer([self, ref] { self->SetWorldCamera(ref->get()); });
      },
      [](Canvas& d, const Canvas& s, CloneContext& ctx) { d.SetWorldCamera(ctx.Remap(s.worldCamera())); });
});

}  // namespace engine::ui
