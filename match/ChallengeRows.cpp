/*
 * Holds helpers for the challenge windows: small display functions, the ranking, and the steps of
 * joining, starting and claiming a challenge. The display helpers accept null objects, so callers
 * can pass lookups straight in. JoinFromList and ClaimFromRow work through callbacks of
 * MatchManager and report through the functions given, which may be empty. StartChallengeLevel
 * sets the mode and the target before it loads the scene.
 */
#include "match/ChallengeRows.h"

#include <algorithm>
#include <cstdio>

#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "app/startup/LoadScenesManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "match/ChallengeData.h"
#include "match/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace match {

// Compares the object's own flag first, so calls repeated on every frame cost no SetActive when
// nothing changed.
void Show(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

void Show(engine::Component* c, bool on) { Show(c ? c->gameObject() : nullptr, on); }

engine::GameObject* Child(engine::GameObject* root, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}

// 1 day 02:03:04 gives "02:03:04"; a time already past gives "00:00:00".
std::string CountdownText(engine::TimeSpan remaining) {
  if (remaining.Ticks() < 0) remaining = engine::TimeSpan();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
  return text;
}

// Null entries are dropped before sorting, as the comparison reads both sides. The cut comes after
// the sort, so the lowest places go. The result shares its PlayerData with the map and is no
// snapshot.
std::vector<std::shared_ptr<PlayerData>> RankedPlayers(const MatchSummary::PlayerMap& players) {
  std::vector<std::shared_ptr<PlayerData>> ranked;
  for (const auto& [id, p] : players)
    if (p) ranked.push_back(p);
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a->Score != b->Score ? a->Score > b->Score : a->PlayerId < b->PlayerId;
  });
  if (ranked.size() > std::size_t(MatchManager::MatchTopPlayersCount)) ranked.resize(MatchManager::MatchTopPlayersCount);
  return ranked;
}

// The range alone is not enough if the table has gaps, so the key is looked up too. A table of 10
// levels refuses 0 and 11.
bool IsPlayableLevel(int level) {
  const auto& levels = GamePlayData::Instance().level2LevelInfo;
  return level >= 1 && level <= int(levels.size()) && levels.count(level);
}

// An unknown level returns before music, mode or target change.
void StartChallengeLevel(int levelIndex) {
  GamePlayData& data = GamePlayData::Instance();
  auto level = data.level2LevelInfo.find(levelIndex);
  if (level == data.level2LevelInfo.end()) return;
  if (AudioManager::instance) AudioManager::instance->StopPlayGamingMusic();
  data.SetGameMode(GameMode::ChallengeMode);
  data.SetTargetLocalLevelIndex(levelIndex);
  LoadScenesManager::Instance().LoadScene(level->second.sceneName);
}

// The stake is taken only after the match service confirms the join. Coins equal to the stake are
// enough: with a Bet of 100, 100 coins pass and 99 fail.
void JoinFromList(const std::string& matchId, std::function<void(std::shared_ptr<MatchSummary>)> onJoined,
                  std::function<void()> onFailed) {
  auto fail = [onFailed] {
    if (onFailed) onFailed();
  };
  if (!MatchManager::Instance) return fail();
  MatchManager::Instance->GetMatchSummaryData(matchId, false, [onJoined, fail](std::shared_ptr<MatchSummary> summary) {
    if (!summary || !MatchManager::Instance) return fail();
    GamePlayData& data = GamePlayData::Instance();
    data.ResetChallengeData();
    data.InitChallengeData(summary, "");
    // Checked before anything is staked: a level the table does not have, or too few coins.
    if (!IsPlayableLevel(data.GetChallengeData()->challengeLevelIndex) || data.GetCurrentCoinNum() < summary->Bet)
      return fail();
    MatchManager::Instance->JoinChallengeMatch(summary, [summary, onJoined, fail](bool ok, std::shared_ptr<PlayerData> player) {
      if (!ok) return fail();
      GamePlayData& data = GamePlayData::Instance();
      data.JoinCurrChallenge(std::move(player));
      data.AddCoinNum(-summary->Bet);
      data.backChallengeMatch = summary;
      if (onJoined) onJoined(summary);
    });
  });
}

void ClaimFromRow(const std::string& matchId, std::function<void(bool)> onAnswer) {
  auto answer = [onAnswer](bool removed) {
    if (onAnswer) onAnswer(removed);
  };
  if (!MatchManager::Instance) return answer(false);
  MatchManager::Instance->ClaimMatchReward(matchId, [answer](bool paid, int coins, MatchManager::ClaimRefusal why) {
    // Claimed now, or before (the ledger or the cloud marker says so): the match is gone either way.
    if (!paid && why != MatchManager::ClaimRefusal::Claimed) return answer(false);
    // The window is looked up after the push that opens it. If it is not found, or the share is 0,
    // the answer is still true.
    if (paid && coins > 0 && UIMainController::instance) {
      UIMainController::instance->HttpPush(UIType::RecieveRewardPlane);
      if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane))
        if (auto* popup = w->GetComponent<RecieveReward>()) popup->Init(coins, ShopBeSoldType::Coin, nullptr, true);
    }
    answer(true);
  });
}

}  // namespace match
