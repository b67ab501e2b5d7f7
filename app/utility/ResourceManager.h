#pragma once
// The one place that knows where the shipped resources lie. Getters build a fixed path and load
// the resource; sprite getters return the sprite their template carries.
#include <memory>
#include <string>
#include <vector>

#include "app/windows/UIType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {
class AudioClip;
class Material;
class Sprite;
class Texture;
}

class ResourceManager {
 public:
  static ResourceManager& GetInstance();
  /// Forgets the one instance (engine reset).
  static void Reset();

  std::string localUIPath = "UIInterface/";

  // Window framework.
  engine::GameObject* GetWindowPrefab(UIType type);
  engine::GameObject* GetUIWindowPanelPrefab();
  engine::Sprite* GetBottomBtnSprite(bool isGray);

  // Lobby, level map and profile.
  std::vector<engine::GameObject*> GetSingleGameScenes();
  engine::GameObject* GetSingleLevelContainer();
  engine::GameObject* GetSingleLevelButton();
  const std::vector<engine::Sprite*>& GetWhiteNumSprites();
  const std::vector<engine::Sprite*>& GetYellowNumSprites();
  engine::Sprite* GetLevelStateSprite(int state);
  engine::Sprite* GetSingleRecordTypeSprite(int state);
  engine::Sprite* GetPlayerCountryImg(const std::string& code);
  const std::vector<engine::Sprite*>& GetHeadSprites();
  engine::Sprite* GetHeadSprite(int index);
  engine::GameObject* GetHeadIconItem();
  /// The shipped picture of built-in avatar number 1 to 30 (GetHeadSprite(number - 1)).
  engine::Sprite* GetBuiltInAvatarSprite(int number);
  engine::Sprite* GetUnheadTexture();
  engine::Texture* NoNetHeadShow();
  engine::GameObject* GetLeaderBoardItemPrefab();
  engine::GameObject* GetEmailItem();
  engine::Sprite* GetEmailItemIcon(const std::string& name);
  engine::Material* GetGrayMaterial();

  // Shop, inventory, rewards. Enum arguments are passed as their value names.
  engine::Sprite* GetRecieveRewardIcon(const std::string& shopBeSoldTypeName);
  /// `assetType` 1 is coins; every other value is diamonds.
  engine::Sprite* GeAssetCostSprite(int assetType);
  engine::Sprite* GetAddAttributeSprite(const std::string& addAttributeName);
  engine::Sprite* GetPackageItemSprite(const std::string& name);
  engine::GameObject* GetPackageItem(const std::string& name);
  engine::GameObject* Get3DModelCamera();
  engine::GameObject* GetGoodsItem();
  engine::GameObject* GetShopItem();
  engine::Sprite* GetShopItemSprite(const std::string& name);
  engine::Sprite* GetSignInItemBg(int state);
  engine::GameObject* GetLuckDrawItem();
  engine::Sprite* GetLuckDrawIcon(const std::string& rewardTypeName);
  engine::Sprite* GetLuckDrawFrame(int number, const std::string& luckDrawTypeName);

  // Matches and challenges.
  engine::Sprite* GetMatchTitleSprite(int number);
  engine::Sprite* GetMatchBGSprite(int number);
  engine::GameObject* GetChallengeMatchItem();
  engine::GameObject* GetChallengeMatchPlayerItem();
  engine::GameObject* GetGlobalChallengeMatchItem();
  engine::Sprite* GetChallengePlayerItemRankPrefab(int rank);
  engine::Sprite* GetFaceShow(const std::string& name);

  // Shooting round and result screen.
  engine::GameObject* GetLocalPlayer();
  engine::GameObject* GetHitTarget(const std::string& name);
  engine::GameObject* GetGameWeaponItem(const std::string& name);
  engine::GameObject* GetGameBulletItem(const std::string& name);
  engine::GameObject* GetGameBulletHitPaticle(const std::string& name);
  std::vector<engine::GameObject*> GetBulletHoleList();
  engine::Sprite* GetAimSprite(const std::string& name);
  engine::Sprite* GetScoreNum(int digit);
  engine::Sprite* GetTurnTupsSprite(bool isSelf);
  engine::Sprite* GetWinMdealSprite(const std::string& name);
  engine::Sprite* GetSingleBg(bool isWin);
  engine::Sprite* GetSettlementRoundNumSprite(int cups);

  // Sound.
  std::vector<engine::AudioClip*> GetAllAudioClip();

  /// How many loads went to the resource store (tests check the caches with it).
  int loadCount() const { return loadCount_; }

 private:
  engine::GameObject* Load(const std::string& path);
  engine::Sprite* LoadSprite(const std::string& path);
  std::vector<engine::GameObject*> LoadSorted(const std::string& folder);
  const std::vector<engine::Sprite*>& FillOnce(std::vector<engine::Sprite*>& list, const std::string& folder);

  engine::Ref<engine::Texture> noNetHeadShow_;
  engine::Ref<engine::Material> grayMaterial_;
  std::vector<engine::Sprite*> _whiteNumSprites, _yellowNumSprites, _headSpriteList;
  engine::Ref<engine::Sprite> _currentStateSprite;
  int _oldstate = -1;
  int loadCount_ = 0;
};
