#pragma once
// The inventory window. Only the tab selection the lobby's tab bar uses and the quit button it
// shows when opened from a level scene are here so far.
#include "app/windows/UIBaseWindow.h"
#include "data/PackageItemType.h"
#include "economy/GoodsType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class Package : public UIBaseWindow {
 public:
  /// The item kind whose tab is on.
  PackageItemType currentPackageItemType = PackageItemType::Weapon;
  /// The goods tab the next listing shows (the reward boxes ask for the owned weapons).
  GoodsType targetGoodsType = GoodsType::Null;
  void UpdatePackageItemType(PackageItemType pit);
  /// Shows the window's own quit button (opened from a level scene, where no tab bar is).
  void WithQuitBtnPackage();

  void Awake() override;

 private:
  engine::Ref<engine::GameObject> _quitPackageBtn;
  void OnClickQuitBtn();
};
