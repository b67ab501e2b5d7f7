#pragma once
// A range gun: spawns the bullet of a shot at its muzzle and plays its sounds.
#include <memory>

#include "app/toolkit/Tav_AudioManager.h"
#include "legacy/FireData.h"
#include "legacy/ShootingItem.h"
#include "legacy/ShootingPropertyValue.h"

namespace engine {
class Transform;
}
class ShootingBullet;

class ShootingGun : public ShootingItem {
 public:
  /// The muzzle.
  engine::Ref<engine::Transform> firePosition;
  /// Where the sight is mounted.
  engine::Ref<engine::Transform> redDotPosition;
  /// Bullet template, given by the player controller.
  engine::Ref<ShootingBullet> bullet;
  ShootingPropertyValue power;
  Tav_AudioSetting loadBulletAudio, toAimAudio, fireAudio;
  engine::Ref<engine::GameObject> hand;

  /// Spawns and fires a bullet along the shot; none without a shot or a bullet template.
  ShootingBullet* Fire(std::shared_ptr<FireData> fireData);
  void HideHand();
  void ShowHand();

  /// The gun and all under it are drawn by the gun camera (layer 8) only.
  void Awake() override;
  void OnTransformChildrenChanged() override;
};
