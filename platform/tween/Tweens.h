#pragma once
// Starting tweens. Each call starts at once (the start value is read when the tween first moves,
// after its delay) and returns a handle for chaining settings. Defaults: ease OutQuad, one round,
// scaled time. A tween on a transform or property owner that is destroyed ends silently.
#include "platform/engine/Math.h"
#include "platform/tween/Property.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/Tweener.h"

namespace engine {
class Transform;
}

namespace tween {

// ---- moves ----
Tweener Move(engine::Transform* t, const engine::Vector3& to, float duration);
Tweener MoveX(engine::Transform* t, float to, float duration);
Tweener MoveY(engine::Transform* t, float to, float duration);
Tweener MoveZ(engine::Transform* t, float to, float duration);
Tweener LocalMove(engine::Transform* t, const engine::Vector3& to, float duration);
Tweener LocalMoveX(engine::Transform* t, float to, float duration);
Tweener LocalMoveY(engine::Transform* t, float to, float duration);
Tweener LocalMoveZ(engine::Transform* t, float to, float duration);
/// Anchored (UI) positions through a property pair.
Tweener AnchorPos(Property<engine::Vector2> p, const engine::Vector2& to, float duration);
Tweener AnchorPosX(Property<engine::Vector2> p, float to, float duration);
Tweener AnchorPosY(Property<engine::Vector2> p, float to, float duration);

// ---- rotations (Euler degrees) ----
Tweener Rotate(engine::Transform* t, const engine::Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
Tweener LocalRotate(engine::Transform* t, const engine::Vector3& to, float duration,
                    RotateMode mode = RotateMode::Fast);

// ---- scales (local) ----
Tweener Scale(engine::Transform* t, float to, float duration);
Tweener Scale(engine::Transform* t, const engine::Vector3& to, float duration);
Tweener ScaleX(engine::Transform* t, float to, float duration);
Tweener ScaleY(engine::Transform* t, float to, float duration);
Tweener ScaleZ(engine::Transform* t, float to, float duration);

// ---- shakes: random offsets around the start value that settle back on it ----
/// `vibrato` offsets per second; `randomness` 0..180 degrees of turn between offsets.
Tweener ShakePosition(engine::Transform* t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tweener ShakeScale(engine::Transform* t, float duration, float strength = 1, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);

// ---- colours and plain values ----
/// The alpha of a colour; the other channels are left as they are.
Tweener Fade(Property<engine::Color> p, float to, float duration);
Tweener ColorTo(Property<engine::Color> p, const engine::Color& to, float duration);
/// A camera's field of view or any float.
Tweener FieldOfView(Property<float> p, float to, float duration);
Tweener To(Property<float> p, float to, float duration);
Tweener To(Property<engine::Vector2> p, const engine::Vector2& to, float duration);
Tweener To(Property<engine::Vector3> p, const engine::Vector3& to, float duration);

}  // namespace tween
