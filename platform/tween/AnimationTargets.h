#pragma once
// How a tween animation set up in a template reaches values the tween library does not own: the
// colour of a UI graphic or renderer, the anchored position of a UI element. The libraries that own
// those values register a resolver; the first resolver that knows the object wins.
#include <functional>

#include "platform/engine/Math.h"
#include "platform/tween/Property.h"

namespace engine {
class GameObject;
}

namespace tween {

class AnimationTargets {
 public:
  using ColorResolver = std::function<bool(engine::GameObject*, Property<engine::Color>&)>;
  using Vector2Resolver = std::function<bool(engine::GameObject*, Property<engine::Vector2>&)>;

  static void RegisterColor(ColorResolver resolver);
  static void RegisterAnchoredPosition(Vector2Resolver resolver);

  /// False (and `out` untouched) when no resolver knows the object.
  static bool FindColor(engine::GameObject* go, Property<engine::Color>& out);
  static bool FindAnchoredPosition(engine::GameObject* go, Property<engine::Vector2>& out);
};

}  // namespace tween
