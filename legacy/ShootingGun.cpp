/*
 * Turns a shot into a flying bullet: Fire copies the bullet template, places it at the muzzle,
 * hands it the FireData and plays the sound. It also keeps the gun's whole hierarchy on the layer
 * of the gun camera.
 */
#include "legacy/ShootingGun.h"

#include "app/toolkit/Tav_Tools.h"
#include "legacy/RangeAudio.h"
#include "legacy/ShootingRedDot.h"
#include "legacy/ShootingBullet.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

ShootingBullet* ShootingGun::Fire(std::shared_ptr<FireData> fireData) {
  if (!fireData || !bullet) return nullptr;
  // A gun without a muzzle transform shoots from its own origin.
  engine::Vector3 from = firePosition ? firePosition->position() : transform()->position();
  auto* copy = engine::Instantiate(bullet.get());
  if (!copy) return nullptr;
  copy->transform()->SetPosition(from);
  if (!fireData->targetPositions.empty()) {
    engine::Vector3 to = fireData->targetPositions.front();
    if (engine::vec::Distance(to, from) > 1e-5f) copy->transform()->LookAt(to);
  }
  // The shot is moved away here, so targetPositions has to be read before this call.
  copy->Fire(std::move(fireData));
  RangeAudio::Play(fireAudio);
  return copy;
}

void ShootingGun::Awake() { Tav_Tools::SetLayer(gameObject(), ShootingRedDot::kLayer, true); }
// Awake covers just the children present at that time; a sight mounted later under the gun gets
// its layer here.
void ShootingGun::OnTransformChildrenChanged() { Tav_Tools::SetLayer(gameObject(), ShootingRedDot::kLayer, true); }

void ShootingGun::HideHand() {
  if (hand) hand->SetActive(false);
}
void ShootingGun::ShowHand() {
  if (hand) hand->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(ShootingGun, [](auto& t) {
  t.template Base<ShootingItem>()
      .Field("firePosition", &ShootingGun::firePosition)
      .Field("redDotPosition", &ShootingGun::redDotPosition)
      .Field("bullet", &ShootingGun::bullet)
      .Field("power", &ShootingGun::power)
      .Field("loadBulletAudio", &ShootingGun::loadBulletAudio)
      .Field("toAimAudio", &ShootingGun::toAimAudio)
      .Field("fireAudio", &ShootingGun::fireAudio)
      .Field("hand", &ShootingGun::hand);
});
