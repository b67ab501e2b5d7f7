#include "match/ChallengeRows.h"

#include <algorithm>
#include <cstdio>

#include "app/events/EventDispatcher.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "app/startup/LoadScenesManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "match/ChallengeData.h"
#include "match/ChallengeMatchPlayerItem.h"
#include "match/MatchCountUpdate.h"
#include "match/MatchManager.h"
#include "match/MatchTopPlayersUpdate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Text.h"

namespace match {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void Show(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

void Show(engine::Component* c, bool on) { Show(c ? c->gameObject() : nullptr, on); }

engine::GameObject* Child(engine::GameObject* root, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}

std::string CountdownText(engine::TimeSpan remaining) {
  if (remaining.Ticks() < 0) remaining = engine::TimeSpan();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
  return text;
}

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

bool IsPlayableLevel(int level) {
  const auto& levels = GamePlayData::Instance().level2LevelInfo;
  return level >= 1 && level <= int(levels.size()) && levels.count(level);
}

void StartChallengeLevel(int levelIndex) {
  GamePlayData& data = GamePlayData::Instance();
  auto level = data.level2LevelInfo.find(levelIndex);
  if (level == data.level2LevelInfo.end()) return;
  if (AudioManager::instance) AudioManager::instance->StopPlayGamingMusic();
  data.SetGameMode(GameMode::ChallengeMode);
  data.SetTargetLocalLevelIndex(levelIndex);
  LoadScenesManager::Instance().LoadScene(level->second.sceneName);
}

ChallengeMatchPlayerItem* PlayerRow(std::vector<engine::Ref<ChallengeMatchPlayerItem>>& rows, std::size_t index,
                                    engine::Transform* parent) {
  if (index < rows.size() && rows[index]) return rows[index].get();
  auto* made = engine::Instantiate(engine::Resources::Load<engine::GameObject>("ChallengeMatch/MatchPlayerItem"), parent);
  if (!made) return nullptr;
  made->transform()->SetLocalScale({1, 1, 1});
  auto* row = made->GetComponent<ChallengeMatchPlayerItem>();
  if (index < rows.size()) rows[index] = row;
  else rows.push_back(row);
  return row;
}

MatchWatch::~MatchWatch() { Stop(); }

void MatchWatch::ShowCountsIn(engine::ui::Text* playerText, engine::ui::Text* potText) {
  auto writeTo = [](engine::Ref<engine::ui::Text> text) {
    return [text](int n) {
      if (text) text->SetText(std::to_string(n));
    };
  };
  players = writeTo(playerText);
  pot = writeTo(potText);
}

void MatchWatch::Watch(const std::string& matchId) {
  id_ = matchId;
  if (listening_) return;
  listening_ = true;
  Bus().AddEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", Listener<MatchTotalPlayerUpdate>(this, [this](const MatchTotalPlayerUpdate& u) {
    if (u.MatchId == id_ && players) players(u.TotalPlayer);
  }));
  Bus().AddEventListener("ON_MATCH_TOTAL_BET_UPDATED", Listener<MatchTotalBetUpdate>(this, [this](const MatchTotalBetUpdate& u) {
    if (u.MatchId == id_ && pot) pot(u.TotalBet);
  }));
  Bus().AddEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", Listener<MatchTopPlayersUpdate>(this, [this](const MatchTopPlayersUpdate& u) {
    if (u.MatchId == id_ && u.TopPlayersData && podium) podium(*u.TopPlayersData);
  }));
}

void MatchWatch::Stop() {
  id_.clear();
  if (!listening_) return;
  listening_ = false;
  // Listeners made with the same key are the same listener: these remove the ones Watch added.
  Bus().RemoveEventListener("ON_MATCH_TOTAL_PLAYER_UPDATED", Listener<MatchTotalPlayerUpdate>(this, nullptr));
  Bus().RemoveEventListener("ON_MATCH_TOTAL_BET_UPDATED", Listener<MatchTotalBetUpdate>(this, nullptr));
  Bus().RemoveEventListener("ON_MATCH_TOP_PLAYERS_UPDATED", Listener<MatchTopPlayersUpdate>(this, nullptr));
}

void JoinFromList(engine::Object* cell, bool& busy, const std::string& matchId,
                  std::function<void(std::shared_ptr<MatchSummary>)> onJoined) {
  if (busy) return;
  busy = true;
  engine::Ref<engine::Object> self(cell);
  auto fail = [self, &busy] {
    if (self) busy = false;
  };
  if (!onJoined)
    onJoined = [](std::shared_ptr<MatchSummary>) {
      StartChallengeLevel(GamePlayData::Instance().GetChallengeData()->challengeLevelIndex);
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
      onJoined(summary);
    });
  });
}

void ClaimFromRow(engine::Object* cell, const std::string& matchId, std::function<void()> onRemoved) {
  if (!MatchManager::Instance) return;
  engine::Ref<engine::Object> self(cell);
  MatchManager::Instance->ClaimMatchReward(matchId, [self, onRemoved](bool paid, int coins, MatchManager::ClaimRefusal why) {
    // Claimed now, or before (the ledger or the cloud marker says so): the match is gone either way.
    if (!paid && why != MatchManager::ClaimRefusal::Claimed) return;
    if (paid && coins > 0 && UIMainController::instance) {
      UIMainController::instance->HttpPush(UIType::RecieveRewardPlane);
      if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane))
        if (auto* popup = w->GetComponent<RecieveReward>()) popup->Init(coins, ShopBeSoldType::Coin, nullptr, true);
    }
    if (self && onRemoved) onRemoved();
  });
}

void HideRow(engine::Behaviour* cell) {
  if (!cell) return;
  cell->CancelInvoke("CountDown");
  Show(cell->gameObject(), false);
}

}  // namespace match
