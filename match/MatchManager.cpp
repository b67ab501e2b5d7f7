/*
 * Sets up and takes down the match service and draws rings by weight. Awake publishes the instance
 * and loads the joined matches; OnDestroy undoes what Start and Init hooked into the profile
 * module. GetRandomScore draws a number from the sum of the level's weights, and RingForDraw turns
 * it into a ring by running totals.
 */
#include "match/MatchManager.h"

#include "data/GamePlayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomManager.h"

engine::Ref<MatchManager> MatchManager::Instance;

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { MatchManager::Instance.reset(); });
}

void MatchManager::Awake() {
  Instance = this;
  LoadJoinedMatches();
}

void MatchManager::OnDestroy() {
  // Another manager may have taken the place since, and its reference must stay.
  if (Instance == this) Instance.reset();
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (profile) {
    CallbackLogOut out;
    // OnLogOut ignores an unsuccessful message, so this one is marked as a success.
    out.IsSuccess = true;
    OnLogOut(out);
    profile->RemoveOnLoginAction(ActionList<CallbackLoginMessage>::Handler(this, &MatchManager::OnUserLogined));
    profile->RemoveOnLogOutAction(ActionList<CallbackLogOut>::Handler(this, &MatchManager::OnLogOut));
    profile->RemoveOnInitAction(ActionList<CallbackInitFirebaseMessage>::Handler(this, &MatchManager::Init));
  } else {
    RemoveAllListner();
  }
}

int MatchManager::RingForDraw(const std::vector<int>& weights, int r) {
  int total = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    total += weights[i];
    // With weights {10, 0, 30}, r = 10 stops at the first total and gives 1; r = 11 passes 10 and
    // 10, stops at 40 and gives 3.
    if (total >= r) return int(i) + 1;
  }
  return 8;
}

int MatchManager::GetRandomScore() {
  const std::vector<int>& weights = GamePlayData::Instance().currentClassicLevelInfo.AIRoundNumProbability;
  int sum = 0;
  for (int w : weights) sum += w;
  // Without a positive sum nothing is drawn; an empty list then ends at 8.
  int r = sum > 0 ? engine::Random::Range(0, sum) : 0;
  return RingForDraw(weights, r);
}

ENGINE_REGISTER_RECORD(GlobalMatchConfig, [](auto& r) {
  r.Field("MatchName", &GlobalMatchConfig::MatchName)
      .Field("CacheDataId", &GlobalMatchConfig::CacheDataId)
      .Field("MaxCacheCount", &GlobalMatchConfig::MaxCacheCount)
      .Field("Bet", &GlobalMatchConfig::Bet)
      .Field("DurationInMins", &GlobalMatchConfig::DurationInMins)
      .Field("MaxPlayers", &GlobalMatchConfig::MaxPlayers);
});
ENGINE_REGISTER_COMPONENT(MatchManager, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("GlobalMatchConfigList", &MatchManager::GlobalMatchConfigList);
});
