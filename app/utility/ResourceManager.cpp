/*
 * Maps requests for prefabs, sprites, materials and sounds to resource paths and fetches them
 * through engine::Resources. Single prefabs and sprites pass through Load and LoadSprite, which
 * raise loadCount_ before asking the store. The two digit lists, the head list, the last
 * level-state sprite, the offline head texture and the grey material stay in members, so repeated
 * requests can skip the store. One lazily built instance holds that state until Reset drops it.
 */
#include "app/utility/ResourceManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/engine/audio/AudioClip.h"
#include "data/GamePlayData.h"
#include "app/windows/UIResourceDefines.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/RawImage.h"

namespace {
// A function-local static is built on first use, so the instance's holder does not depend on the
// order in which globals of different source files are initialised.
std::unique_ptr<ResourceManager>& Slot() {
  static std::unique_ptr<ResourceManager> s;
  return s;
}
// Run for its side effect: initialising this constant registers Reset with the engine before any
// caller needs the instance. Nothing reads the value.
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { ResourceManager::Reset(); });
}  // namespace

// Builds the instance on demand, so a call after Reset gives a new object with empty caches. A
// reference kept from before Reset dangles; fetch it again rather than storing it across an engine
// reset.
ResourceManager& ResourceManager::GetInstance() {
  if (!Slot()) Slot() = std::make_unique<ResourceManager>();
  return *Slot();
}

void ResourceManager::Reset() { Slot().reset(); }

engine::GameObject* ResourceManager::Load(const std::string& path) {
  ++loadCount_;
  return engine::Resources::Load<engine::GameObject>(path);
}

// Orders a folder by object name, so callers do not depend on the order LoadAll gives. Names
// compare as text, so "10" sorts before "2"; equal names keep their loaded order. The comparison
// dereferences both entries, so the list must hold no null.
std::vector<engine::GameObject*> ResourceManager::LoadSorted(const std::string& folder) {
  ++loadCount_;
  auto all = engine::Resources::LoadAll<engine::GameObject>(folder);
  std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  return all;
}

engine::Sprite* ResourceManager::LoadSprite(const std::string& path) {
  ++loadCount_;
  return engine::Resources::Load<engine::Sprite>(path);
}

// Fills `list` once and then hands back the same member, which callers share by reference until
// Reset destroys it. Emptiness is the only sign of an unfilled list, so a folder that yields
// nothing is asked for, and counted, again on every call.
const std::vector<engine::Sprite*>& ResourceManager::FillOnce(std::vector<engine::Sprite*>& list,
                                                                const std::string& folder) {
  if (!list.empty()) return list;
  // The folder's sprites as sprite resources (sorted by name), so that an entry is the very
  // sprite a getter of the same path gives.
  ++loadCount_;
  list = engine::Resources::LoadAll<engine::Sprite>(folder);
  return list;
}

engine::GameObject* ResourceManager::GetWindowPrefab(UIType type) {
  return Load(UIResourceDefines::GetUIPrefabPath(type));
}
engine::GameObject* ResourceManager::GetUIWindowPanelPrefab() { return Load("UIInterface/Common/UIWindowPanel"); }
// The std::string wrapper is needed because both operands would otherwise be character pointers,
// which + cannot join.
engine::Sprite* ResourceManager::GetBottomBtnSprite(bool isGray) {
  return LoadSprite(std::string("Lobby/BottomBtn/") + (isGray ? "NoSelected" : "Selected"));
}

