/*
 * Scores hits on a human-shaped target with a heart zone and a head zone, and picks the computer's
 * shots at the same target. DealHitted measures the stored hit point against both centres, sets
 * the ring number and leaves the totals to the base class. For the computer, GetAIRingNum chooses
 * a ring, and AIFireTargetForRing turns it into a point scattered around the matching centre.
 */
#include "round/HumanHitTarget.h"

#include <fmt/format.h>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "round/GameManager.h"
#include "round/LocalPlayer.h"
#include "platform/engine/Transform.h"

void HumanHitTarget::Awake() {
  // The base Awake is not called, so the shared instance has to be set here.
  instance = this;
  _hitModelType = HitTagetModelType::Human;
  realEachDistance.clear();
  for (float r : _eachDistance) realEachDistance.push_back(r * scale);
  // These radii are scaled in place, unlike realEachDistance, which is rebuilt from _eachDistance.
  // A second run would scale them twice.
  _heartCircleRadius *= scale;
  _headBigCircleRadius *= scale;
  _headLittleCircleRadius *= scale;
  if (engine::Transform* head = Centre(1)) BattleMiddlePosition = head;
}

// Index 0 is the heart and 1 the head; a list that is too short gives null.
engine::Transform* HumanHitTarget::Centre(std::size_t i) const {
  return i < circleTransform.size() ? circleTransform[i].get() : nullptr;
}

int HumanHitTarget::HittedNotEquidistantTargetRingNum(float distance, int) const {
  // The inner circle must be tested first, since its points also lie within the big one.
  if (distance <= _headLittleCircleRadius) return 12;
  if (distance <= _headBigCircleRadius) return 3;
  return 0;
}

void HumanHitTarget::DealHitted(bool noNeedBullet) {
  engine::Transform* heart = Centre(0);
  engine::Transform* head = Centre(1);
  // A missing centre counts as very far away, so its zone cannot be hit.
  float dHeart = heart ? engine::vec::Distance(heart->position(), hitPoint) : 1e9f;
  float dHead = head ? engine::vec::Distance(head->position(), hitPoint) : 1e9f;
  // The heart is tested first: a point inside both zones scores as heart.
  if (dHeart <= _heartCircleRadius)
    SetHitRingNum(HittedEquidistantTargetRingNum(dHeart, realEachDistance, 10));
  else if (dHead <= _headBigCircleRadius)
    SetHitRingNum(HittedNotEquidistantTargetRingNum(dHead, 10));
  else
    SetHitRingNum(0);
  HitTarget::DealHitted(noNeedBullet);
}

int HumanHitTarget::GetAIRingNum() {
  GamePlayData& data = GamePlayData::Instance();
  GameManager* gm = GameManager::Instance.get();
  LocalPlayer* rig = gm ? gm->networkPlayer.get() : nullptr;
  int ring = 0;
  bool head = false;
  // After the player's head shot, and in the tie-break, the computer goes for the head.
  if (data.SelfOneBulletShootScore == 12 || (gm && gm->CurrentGameState() == GameState::BattleRound)) {
    // About seven draws in ten give 11, the rest 3.
    ring = engine::Random::Range(1, 100) >= 31 ? 11 : 3;
    head = true;
  } else {
    ring = MatchManager::GetRandomScore();
    auto info = gm ? gm->networkPlayerInfo : nullptr;
    // A score laid down for this round replaces the random one; the range check keeps the random
    // score when the list is too short.
    if (info && info->playerData && data.roundNum >= 0 && data.roundNum < int(info->playerData->Score.size()))
      ring = info->playerData->Score[std::size_t(data.roundNum)];
    head = ring == 11;
  }
  if (rig) rig->isHeadShoot = head;
  engine::Log::Info("  targetRingNum   " + std::to_string(ring));
  return ring;
}

// Gives the least and greatest offset on each axis, not a radius. Ring 8 gives about 0.170 to
// 0.255, so the true distance from the centre is about 0.241 to 0.361.
std::pair<float, float> HumanHitTarget::AISpread(int ring) {
  if (ring >= 11) return {0.f, 0.0510542f};
  if (ring <= 5) return {0.0510542f, 0.11912649f};
  return {float(10 - ring) * 0.1f * 0.8509035f, float(11 - ring) * 0.1f * 0.8509035f};
}

engine::Vector3 HumanHitTarget::GetAIFireTarget() { return AIFireTargetForRing(GetAIRingNum()); }

engine::Vector3 HumanHitTarget::AIFireTargetForRing(int ring) {
  // High and low rings both aim around the head: 11 lands close to its centre, 3 in a band further
  // out. Rings 6 to 10 use the heart.
  engine::Transform* c = Centre(ring >= 11 || ring <= 5 ? 1 : 0);
  engine::Vector3 centre = c ? c->position() : transform()->position();
  auto [lo, hi] = AISpread(ring);
  // An odd draw flips the axis, which spreads shots over all four quadrants. Depth stays that of
  // the centre.
  bool negX = engine::Random::Range(1, 100) % 2 == 1;
  bool negY = engine::Random::Range(1, 100) % 2 == 1;
  float dx = engine::Random::Range(lo, hi);
  float dy = engine::Random::Range(lo, hi);
  engine::Vector3 p = centre + engine::Vector3{negX ? -dx : dx, negY ? -dy : dy, 0};
  engine::Log::Info(fmt::format("AI fire target ({:.4f}, {:.4f}, {:.4f})", p.x, p.y, p.z));
  return p;
}

ENGINE_REGISTER_COMPONENT(HumanHitTarget, [](auto& t) {
  t.template Base<HitTarget>().Field("circleTransform", &HumanHitTarget::circleTransform).Field("scale", &HumanHitTarget::scale);
});
