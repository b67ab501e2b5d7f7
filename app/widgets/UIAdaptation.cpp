/*
 * Answers size queries from whichever instance is registered in defaultManager, looking its
 * components up afresh on each call, so a resized rectangle or changed canvas scale needs no
 * notification.
 */
#include "app/widgets/UIAdaptation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(UIAdaptation, [](auto& t) { t.template Base<engine::Component>(); });

UIAdaptation* UIAdaptation::defaultManager = nullptr;

namespace {
engine::ui::RectTransform* DefaultRect() {
  if (!UIAdaptation::defaultManager) return nullptr;
  return UIAdaptation::defaultManager->gameObject()->GetComponent<engine::ui::RectTransform>();
}
}  // namespace

// Zero means that no instance is enabled or it has no rectangle, so check before dividing by it.
float UIAdaptation::Width() {
  auto* rect = DefaultRect();
  return rect ? rect->rect().width : 0.f;
}

float UIAdaptation::Height() {
  auto* rect = DefaultRect();
  return rect ? rect->rect().height : 0.f;
}

// Falls back to 1, which leaves sizes multiplied or divided by it unchanged.
float UIAdaptation::ScaleFactor() {
  if (!defaultManager) return 1.f;
  auto* canvas = defaultManager->gameObject()->GetComponentInParent<engine::ui::Canvas>();
  return canvas ? canvas->scaleFactor() : 1.f;
}