std::vector<engine::GameObject*> ResourceManager::GetSingleGameScenes() {
  return LoadSorted("Lobby/SingleGameLeve/GameLeves/");
}
engine::GameObject* ResourceManager::GetSingleLevelContainer() { return Load("Lobby/SingleGameLeve/SingleLevel"); }
engine::GameObject* ResourceManager::GetSingleLevelButton() { return Load("Lobby/SingleGameLeve/SingleLevelItem"); }
const std::vector<engine::Sprite*>& ResourceManager::GetWhiteNumSprites() {
  return FillOnce(_whiteNumSprites, "Lobby/SingleGameLeve/SpriteNums/WhiteNum/");
}
const std::vector<engine::Sprite*>& ResourceManager::GetYellowNumSprites() {
  return FillOnce(_yellowNumSprites, "Lobby/SingleGameLeve/SpriteNums/YellowNum/");
}
// Remembers one sprite, that of the last state asked for: calls with 2, 2, 3, 2 load three times,
// since going back to 2 loads again. The null test covers the first call and retries a load that
// gave nothing.
engine::Sprite* ResourceManager::GetLevelStateSprite(int state) {
  if (state != _oldstate || !_currentStateSprite)
    _currentStateSprite = LoadSprite("Lobby/SingleGameLeve/LevelState/LevelState" + std::to_string(state));
  _oldstate = state;
  return _currentStateSprite.get();
}
engine::Sprite* ResourceManager::GetSingleRecordTypeSprite(int state) {
  return LoadSprite("Lobby/SingleGameLeve/LevelState/LevelRecord" + std::to_string(state));
}
// Only a code listed in countryCodeDic goes into the path; an empty or unlisted one falls back to
// "CountryCodeIcon/UnKnown".
engine::Sprite* ResourceManager::GetPlayerCountryImg(const std::string& code) {
  bool known = !code.empty() && GamePlayData::Instance().countryCodeDic.count(code) > 0;
  return LoadSprite("CountryCodeIcon/" + (known ? code : std::string("UnKnown")));
}
const std::vector<engine::Sprite*>& ResourceManager::GetHeadSprites() {
  return FillOnce(_headSpriteList, "Match/Head/");
}
engine::Sprite* ResourceManager::GetHeadSprite(int index) { return LoadSprite("Match/Head/" + std::to_string(index + 100)); }
// Shifts the 1-based number to the 0-based head index, to which GetHeadSprite adds 100: 1 gives
// "Match/Head/100" and 30 gives "Match/Head/129". Other numbers give null without a load, so
// callers must handle null.
engine::Sprite* ResourceManager::GetBuiltInAvatarSprite(int number) {
  return number >= 1 && number <= 30 ? GetHeadSprite(number - 1) : nullptr;
}
engine::GameObject* ResourceManager::GetHeadIconItem() { return Load("ChangeHeadIcon/HeadIconItem"); }
engine::Sprite* ResourceManager::GetUnheadTexture() { return LoadSprite("Match/UnHeadTexture"); }
// Takes the texture out of the RawImage on the prefab and keeps it. If the prefab, the component
// or its texture is absent, the caller gets null and the next call tries again.
engine::Texture* ResourceManager::NoNetHeadShow() {
  if (!noNetHeadShow_)
    if (engine::GameObject* go = Load("NoNetHeadShow"))
      if (auto* raw = go->GetComponent<engine::ui::RawImage>()) noNetHeadShow_ = raw->texture();
  return noNetHeadShow_.get();
}
engine::GameObject* ResourceManager::GetLeaderBoardItemPrefab() { return Load("LeaderBoard/LeaderBoardItem"); }
engine::GameObject* ResourceManager::GetEmailItem() { return Load("Email/EmailItem"); }
engine::Sprite* ResourceManager::GetEmailItemIcon(const std::string& name) {
  return LoadSprite("Email/EmailItemIconSprites/" + name);
}
// Counts its own load because materials pass through neither Load nor LoadSprite.
engine::Material* ResourceManager::GetGrayMaterial() {
  if (!grayMaterial_) {
    ++loadCount_;
    grayMaterial_ = engine::Resources::Load<engine::Material>("UIGray");
  }
  return grayMaterial_.get();
}

engine::Sprite* ResourceManager::GetRecieveRewardIcon(const std::string& type) { return LoadSprite("RecieveReward/" + type); }
engine::Sprite* ResourceManager::GeAssetCostSprite(int assetType) {
  return LoadSprite(std::string("Package/AssetType/") + (assetType == 1 ? "Coin" : "Diamond"));
}
engine::Sprite* ResourceManager::GetAddAttributeSprite(const std::string& name) {
  return LoadSprite("Package/AddAttribute/" + name);
}
engine::Sprite* ResourceManager::GetPackageItemSprite(const std::string& name) {
  return LoadSprite("Package/PackageItem/ItemIcon/" + name);
}
engine::GameObject* ResourceManager::GetPackageItem(const std::string& name) {
  return Load("Package/PackageItem/Item/" + name);
}
engine::GameObject* ResourceManager::Get3DModelCamera() { return Load("Package/PackageUICamera"); }
engine::GameObject* ResourceManager::GetGoodsItem() { return Load("Package/GoodsItem"); }
engine::GameObject* ResourceManager::GetShopItem() { return Load("Shop/ShopItem"); }
engine::Sprite* ResourceManager::GetShopItemSprite(const std::string& name) {
  return LoadSprite("Shop/ShopSoldItemSprite/" + name);
}
engine::Sprite* ResourceManager::GetSignInItemBg(int state) { return LoadSprite("SignIn/SignIn" + std::to_string(state)); }
engine::GameObject* ResourceManager::GetLuckDrawItem() { return Load("LuckDraw/LuckDrawItem"); }
engine::Sprite* ResourceManager::GetLuckDrawIcon(const std::string& type) { return LoadSprite("LuckDraw/" + type); }
// The type comes before the number in the path, the reverse of the parameters: number 2 with type
// "A" gives "LuckDraw/Frame_A2".
engine::Sprite* ResourceManager::GetLuckDrawFrame(int number, const std::string& type) {
  return LoadSprite("LuckDraw/Frame_" + type + std::to_string(number));
}

