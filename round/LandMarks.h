#pragma once
// The distance markers along the range: shows those up to the target's distance.
#include <map>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class Transform;
}

class LandMarks : public engine::Behaviour {
 public:
  /// The markers created last; none in a scene without markers.
  static engine::Ref<LandMarks> instace;

  std::map<int, engine::Ref<engine::Transform>> _leftLandMarks;
  std::map<int, engine::Ref<engine::Transform>> _rightLandMarks;

  /// Shows every marker whose number is at most `distance`, hides the others.
  void UpdateLandMarksState(int distance);

  void Awake() override;

 private:
  static bool Collect(engine::Transform* side, std::map<int, engine::Ref<engine::Transform>>& out);
};
