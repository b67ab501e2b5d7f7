/*
 * Sets up a duel in the shared GamePlayData and then loads its scene. The order matters: the level
 * is stored first because a made-up player copies its bet from there, the player's own side and
 * the game mode come next, and then the stake is taken and the opponent recorded. A computer
 * opponent plays a given player record or one drawn at random. Coins that do not cover the stake
 * stop the sequence before the scene load.
 */
#include "match/DuelStart.h"

#include "app/startup/LoadScenesManager.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "match/MatchPlayerInfo.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace duel {

std::shared_ptr<MatchPlayerInfo> MakeSelfInfo() {
  GamePlayData& data = GamePlayData::Instance();
  Profile profile = data.GetSelfPlayerInfo();
  auto info = std::make_shared<MatchPlayerInfo>();
  info->playerName = profile.DisplayName;
  // An empty country code in the profile leaves the value the new record was built with.
  if (!profile.CountryCode.empty()) info->countryCode = profile.CountryCode;
  // A built-in avatar shows from the shipped pictures; any other waits for its download.
  ResourceManager& res = ResourceManager::GetInstance();
  engine::Sprite* head = res.GetBuiltInAvatarSprite(GamePlayData::BuiltInAvatarNumber(profile.AvatarUrl));
  info->headSprite = head ? head : res.GetUnheadTexture();
  info->weaponId = data.CurrentEquipWeaponId();
  info->scopeId = data.CurrentEquipScopeID();
  info->bulletId = data.CurrentEquipBulletId();
  info->isAI = false;
  return info;
}

std::shared_ptr<RoundBasePlayerData> MakeUpPlayer() {
  GamePlayData& data = GamePlayData::Instance();
  auto player = std::make_shared<RoundBasePlayerData>();
  // Both bounds have nine digits, so the number needs no padding to keep the name's length.
  player->DisplayName = "Player" + std::to_string(engine::Random::Range(100000000, 999999999));
  int avatars = data.GetAvatarCount();
  // Avatar numbers start at 1, so eight avatars give the bounds 1 and 9. With no avatars nothing
  // is drawn and the URL stays empty.
  player->AvatarUrl = avatars > 0 ? data.GetAvatarUrl(engine::Random::Range(1, avatars + 1)) : std::string();
  for (int i = 0; i < 4; ++i) player->Score.push_back(MatchManager::GetRandomScore());
  player->Bet = data.currentClassicLevelInfo.costNum;
  return player;
}

std::shared_ptr<NetworkMatchPlayerInfo> MakeComputerOpponent(std::shared_ptr<RoundBasePlayerData> player,
                                                             std::string playerDataKey, bool commitAfterPlay) {
  GamePlayData& data = GamePlayData::Instance();
  auto info = std::make_shared<NetworkMatchPlayerInfo>();
  info->playerData = player ? std::move(player) : MakeUpPlayer();
  info->playerDataKey = std::move(playerDataKey);
  info->commitAfterPlay = commitAfterPlay;
  info->countryCode = data.GetComputerInfo().country;
  info->headSprite = ResourceManager::GetInstance().GetUnheadTexture();
  // Item id 1 stands in when the package table has no entry for the kind or an empty one, so
  // GetPackageItemId is not called with an empty list.
  auto pick = [&](PackageItemType kind) {
    auto it = data.packType2PackaItemInfo.find(kind);
    return it == data.packType2PackaItemInfo.end() || it->second.empty() ? 1 : data.GetPackageItemId(it->second);
  };
  info->weaponId = pick(PackageItemType::Weapon);
  info->bulletId = pick(PackageItemType::Bullet);
  info->scopeId = pick(PackageItemType::SniperScope);
  info->isAI = true;
  return info;
}

bool TakeStake() {
  GamePlayData& data = GamePlayData::Instance();
  int stake = data.netCurrentLevelCostNum();
  // A negative stake is refused too, since adding -stake would then pay coins out. A stake of 100
  // passes with exactly 100 coins and leaves 0; with 99 it is refused.
  if (stake < 0 || data.GetCurrentCoinNum() < stake) {
    engine::Log::Warning("Not enough coins for a stake of " + std::to_string(stake));
    return false;
  }
  data.AddCoinNum(-stake);
  return true;
}

std::shared_ptr<MatchPlayerInfo> TakeSelfSeat() {
  GamePlayData& data = GamePlayData::Instance();
  std::shared_ptr<MatchPlayerInfo> self = MakeSelfInfo();
  data.SetSelfMatchPlayerInfo(self);
  data.SetGameMode(GameMode::NetWorkFight);
  return self;
}

bool SeatOpponent(std::shared_ptr<NetworkMatchPlayerInfo> opponent) {
  GamePlayData& data = GamePlayData::Instance();
  ResourceManager& res = ResourceManager::GetInstance();
  opponent->headSprite = res.GetUnheadTexture();
  // The stake comes before the record is stored, so a refused opponent does not become the current
  // one. The clear also undoes the seat that TakeSelfSeat filled earlier.
  if (!TakeStake()) {
    data.ClearMatchPlayerInfo();
    return false;
  }
  data.matchNetworkPlayerInfo = opponent;
  // A built-in avatar is a shipped picture: the record shows it from the start, as the window does.
  const std::string url = opponent->playerData ? opponent->playerData->AvatarUrl : std::string();
  if (engine::Sprite* head = res.GetBuiltInAvatarSprite(GamePlayData::BuiltInAvatarNumber(url)))
    data.UpdateNetworkMatchPlayerHeadSprite(head);
  return true;
}

bool StartComputerDuel(const ClassicLevelInfo& level, std::shared_ptr<RoundBasePlayerData> player,
                       std::string playerDataKey, bool commitAfterPlay) {
  GamePlayData& data = GamePlayData::Instance();
  // Checked before anything is stored, so a refusal here leaves the current level, the seats and
  // the game mode as they were. TakeStake checks again when it takes the coins.
  if (data.GetCurrentCoinNum() < level.costNum) {
    engine::Log::Warning("Not enough coins for the duel on " + level.sceneName);
    return false;
  }
  data.currentClassicLevelInfo = level;
  TakeSelfSeat();
  if (!SeatOpponent(MakeComputerOpponent(std::move(player), std::move(playerDataKey), commitAfterPlay))) return false;
  LoadScenesManager::Instance().LoadScene(level.sceneName);
  return true;
}

}  // namespace duel
