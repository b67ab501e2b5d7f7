/*
 * Flies a bullet through raycast hits found beforehand and reports each one to the GameManager on
 * arrival. SetHittedMessage cuts the list to the hits the bullet reaches, so it has to run before
 * FixedUpdate moves the bullet from point to point. OnHitTarget settles the shot after the last
 * hit.
 */
#include "round/GunBullet.h"

#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "round/GameManager.h"
#include "round/GunFireControl.h"
#include "round/HitTarget.h"

namespace {
constexpr const char* kTargetTag = "SniperTarget";

bool Tagged(const engine::RaycastHit& hit) {
  engine::GameObject* go = hit.gameObject();
  return go && go->CompareTag(kTargetTag);
}
}  // namespace

void GunBullet::SetHittedMessage(engine::Vector3 startPos, const std::vector<engine::RaycastHit>& rayHits, float speed,
                                 GunFireControl* guncontrol) {
  moveSpeed = speed;
  gunControl = guncontrol;
  _hits.clear();
  // Beer, Fruit, Circle keeps three hits; Beer then an untagged wall keeps only Beer.
  for (const engine::RaycastHit& hit : rayHits) {
    if (!CanCrossTarget(hit)) break;
    _hits.push_back(hit);
  }
  _startPos = startPos;
  // An untagged first hit is kept alone, so a miss still ends the shot through OnHitTarget.
  if (_hits.empty() && !rayHits.empty()) _hits.push_back(rayHits.front());
  if (!_hits.empty()) targetPosition = _hits.front().point;
  if (GameManager* gm = GameManager::Instance.get()) gm->SetBulletNum(gm->BulletNum() - 1);
}

// Also stores the hit that stops the bullet, because the caller breaks before its own push.
bool GunBullet::CanCrossTarget(const engine::RaycastHit& hit) {
  if (!Tagged(hit)) return false;
  HitTarget* target = hit.gameObject()->GetComponentInParent<HitTarget>();
  HitTagetModelType kind = target ? target->hitModelType() : HitTagetModelType::Circle;
  if (kind == HitTagetModelType::Beer || kind == HitTagetModelType::Fruit || kind == HitTagetModelType::Animal)
    return true;
  _hits.push_back(hit);
  return false;
}

void GunBullet::FixedUpdate() {
  engine::Transform* t = transform();
  t->LookAt(targetPosition);
  t->SetPosition(t->position() + t->forward() * (moveSpeed * engine::Time::fixedDeltaTime()));
  // Measuring from the start counts an overshoot as arrival; each step handles at most one hit.
  if (_shootTargetId < int(_hits.size()) &&
      engine::vec::Distance(t->position(), _startPos) >= engine::vec::Distance(targetPosition, _startPos)) {
    engine::RaycastHit hit = _hits[std::size_t(_shootTargetId)];
    ++_shootTargetId;
    if (_shootTargetId < int(_hits.size())) targetPosition = _hits[std::size_t(_shootTargetId)].point;
    OnHitTarget(hit);
  }
}

void GunBullet::OnHitTarget(const engine::RaycastHit& hit) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  gm->ShoottedTarget(hit, Tagged(hit));
  ++canDestory;
  if (canDestory < int(_hits.size())) return;
  if (gm->CurrentGameState() != GameState::BattleRound)
    gm->AddHittedRingNumber(gm->OnceHittedRingNumber(), true, false, false);
  // Cleared only after the sum above has read it, so the next shot starts from zero.
  gm->SetOnceHittedRingNumber(0);
  if (gm->currentFireBullet == this) gm->currentFireBullet.reset();
  gm->CanNextFire();
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(GunBullet, [](auto& t) { t.template Base<engine::Behaviour>(); });
