/*
 * Implements what UI graphics share: a list of the enabled ones, the final colour, a rectangle hit
 * test and mesh building. OnEnable and OnDisable maintain the list that All exposes. GenerateMesh
 * lets PopulateMesh fill the mesh and then passes it through the enabled mesh effects on the same
 * object. Vertices are in the local space of the RectTransform, and the hit test brings the screen
 * point into that same space.
 */
#include "platform/engine/ui/Graphic.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/ui/BaseMeshEffect.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Immortal.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::ui {
namespace {

// Holds plain pointers that own nothing, in the order the graphics were enabled.
std::vector<Graphic*>& Registry() {
  static Immortal<std::vector<Graphic*>> graphics;
  return graphics.get();
}

}  // namespace

Graphic::Graphic() = default;
Graphic::~Graphic() {
  // Also done here so that no dangling pointer stays in the list if OnDisable did not run first;
  // removing an absent entry does nothing.
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Graphic*>& Graphic::All() { return Registry(); }

void Graphic::OnEnable() {
  auto& all = Registry();
  // The search keeps a graphic from being listed twice if it is enabled again without a disable
  // between.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Graphic::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Color Graphic::drawColor() const {
  Color c = color_ * tint_;
  // Group alpha scales only the alpha channel: 0.8 under a group alpha of 0.5 draws at 0.4.
  c.a *= CanvasGroup::AlphaFor(*this);
  return c;
}

Material* Graphic::material() const { return material_.get(); }
void Graphic::SetMaterial(Material* material) { material_ = material; }

// Null when the object has some other kind of transform, so callers test the result.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  // The search starts at the graphic's own object, and a disabled canvas is passed over in favour
  // of one further up.
  for (Transform* t = transform(); t; t = t->parent()) {
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
      if (c->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

bool Graphic::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
  // Without an active canvas the output argument is left untouched, so callers must check the
  // result before using it.
  if (!canvas()) return false;
  // Screen-space canvases are laid out in screen pixels (see Canvas), so the inverse of the world
  // matrix takes a screen point into local space.
  const Vector3 p = transform()->InverseTransformPoint(Vector3(screen.x, screen.y, 0));
  local = {p.x, p.y};
  return true;
}

bool Graphic::Raycast(Vector2 screen) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Callers check the canvas; screen-space canvases are laid out in screen pixels.
  const Vector3 p = rt->InverseTransformPoint(Vector3(screen.x, screen.y, 0));
  // Only the rectangle counts here, not raycastTarget, masks or alpha. Testing in local space
  // makes rotated and scaled graphics work too.
  return rt->rect().Contains({p.x, p.y});
}

void Graphic::PopulateMesh(VertexHelper& mesh) const {
  // Cleared before the transform check, so a graphic without a RectTransform yields an empty mesh,
  // not the previous contents.
  mesh.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color c = drawColor();
  // A rect at (-50, -20) sized 100 by 40 gives corners (-50, -20), (-50, 20), (50, 20) and (50,
  // -20), with texture coordinates running from 0 to 1 across it.
  mesh.AddQuad({{r.x, r.y, 0}, c, {0, 0}}, {{r.x, r.y + r.height, 0}, c, {0, 1}},
               {{r.x + r.width, r.y + r.height, 0}, c, {1, 1}}, {{r.x + r.width, r.y, 0}, c, {1, 0}});
}

void Graphic::GenerateMesh(VertexHelper& mesh) const {
  PopulateMesh(mesh);
  // Effects work on the mesh in turn, each seeing what the one before it left, so component order
  // can change the result.
  for (BaseMeshEffect* effect : gameObject()->GetComponents<BaseMeshEffect>()) {
    if (effect->isActiveAndEnabled()) GuardCall(gameObject()->name() + ": mesh effect", [&] { effect->ModifyMesh(mesh); });
  }
}

// Loading and cloning both go through the setters instead of writing fields directly. A clone is
// given the same material object as its source, not a copy.
ENGINE_REGISTER_COMPONENT(Graphic, [](auto& t) {
  t.Custom(
       "color",
       [](Graphic& g, const nlohmann::json& j, LoadContext& ctx) {
         Color c;
         FieldCodec<Color>::Read(c, j, ctx);
         g.SetColor(c);
       },
       [](Graphic& d, const Graphic& s, CloneContext&) { d.SetColor(s.color()); })
      .Custom(
          "raycastTarget",
          [](Graphic& g, const nlohmann::json& j, LoadContext& ctx) {
            bool b = true;
            FieldCodec<bool>::Read(b, j, ctx);
            g.SetRaycastTarget(b);
          },
          [](Graphic& d, const Graphic& s, CloneContext&) { d.SetRaycastTarget(s.raycastTarget()); })
      .Custom(
          "material",
          [](Graphic& g, const nlohmann::json& j, LoadContext& ctx) {
            Ref<Material> m;
            FieldCodec<Ref<Material>>::Read(m, j, ctx);  // a resource: resolved at once
            g.SetMaterial(m.get());
          },
          [](Graphic& d, const Graphic& s, CloneContext&) { d.SetMaterial(s.material()); });
});

}  // namespace engine::ui
