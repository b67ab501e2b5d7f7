/*
 * Wraps component values as a getter, a setter and an owner, and hands them to the generic tween
 * functions. The direct calls take a component pointer; at static initialisation the same wrappers
 * are also registered with AnimationTargets, so a lookup by game object can reach them.
 */
#include "platform/tween/ComponentTweens.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/AnimationTargets.h"
#include "platform/tween/Tweens.h"

namespace tween {

using engine::Color;
using engine::Vector2;

// A null graphic gives an empty property, which tests false. The lambdas hold the raw pointer, so
// `owner` must be set with them: it is what ends the tween once the graphic is destroyed.
Property<Color> ColorOf(engine::ui::Graphic* graphic) {
  Property<Color> p;
  if (!graphic) return p;
  p.get = [graphic] { return graphic->color(); };
  p.set = [graphic](const Color& c) { graphic->SetColor(c); };
  p.owner = graphic;
  return p;
}

Property<Vector2> AnchoredPositionOf(engine::ui::RectTransform* rect) {
  Property<Vector2> p;
  if (!rect) return p;
  p.get = [rect] { return rect->anchoredPosition(); };
  p.set = [rect](const Vector2& v) { rect->SetAnchoredPosition(v); };
  p.owner = rect;
  return p;
}

Tweener Fade(engine::ui::Graphic* graphic, float to, float duration) { return Fade(ColorOf(graphic), to, duration); }
Tweener ColorTo(engine::ui::Graphic* graphic, const Color& to, float duration) {
  return ColorTo(ColorOf(graphic), to, duration);
}
Tweener Fade(engine::ui::CanvasGroup* group, float to, float duration) {
  Property<float> p;
  // An empty property is passed on, so the caller still gets whatever To returns for one.
  if (!group) return To(p, to, duration);
  p.get = [group] { return group->alpha; };
  p.set = [group](const float& a) { group->alpha = a; };
  p.owner = group;
  return To(p, to, duration);
}
Tweener AnchorPos(engine::ui::RectTransform* rect, const Vector2& to, float duration) {
  return AnchorPos(AnchoredPositionOf(rect), to, duration);
}
// The property covers the whole vector; the AnchorPosX overload for properties picks the axis.
Tweener AnchorPosX(engine::ui::RectTransform* rect, float to, float duration) {
  return AnchorPosX(AnchoredPositionOf(rect), to, duration);
}
Tweener AnchorPosY(engine::ui::RectTransform* rect, float to, float duration) {
  return AnchorPosY(AnchoredPositionOf(rect), to, duration);
}

Tweener FieldOfView(engine::Camera* camera, float to, float duration) {
  Property<float> p;
  // Without a camera the property stays empty and is still passed on, as for a null canvas group.
  if (camera) {
    p.get = [camera] { return camera->fieldOfView(); };
    p.set = [camera](const float& v) { camera->SetFieldOfView(v); };
    p.owner = camera;
  }
  return FieldOfView(p, to, duration);
}

namespace {
// Tween components set up in templates find UI colours and anchored positions through these.
const bool g_registered [[maybe_unused]] = [] {
  // Registered before the canvas group resolver on purpose: the first match wins, so an object
  // with both components has its graphic coloured and its group left alone.
  AnimationTargets::RegisterColor([](engine::GameObject* go, Property<Color>& out) {
    auto* g = go ? go->GetComponent<engine::ui::Graphic>() : nullptr;
    if (!g) return false;
    out = ColorOf(g);
    return true;
  });
  // A canvas group fades a whole subtree: its alpha is the colour's.
  AnimationTargets::RegisterColor([](engine::GameObject* go, Property<Color>& out) {
    auto* group = go ? go->GetComponent<engine::ui::CanvasGroup>() : nullptr;
    if (!group) return false;
    // Reads as white with the group's alpha and writes back only the alpha. A tween to (1, 0, 0,
    // 0.5) therefore ends with alpha 0.5 and no red.
    out.get = [group] { return Color(1, 1, 1, group->alpha); };
    out.set = [group](const Color& c) { group->alpha = c.a; };
    out.owner = group;
    return true;
  });
  AnimationTargets::RegisterAnchoredPosition([](engine::GameObject* go, Property<Vector2>& out) {
    // An object whose transform is not a RectTransform has no anchored position, so the cast fails
    // and the next resolver is asked.
    auto* rt = go ? dynamic_cast<engine::ui::RectTransform*>(go->transform()) : nullptr;
    if (!rt) return false;
    out = AnchoredPositionOf(rt);
    return true;
  });
  // The value itself is unused; initialising the constant is what runs the registrations.
  return true;
}();
}  // namespace

}  // namespace tween
