/*
 * Gives a target a fixed score by its kind and passes the hit on to the base class. Balloons below
 * a cluster report to it one by one, and the cluster rewrites its ring number as the count times
 * the score. Bottles have a second way in: a collision that is strong enough sideways scores
 * through the game manager without a bullet.
 */
#include "round/BalloonTarget.h"

#include <cmath>

#include "app/sound/AudioManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/fracture/FragmentOption.h"
#include "round/GameManager.h"

int BalloonTarget::Score() {
  const GamePlayData& data = GamePlayData::Instance();
  switch (_hitModelType) {
    case HitTagetModelType::Ballon: return data.ballonAddScore;
    case HitTagetModelType::Saucer: return data.sacuerAddScoree;
    case HitTagetModelType::Beer: return data.beerAddScore;
    case HitTagetModelType::Animal:
      // Reading an animal's score also switches off a box collider, so call Score only when a hit
      // is being counted.
      if (auto* head = GetComponentInChildren<engine::BoxCollider>()) head->SetEnabled(false);
      return data.animalHeadAddScore;
    case HitTagetModelType::Fruit: return data.fruitAddScore;
    case HitTagetModelType::People: return data.peopleAddScore;
    default: return data.sacuerAddScore_Circle;
  }
}

void BalloonTarget::SetBallonHittedNum(int n) {
  _ballonHittedNum = n;
  // The total is replaced, not added to: at 3 popped balloons it is 3 × Score().
  SetHitRingNum(n * Score());
}

void BalloonTarget::DealHitted(bool noNeedBullet) {
  SetHitRingNum(Score());
  HitTarget::DealHitted(noNeedBullet);
}

void BalloonTarget::OnCollisionEnter(const engine::Collision& collision) {
  if (isBroken || _hitModelType != HitTagetModelType::Beer) return;
  // Pieces of shattered things never break bottles.
  if (collision.gameObject && collision.gameObject->GetComponent<fracture::FragmentOption>()) return;
  if (collision.contacts.empty()) return;
  engine::Vector3 v = collision.relativeVelocity;
  engine::Vector3 n = collision.contacts.front().normal;
  engine::Vector3 up = transform()->up();
  // Only the part of the blow across the bottle's axis knocks it over.
  engine::Vector3 across = v * (1 - std::fabs(glm::dot(up, n)));
  float len = glm::length(across);
  // Also protects the division by len below.
  if (len <= 0) return;
  // Keeps the part that runs along the contact normal, so a grazing slide counts little. A direct
  // side blow at speed 2 gives 2, well over the 0.3 needed at the default force.
  float strength = len * std::fabs(glm::dot(n, across / len));
  if (strength < 0.3f * minimumCollisionForce) return;
  // Set before the state check, so a bottle struck during a battle round is used up without a
  // score.
  isBroken = true;
  GameManager* gm = GameManager::Instance.get();
  if (!gm || gm->CurrentGameState() == GameState::BattleRound) return;
  SetHitRingNum(Score());
  gm->AddHittedRingNumber(HitRingNum(), false, false, true);
  gm->RemoveTargetHit(this);
  gm->ExploreObjs(gameObject(), collision.relativeVelocity, 6, 10, false);
  if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_Beer);
}

void SniperBallon::OnHitted() {
  // The count goes up before the balloon is hidden, and a balloon without a cluster above it is
  // simply hidden.
  if (auto* cluster = GetComponentInParent<BalloonTarget>()) cluster->SetBallonHittedNum(cluster->BallonHittedNum() + 1);
  gameObject()->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(BalloonTarget, [](auto& t) {
  t.template Base<HitTarget>().Field("minimumCollisionForce", &BalloonTarget::minimumCollisionForce);
});
ENGINE_REGISTER_COMPONENT(SniperBallon, [](auto& t) {
  t.template Base<engine::Behaviour>().Method("OnHitted", &SniperBallon::OnHitted);
});
