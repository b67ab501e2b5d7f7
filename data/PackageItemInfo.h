#pragma once
#include <string>
#include <vector>

#include "data/AddAttribute.h"
#include "data/AssetType.h"
#include "data/PackageItemType.h"

/// One weapon, bullet or scope, a row of the three item tables.
struct PackageItemInfo {
  int itemId = 0;
  int unLockLevel = 0;
  std::string itemName;
  int price = 0;
  AssetType costAssetType = AssetType(0);
  PackageItemType packageType = PackageItemType(0);
  std::string spriteName;
  std::string itemModelName;
  /// Pick weight of random draws.
  int computerWeight = 0;
  std::vector<AddAttribute> _addAttributeList;
  /// The amount of each bonus kind, same order.
  std::vector<int> _addAttributeNumList;
  /// Weapons: the scope equipped together with the weapon when it is granted.
  int ScopeId = 0;
  bool isOwned = false;
  /// Currently equipped (the inventory refreshes it from the model).
  bool isEquip = false;
};
