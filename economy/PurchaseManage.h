#pragma once
// Store products and purchases.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/store/ConfigurationBuilder.h"
#include "platform/store/StoreListener.h"

class PurchaseManage : public engine::Component, public store::StoreListener {
 public:
  static PurchaseManage* instance;
  static constexpr const char* NoAdsProductId = "no_ads";
  static constexpr const char* LittleSpentLuckDrawProductID = "luck_draw";
  static constexpr const char* SpecialGiftBoxProductId = "special_gift_box";

  /// Registers the products (first call only), starts the store's initialisation and calls back
  /// at once, whatever the initialisation's outcome.
  void AddProduct(std::function<void()> callBback);
  bool initialized() const { return controller_ != nullptr; }
  /// Starts a store purchase; the outcome arrives as "On_GooglePlay_Purchase_Successed" or
  /// "On_GooglePlay_Purchase_Failed" with the id. A missing id, an open purchase, a store not yet
  /// initialised or an unknown product is refused with a log line only.
  void BuyProduct(const std::string& productID);
  bool purchaseInProgress() const { return _purchaseInProgress; }

  void Awake() override;
  void OnDestroy() override;

  void OnInitialized(store::StoreController& controller, store::StoreExtensions& extensions) override;
  void OnInitializeFailed(store::InitializationFailureReason reason) override;
  store::PurchaseProcessingResult ProcessPurchase(const store::PurchaseEventArgs& purchase) override;
  void OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) override;

 private:
  store::ConfigurationBuilder builder_;
  bool registered_ = false;
  store::StoreController* controller_ = nullptr;
  bool _purchaseInProgress = false;
};
