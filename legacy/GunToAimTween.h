#pragma once
// Brings a range gun from its rest pose into the aiming pose, where its sight's lens sits on the
// view's line of sight (for the computer: low on the right), in a straight move.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class GunToAimTween : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  /// The sight's lens.
  engine::Ref<engine::Transform> point;
  /// The rest pose (local).
  engine::Vector3 m_startPosition{0, 0, 0}, m_startAngle{0, 0, 0};
  engine::Vector3 targetPosition{0, 0, 0}, targetAngle{0, 0, 0};
  double time = 0;
  bool isPlaying = false;
  float playTime = 0.7f;

  /// Starts the move over `duration` seconds: the lens goes to the middle of `camera`'s view
  /// (human) or to its lower right (computer).
  void Play(float duration, engine::Camera* camera, engine::Transform* lens, bool isAI);
  /// Back to the rest pose, not moving.
  void ResetPoses();

  void Update() override;
};
