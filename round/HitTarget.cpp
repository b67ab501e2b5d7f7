/*
 * Turns a hit point into a ring score and passes it to the game manager. SetHitPoint stores the
 * point and calls the virtual DealHitted; a derived kind sets its ring number there and then calls
 * the base version, which adds it to the shot's total and may remove the target. The static
 * lookups convert a distance into a ring for those kinds.
 */
#include "round/HitTarget.h"

#include "data/GamePlayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Animator.h"
#include "round/GameManager.h"
#include "round/LandMarks.h"

engine::Ref<HitTarget> HitTarget::instance;

namespace {
// The constant exists only so that its initialiser registers the hook, which drops the static
// reference when the engine resets.
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { HitTarget::instance.reset(); });

// Needs ascending radii, and a distance equal to a radius still counts as inside. With radii 1 to
// 5 and outer index 4, distance 2.5 stops at index 2 and scores 8, while 5.5 scores 0. An outer
// index outside the list also scores 0.
int RingLookup(float distance, const std::vector<float>& radii, int outerIndex) {
  if (outerIndex < 0 || outerIndex >= int(radii.size()) || radii[std::size_t(outerIndex)] < distance) return 0;
  for (std::size_t i = 0; i < radii.size(); ++i)
    if (radii[i] >= distance) return 10 - int(i);
  return 0;
}
}  // namespace

void HitTarget::Awake() { instance = this; }

void HitTarget::SetHitPoint(const engine::Vector3& p) {
  hitPoint = p;
  DealHitted(_noBullet);
}

void HitTarget::DealHitted(bool) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  // Tie-break shots add no rings and remove no target.
  if (gm->CurrentGameState() == GameState::BattleRound) return;
  // Adds to the total, so one bullet passing through targets worth 5 and 7 scores 12.
  gm->SetOnceHittedRingNumber(gm->OnceHittedRingNumber() + HitRingNum());
  // These two kinds stay in place to be shot again.
  if (_hitModelType == HitTagetModelType::Circle || _hitModelType == HitTagetModelType::Human) return;
  // Level 32 keeps its balloons: the game there ends by bullets.
  if (GamePlayData::Instance().TargetLocalLevelIndex() == 32) return;
  gm->RemoveTargetHit(this);
}

void HitTarget::ShowDistance(float disTance) {
  if (LandMarks* marks = LandMarks::instace.get()) marks->UpdateLandMarksState(int(disTance));
}

float HitTarget::GetDistance(const engine::Vector3& p) const { return engine::vec::Distance(hitPoint, p); }

int HitTarget::HittedEquidistantTargetRingNum(float distance, const std::vector<float>& radii, int total) {
  // A total of 10 puts the outer bound at index 4, so the lowest ring that scores is 6.
  return RingLookup(distance, radii, total - 6);
}

int HitTarget::HittedMatchTargetRingNum(float distance, const std::vector<float>& radii, int total) {
  // A total of 10 puts the bound at index 9, so rings go down to 1.
  return RingLookup(distance, radii, total - 1);
}

ENGINE_REGISTER_ENUM(HitTagetModelType, {{"Circle", 1},
                                         {"Human", 2},
                                         {"Ballon", 3},
                                         {"Saucer", 4},
                                         {"Saucer_Circle", 5},
                                         {"Ballon_FollowDown", 6},
                                         {"Beer", 7},
                                         {"Animal", 8},
                                         {"Fruit", 9},
                                         {"CircleOnce", 10},
                                         {"Explosion", 11},
                                         {"People", 12}});

ENGINE_REGISTER_COMPONENT(HitTarget, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("scoreMainTarget", &HitTarget::scoreMainTarget)
      .Field("extraExplore", &HitTarget::extraExplore)
      .Field("_hitModelType", &HitTarget::_hitModelType)
      .Field("_noBullet", &HitTarget::_noBullet)
      .Field("BattleMiddlePosition", &HitTarget::BattleMiddlePosition);
});