// The 0 is fixed text, not padding: 3 gives "title_sence03", while 10 would give "title_sence010".
// GetMatchBGSprite builds its name the same way.
engine::Sprite* ResourceManager::GetMatchTitleSprite(int n) { return LoadSprite("Match/Title/title_sence0" + std::to_string(n)); }
engine::Sprite* ResourceManager::GetMatchBGSprite(int n) { return LoadSprite("Match/MatchBg/beijing_0" + std::to_string(n)); }
engine::GameObject* ResourceManager::GetChallengeMatchItem() { return Load("ChallengeMatch/MatchItem"); }
engine::GameObject* ResourceManager::GetChallengeMatchPlayerItem() { return Load("ChallengeMatch/MatchPlayerItem"); }
engine::GameObject* ResourceManager::GetGlobalChallengeMatchItem() { return Load("ChallengeMatch/GlobalMatchItem"); }
engine::Sprite* ResourceManager::GetChallengePlayerItemRankPrefab(int rank) {
  return LoadSprite("ChallengeMatch/PlayerRank/ChallengeItemRank" + std::to_string(rank));
}
engine::Sprite* ResourceManager::GetFaceShow(const std::string& name) { return LoadSprite("Gaming/Face/" + name); }

engine::GameObject* ResourceManager::GetLocalPlayer() { return Load("Gaming/LocalPlayer"); }
engine::GameObject* ResourceManager::GetHitTarget(const std::string& name) { return Load("Gaming/Target/" + name); }
engine::GameObject* ResourceManager::GetGameWeaponItem(const std::string& name) { return Load("Gaming/W_Weapon/" + name); }
engine::GameObject* ResourceManager::GetGameBulletItem(const std::string& name) { return Load("Gaming/W_Bullet/" + name); }
engine::GameObject* ResourceManager::GetGameBulletHitPaticle(const std::string& name) {
  return Load("Gaming/W_BulletHitParticle/" + name);
}
std::vector<engine::GameObject*> ResourceManager::GetBulletHoleList() {
  return engine::Resources::LoadAll<engine::GameObject>(fmt::format("Gaming/{0}/", "BulletHole_Iron"));
}
engine::Sprite* ResourceManager::GetAimSprite(const std::string& name) { return LoadSprite("Gaming/WeaponAim/Aim" + name); }
engine::Sprite* ResourceManager::GetScoreNum(int digit) { return LoadSprite("Gaming/ScoreNum/Num_" + std::to_string(digit)); }
engine::Sprite* ResourceManager::GetTurnTupsSprite(bool isSelf) {
  return LoadSprite(std::string("Gaming/TurnTips/") + (isSelf ? "Self" : "Other"));
}
engine::Sprite* ResourceManager::GetWinMdealSprite(const std::string& name) { return LoadSprite("Gaming/WinDedal/" + name); }
engine::Sprite* ResourceManager::GetSingleBg(bool isWin) {
  return LoadSprite(std::string("Settlement/SingleBg/") + (isWin ? "Win" : "Lose"));
}
// Clamping keeps the path within pictures 0 to 3: 5 cups give "Settlement/CupNum/3" and -1 gives
// "Settlement/CupNum/0".
engine::Sprite* ResourceManager::GetSettlementRoundNumSprite(int cups) {
  return LoadSprite("Settlement/CupNum/" + std::to_string(std::clamp(cups, 0, 3)));
}

std::vector<engine::AudioClip*> ResourceManager::GetAllAudioClip() {
  return engine::Resources::LoadAll<engine::AudioClip>("Music/");
}
