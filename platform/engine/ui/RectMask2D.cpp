/*
 * Decides whether a screen point on a graphic survives the masks around it. Reveals climbs from
 * the graphic's own object to the root and stops at the first active mask, of either kind, that
 * excludes the point, so a point must lie inside them all.
 */
#include "platform/engine/ui/RectMask2D.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
bool RectMask2D::Contains(Vector2 screen) const {
  auto* rt = dynamic_cast<const RectTransform*>(transform());
  if (!rt) return true;
  // Screen-space canvases are laid out in screen pixels.
  const Vector3 p = rt->InverseTransformPoint(Vector3(screen.x, screen.y, 0));
  return rt->rect().Contains({p.x, p.y});
}

bool RectMask2D::Reveals(const Graphic& graphic, Vector2 screen) {
  const GameObject* own = graphic.gameObject();
  for (Transform* t = graphic.transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    // This check comes before the own-object test below, so a RectMask2D also clips a graphic on
    // its own object.
    for (RectMask2D* m : go->GetComponents<RectMask2D>()) {
      if (m->isActiveAndEnabled() && !m->Contains(screen)) return false;
    }
    if (go == own) continue;  // a Mask shapes what is below it, not its own graphic
    for (Mask* m : go->GetComponents<Mask>()) {
      if (m->isActiveAndEnabled() && !m->Contains(screen)) return false;
    }
  }
  return true;
}

ENGINE_REGISTER_COMPONENT(RectMask2D, [](auto&) {});

}  // namespace engine::ui
