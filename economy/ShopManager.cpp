/*
 * Answers payment requests at once: the callback runs before Buy returns, and no balance is read
 * or changed here.
 */
#include "economy/ShopManager.h"

std::unique_ptr<ShopManager> ShopManager::instance_;

ShopManager& ShopManager::Instance() {
  // Created on the first call, then reused.
  if (!instance_) instance_ = std::make_unique<ShopManager>();
  return *instance_;
}

void ShopManager::Buy(AssetType costType, float, std::function<void(bool)> callBack) {
  const bool known = costType == AssetType::Coin || costType == AssetType::Diamond || costType == AssetType::Money;
  if (callBack) callBack(known);
}

void ShopManager::Buy(std::function<void(bool)> callBack) {
  if (callBack) callBack(true);
}
