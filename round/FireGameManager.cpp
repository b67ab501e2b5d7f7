/*
 * Draws the wind and applies the two in-round props, passing the results on to GameManager.
 * InitGameManager must run first, and InitLocalLevelInfo must copy a level record before
 * GetPowerOfWind has a range to draw from.
 */
#include "round/FireGameManager.h"

#include <fmt/format.h>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "data/GamePlayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "round/GameManager.h"

FireGameManager* FireGameManager::instance = nullptr;
std::unique_ptr<FireGameManager> FireGameManager::owned_;

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] {
  FireGameManager::instance = nullptr;
});
}  // namespace

FireGameManager* FireGameManager::InitGameManager() {
  // The assignment destroys the previous instance, so a pointer kept from an earlier scene is
  // invalid from here on.
  owned_ = std::make_unique<FireGameManager>();
  instance = owned_.get();
  return instance;
}

void FireGameManager::InitLocalLevelInfo(const LocalGameLevelInfo& level) {
  _localGameLevelInfo = level;
  nowLevelNeedRingNumber = level.targetTotalScore;
  nowLevelBronzeMedalNeedRingNum = level.eachStarTargetScore[0];
  _currentBulletNum = level.totalBulletNum;
}

engine::Vector3 FireGameManager::Diagonal(float m) {
  // Two independent coin flips: below 50 of 0..99 turns that axis negative.
  float x = engine::Random::Range(0, 100) < 50 ? -m : m;
  float y = engine::Random::Range(0, 100) < 50 ? -m : m;
  if (GameManager* gm = GameManager::Instance.get()) gm->windPower2UI = m;
  engine::Log::Info("windPower2UI     " + fmt::format("{}", m));
  return {x, y, 0};
}

engine::Vector3 FireGameManager::GetPowerOfWind() {
  const auto& range = _localGameLevelInfo.windPower;
  if (range.size() < 2) {
    if (GameManager* gm = GameManager::Instance.get()) gm->windPower2UI = 0;
    return {0, 0, 0};
  }
  return Diagonal(engine::Random::Range(range[0], range[1]));
}

engine::Vector3 FireGameManager::GetPowerOfWind(GameMode) {
  float top = GamePlayData::Instance().currentClassicLevelInfo.windPower;
  // The draw lies within 0.6 below the card's strength: 2.0 gives something between 1.4 and 2.0.
  return Diagonal(engine::Random::Range(top - 0.6f, top));
}

void FireGameManager::UseNoWindProp() {
  if (GameManager* gm = GameManager::Instance.get()) gm->UpdateWindPower(true);
  isUsedNoWindProp = true;
}

void FireGameManager::UseAddBulletProp() {
  // SetBulletNum also updates the gun's last-bullet mark in single-player: going from 0 to 2
  // clears it, which a plain write to the count would not do.
  if (GameManager* gm = GameManager::Instance.get()) gm->SetBulletNum(gm->BulletNum() + 2);
  isAddBulletProp = true;
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnBulletChanged);
}
