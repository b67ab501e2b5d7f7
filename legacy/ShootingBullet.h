#pragma once
// A range bullet: flies from hit point to hit point at 70 units a second of game time (so it slows
// with bullet time), marks each target it passes and reports the shot when it has arrived.
#include <memory>

#include "legacy/FireData.h"
#include "legacy/ShootingItem.h"
#include "legacy/ShootingPropertyValue.h"

class Tav_PositionTween;
class ShootingTarget;

class ShootingBullet : public ShootingItem {
 public:
  static constexpr float kSpeed = 70;

  engine::Ref<Tav_PositionTween> tween;
  std::shared_ptr<FireData> currentFireData;
  /// Percent of the wind the bullet shrugs off.
  ShootingPropertyValue windResistance;
  /// Trail effect template, attached to the bullet in flight.
  engine::Ref<engine::GameObject> flyEffect;
  /// The next leg.
  int hitID = 0;

  bool isHit() const { return isHit_; }
  void Fire(std::shared_ptr<FireData> fireData);
  /// One leg: the tween goes from `from` to `to` at the bullet's speed.
  void BulletMove(const engine::Vector3& from, const engine::Vector3& to);
  void ShowBulletHoles(ShootingTarget* target, const engine::Vector3& point);
  /// The end of a leg (and the start of the first).
  void OnFinishing();

 private:
  bool isHit_ = false;
  bool listening_ = false;
};
