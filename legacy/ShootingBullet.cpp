/*
 * Carries one shot along its hit points, leg by leg. Fire stores the shot and calls OnFinishing
 * itself to start the first leg; after that the tween's onFinishing calls it at the end of a leg.
 * hitID counts these calls, and the last one reports the shot to GameController, hides the bullet
 * and destroys it a second later.
 */
#include "legacy/ShootingBullet.h"

#include "app/toolkit/Tav_PositionTween.h"
#include "legacy/GameController.h"
#include "legacy/ShootingTarget.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void ShootingBullet::Fire(std::shared_ptr<FireData> fireData) {
  hitID = 0;
  if (!tween) tween = GetComponent<Tav_PositionTween>();
  if (!tween) tween = gameObject()->AddComponent<Tav_PositionTween>();
  // The handler is added once per bullet; a second copy would advance hitID twice at the end of a
  // leg.
  if (tween && !listening_) {
    listening_ = true;
    tween->onFinishing.push_back([this](engine::GameObject*) { OnFinishing(); });
  }
  currentFireData = std::move(fireData);
  OnFinishing();
  if (flyEffect) engine::Instantiate(flyEffect.get(), transform(), false);
}

// With two targets, the first call flies to target 0, the second marks it and flies on to target
// 1, and the third marks that one and reports. A miss has one position and no target, so its
// second call reports without a hole.
void ShootingBullet::OnFinishing() {
  if (!currentFireData || isHit_) return;
  const FireData& d = *currentFireData;
  const int targets = int(d.targets.size());
  if (hitID == 0 && !d.targetPositions.empty()) {
    BulletMove(d.firePosition, d.targetPositions.front());
  } else if (hitID > 0 && hitID < targets && std::size_t(hitID) < d.targetPositions.size()) {
    BulletMove(d.targetPositions[std::size_t(hitID - 1)], d.targetPositions[std::size_t(hitID)]);
    ShowBulletHoles(d.targets[std::size_t(hitID - 1)].get(), d.targetPositions[std::size_t(hitID - 1)]);
  } else {
    if (targets > 0 && !d.targetPositions.empty()) ShowBulletHoles(d.targets[std::size_t(targets - 1)].get(), d.targetPositions.back());
    // Set before Fired runs, so a further call returns at the top instead of reporting the shot
    // twice.
    isHit_ = true;
    if (GameController* game = GameController::instance()) game->Fired(*currentFireData);
    gameObject()->SetActive(false);
    engine::Destroy(gameObject(), 1.f);
  }
  ++hitID;
}

void ShootingBullet::BulletMove(const engine::Vector3& from, const engine::Vector3& to) {
  transform()->SetPosition(from);
  if (engine::vec::Distance(to, from) > 1e-5f) transform()->LookAt(to);
  if (!tween) return;
  tween->isLocal = false;
  tween->fromVector = from;
  tween->toVector = to;
  // Constant speed whatever the leg's length: 35 units take 0.5 s.
  tween->animationTime = engine::vec::Distance(from, to) / kSpeed;
  tween->Play();
}

void ShootingBullet::ShowBulletHoles(ShootingTarget* target, const engine::Vector3& point) {
  if (target) target->BulletHit(point);
}

ENGINE_REGISTER_COMPONENT(ShootingBullet, [](auto& t) {
  t.template Base<ShootingItem>()
      .Field("tween", &ShootingBullet::tween)
      .Field("windResistance", &ShootingBullet::windResistance)
      .Field("flyEffect", &ShootingBullet::flyEffect);
});
