/*
 * Turns the layout opinions of the components on one object into a minimum, preferred and flexible
 * size along an axis. Inactive or disabled components are passed over, and a negative answer
 * counts as no opinion. Among the rest the highest priority wins, and equal priorities give the
 * larger value. GetSizes repeats this rule for three values in one walk, so a change to the rule
 * in Property must be made there too.
 */
#include "platform/engine/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ILayoutElement.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Priority starts at -1, so the first opinion of priority 0 or more replaces the fallback
// outright. For example, 30 at priority 0, then 20 and 25 at priority 1, give 25.
template <class F>
float Property(const RectTransform& rect, float fallback, F&& get) {
  float value = fallback;
  int priority = -1;
  for (const auto& c : rect.gameObject()->components()) {
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    const float v = get(*e);
    if (v < 0) continue;
    const int p = e->layoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(rect, 0, [](const ILayoutElement& e) { return e.minWidth(); })
                   : Property(rect, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float pref = axis == 0 ? Property(rect, 0, [](const ILayoutElement& e) { return e.preferredWidth(); })
                               : Property(rect, 0, [](const ILayoutElement& e) { return e.preferredHeight(); });
  // Minimum and preferred may come from different components, so a minimum of 50 lifts a preferred
  // size of 30 to 50.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(rect, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                   : Property(rect, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
  // One walk, three answers; each keeps its own highest priority with an opinion.
  float values[3] = {0, 0, 0};
  int priorities[3] = {-1, -1, -1};
  for (const auto& c : rect.gameObject()->components()) {
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    const float v[3] = {axis == 0 ? e->minWidth() : e->minHeight(), axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                        axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
    const int p = e->layoutPriority();
    for (int k = 0; k < 3; ++k) {
      // Skipping leaves this value's priority untouched, so one component may decide the minimum
      // and another the flexible size.
      if (v[k] < 0) continue;
      if (p > priorities[k]) {
        priorities[k] = p;
        values[k] = v[k];
      } else if (p == priorities[k]) {
        values[k] = std::max(values[k], v[k]);
      }
    }
  }
  min = values[0];
  preferred = std::max(values[0], values[1]);
  flexible = values[2];
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (const auto& c : rect.gameObject()->components()) {
    // One active LayoutElement that asks is enough; priority plays no part here.
    auto* e = dynamic_cast<const LayoutElement*>(c.get());
    if (e && e->isActiveAndEnabled() && e->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace engine::ui
