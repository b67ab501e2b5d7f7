#pragma once
#include <string>

#include "data/AssetType.h"
#include "data/ShopBeSoldType.h"

/// One shop offer, a row of the shop table.
struct ShopItemInfo {
  int itemId = 0;
  AssetType costAsset = AssetType(0);
  float price = 0;
  int soldNum = 0;
  /// Bonus percent added to repeat purchases.
  float awardNum = 0;
  ShopBeSoldType soldType = ShopBeSoldType(0);
  std::string shopItemSpriteName;
  std::string productId;
  std::string itemName;
  bool isAlreadyBuyThis = false;
};
