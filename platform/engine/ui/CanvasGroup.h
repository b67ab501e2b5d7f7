#pragma once
// Alpha, interactable and touch blocking for a whole subtree.
#include "platform/engine/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Groups above this one stop counting.
  bool ignoreParentGroups = false;

  /// The product of the alphas of enabled groups from `component`'s object upwards.
  static float AlphaFor(const Component& component);
  /// False when an enabled group from the object upwards is not interactable.
  static bool InteractableFor(const Component& component);
  /// False when an enabled group from the object upwards does not block raycasts.
  static bool BlocksRaycastsFor(const Component& component);
};

}  // namespace engine::ui
