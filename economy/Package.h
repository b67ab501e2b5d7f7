#pragma once
// The inventory window. Only the tab selection the lobby's tab bar uses is here so far.
#include "app/windows/UIBaseWindow.h"
#include "data/PackageItemType.h"
#include "economy/GoodsType.h"

class Package : public UIBaseWindow {
 public:
  /// The item kind whose tab is on.
  PackageItemType currentPackageItemType = PackageItemType::Weapon;
  /// The goods tab the next listing shows (the reward boxes ask for the owned weapons).
  GoodsType targetGoodsType = GoodsType::Null;
  void UpdatePackageItemType(PackageItemType pit);
};
