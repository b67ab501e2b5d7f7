#pragma once
// The payment step of coin and diamond prices. The caller has checked the balance; the grant
// takes the price.
#include <functional>
#include <memory>

#include "data/AssetType.h"

class ShopManager {
 public:
  static ShopManager& Instance();

  /// Calls back true at once for coins, diamonds and money, false for any other kind of price.
  void Buy(AssetType costType, float price, std::function<void(bool)> callBack);
  /// Calls back true.
  void Buy(std::function<void(bool)> callBack);

 private:
  static std::unique_ptr<ShopManager> instance_;
};
