#pragma once
// The maker's other apps, for the promotion pop-up, the lobby icon and the more-games window. Two
// small JSON documents ship as text resources; the first run copies them into
// <data>/Cache/JsonData/ and later runs read the copies. The copies can be edited by the player,
// so picture names with a path in them and package ids that are not plain are refused, and a
// document that does not parse leaves its kind empty.
#include <optional>
#include <string>
#include <vector>

#include "economy/PromotionGameInfo.h"
#include "platform/engine/Behaviour.h"

namespace engine {
class Texture2D;
}

class PromotionGameManager : public engine::Behaviour {
 public:
  static PromotionGameManager* instance;

  std::vector<engine::Texture2D*> _commonLocalTexture2d, _highlyLocalTexture2d;
  std::vector<HighlyPromotionGameInfo> needUpdateHighlyPromotionInfo;
  std::vector<CommonPromotionGameInfo> needUpdateCommonPromotionInfo;
  std::optional<HighlyPromotionGameInfo> _currentUpdateHighlyPromotionInfo;
  std::optional<CommonPromotionGameInfo> _currentUpdateCommonPromotionInfo;
  std::string _highlyJsonTxtName = "HighlyPromotionLocalJson.txt";
  std::string _commonJsonTxtName = "CommmonPromotionLocalJson.txt";
  std::string targetFilePath;
  int showInterval = 1;
  int adsIconIndex = 0;

  const std::vector<HighlyPromotionGameInfo>& HighlyPromotionGameInfoList() const { return _highlyPromotionGameList; }
  const std::vector<CommonPromotionGameInfo>& CommonPromotionGameInfoList() const { return _commonPromotionGameList; }

  /// The icon records of other apps (not this game), in icon-list order.
  std::vector<CommonPromotionGameInfo> GetMoreGameIconListWithOutSelf() const;
  /// The next other app, round robin; raises "ON_Promotion_Ads_On" with whether there is one.
  std::optional<CommonPromotionGameInfo> GetIconAdsMessageItem();
  /// Reads the icon document again.
  void LocalLoadJsonData();
  /// Reads one kind's document (the cached copy, written from the shipped text when missing).
  void LoadAndCheckLocalJsonTxt(bool isHighly);
  /// Fills one kind's list from a document's text; a document that does not parse is logged and
  /// leaves the kind empty.
  void DealPromotionMessages(const std::string& text, bool isHighly);

  /// A picture name may be only a file name: no "/", "\" or "..".
  static bool IsPlainPictureName(const std::string& name);
  /// A package id is letters, digits, "." and "_".
  static bool IsPlainPackageId(const std::string& id);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Texture* FindPicture(const std::string& textureName, bool isHighly);

  std::vector<HighlyPromotionGameInfo> _highlyPromotionGameList;
  std::vector<CommonPromotionGameInfo> _commonPromotionGameList;
  std::vector<std::unique_ptr<engine::Texture2D>> _cachedPictures;
};
