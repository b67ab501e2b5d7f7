#pragma once
// The whole target group of a range level: standing targets, targets moved by tween runners
// (frozen while a bullet flies), or targets that keep falling from the sky.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Tav_TweenRuntime;

class ShootingTargetSetting : public engine::Behaviour {
 public:
  enum class TargetSettingType { Standard = 0, SpawnTarget = 1 };

  TargetSettingType type = TargetSettingType::Standard;
  /// Falling-target templates.
  std::vector<engine::Ref<engine::GameObject>> spawnTarget;
  /// Seconds a falling target takes from the sky to the ground.
  float moveTime = 18;
  std::vector<engine::Ref<Tav_TweenRuntime>> tweenRuntings;
  /// Finished falling targets, ready to fall again.
  std::vector<engine::Ref<engine::GameObject>> hideTarget;
  double spawnTimeNote = 0;
  float spawnTimeInterval = 2;

  /// Moving targets move again.
  void Play();
  /// Moving targets stop where they are.
  void Stop();
  /// The first moving target, or none.
  engine::Transform* moveTran() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::GameObject* SpawnFallingTarget();
  void Subscribe(bool on);
  bool subscribed_ = false;
  /// Per runner: the time it had run when stopped, or -1 while it is not stopped.
  std::vector<double> paused_;
};
