#pragma once
// The scene's one mesh breaker. Its settings stick: a blast uses whatever the last caller left.
// Explode(object) hides the object (inactive, kept) and puts `fragmentCount` pieces of its mesh in
// its place, each with a rigid body, a box collider and a FragmentOption marker, pushed by the
// settings and destroyed `fragmentLifetime` seconds later.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace fracture {

class MeshFracture : public engine::Component {
 public:
  /// Direction of a directed blast (used as given, not normalised).
  engine::Vector3 forceVector{0, 0, 1};
  float force = 1;
  /// True: every piece flies away from the object's centre. False: all along forceVector.
  bool outward = false;
  int fragmentCount = 5;
  /// Seconds of scaled time before the pieces are destroyed.
  float fragmentLifetime = 3;
  /// The layer the pieces go on: 2 ("Ignore Raycast") by default, so a quick next shot passes
  /// through them; -1 keeps the broken object's layer.
  int fragmentLayer = 2;

  /// Breaks `target` (nothing for none, or an object already hidden). Returns the pieces.
  std::vector<engine::GameObject*> Explode(engine::GameObject* target);
};

}  // namespace fracture
