/*
 * Lists each mask while it is enabled and tests whether a screen point falls in its rectangle, by
 * moving the point into local space first.
 */
#include "platform/engine/ui/Mask.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

// Removing here as well keeps a dangling pointer out of the list when destruction comes without
// OnDisable.
Mask::~Mask() { LiveList<Mask>::Get().Remove(this); }
void Mask::OnEnable() { LiveList<Mask>::Get().Add(this); }
void Mask::OnDisable() { LiveList<Mask>::Get().Remove(this); }

bool Mask::Contains(Vector2 screen) const {
  auto* rt = dynamic_cast<const RectTransform*>(transform());
  // Without a rectangle there is nothing to clip by, so the point passes.
  if (!rt) return true;
  // Screen-space canvases are laid out in screen pixels.
  const Vector3 p = rt->InverseTransformPoint(Vector3(screen.x, screen.y, 0));
  return rt->rect().Contains({p.x, p.y});
}

ENGINE_REGISTER_COMPONENT(Mask, [](auto& t) {
  t.Custom(
      "showMaskGraphic",
      [](Mask& m, const nlohmann::json& j, LoadContext& ctx) {
        bool v = true;
        FieldCodec<bool>::Read(v, j, ctx);
        m.SetShowMaskGraphic(v);
      },
      [](Mask& d, const Mask& s, CloneContext&) { d.SetShowMaskGraphic(s.showMaskGraphic()); });
});

}  // namespace engine::ui
