#pragma once
// Tweens of component values: UI colours and fades, canvas-group fades, anchored moves and a
// camera's field of view.
#include "platform/engine/Math.h"
#include "platform/tween/Property.h"
#include "platform/tween/Tweener.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace tween {

Property<engine::Color> ColorOf(engine::ui::Graphic* graphic);
Property<engine::Vector2> AnchoredPositionOf(engine::ui::RectTransform* rect);

/// Fades a graphic's alpha to `to`.
Tweener Fade(engine::ui::Graphic* graphic, float to, float duration);
Tweener ColorTo(engine::ui::Graphic* graphic, const engine::Color& to, float duration);
/// Fades a canvas group's alpha to `to`.
Tweener Fade(engine::ui::CanvasGroup* group, float to, float duration);
Tweener AnchorPos(engine::ui::RectTransform* rect, const engine::Vector2& to, float duration);
Tweener AnchorPosX(engine::ui::RectTransform* rect, float to, float duration);
Tweener AnchorPosY(engine::ui::RectTransform* rect, float to, float duration);
Tweener FieldOfView(engine::Camera* camera, float to, float duration);

}  // namespace tween
