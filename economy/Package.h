#pragma once
// The inventory window. Only the tab selection the lobby's tab bar uses is here so far.
#include "app/windows/UIBaseWindow.h"
#include "data/PackageItemType.h"

class Package : public UIBaseWindow {
 public:
  /// The item kind whose tab is on.
  PackageItemType currentPackageItemType = PackageItemType::Weapon;
  void UpdatePackageItemType(PackageItemType pit);
};
