#include "economy/PurchaseManage.h"

#include "app/events/EventDispatcher.h"
#include "data/GamePlayData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/store/StoreController.h"
#include "platform/store/TestStore.h"

PurchaseManage* PurchaseManage::instance = nullptr;

void PurchaseManage::Awake() { instance = this; }

void PurchaseManage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PurchaseManage::AddProduct(std::function<void()> callBback) {
  if (!registered_) {
    registered_ = true;
    auto& shop = GamePlayData::Instance().shopBeSoldType2ShopItemInfoDic;
    for (ShopBeSoldType kind : {ShopBeSoldType::Coin, ShopBeSoldType::Diamond}) {
      auto it = shop.find(kind);
      if (it == shop.end()) continue;
      for (const auto& item : it->second)
        if (item && !item->productId.empty()) builder_.AddProduct(item->productId, store::ProductType::Consumable);
    }
    builder_.AddProduct(LittleSpentLuckDrawProductID, store::ProductType::Consumable);
    builder_.AddProduct(SpecialGiftBoxProductId, store::ProductType::Consumable);
    builder_.AddProduct(NoAdsProductId, store::ProductType::NonConsumable);
  }
  engine::Log::Info(" Initialize " + std::to_string(builder_.productCount()));
  store::TestStore::Instance().Initialize(*this, builder_);
  if (callBback) callBback();
}

void PurchaseManage::OnInitialized(store::StoreController& controller, store::StoreExtensions&) {
  controller_ = &controller;
}

void PurchaseManage::OnInitializeFailed(store::InitializationFailureReason) {
  engine::Log::Warning("Purchasing is not initialized");
}

void PurchaseManage::BuyProduct(const std::string& productID) {
  if (productID.empty()) {
    engine::Log::Info("productID Is Null");
    return;
  }
  if (_purchaseInProgress) {
    engine::Log::Info("Please wait, purchase in progress");
    return;
  }
  if (!controller_) {
    engine::Log::Error("Purchasing is not initialized");
    return;
  }
  if (!controller_->WithID(productID)) {
    engine::Log::Error("No product has id " + productID);
    return;
  }
  engine::Log::Error("_purchaseInProgress " + productID);
  _purchaseInProgress = true;
  controller_->InitiatePurchase(productID);
}

store::PurchaseProcessingResult PurchaseManage::ProcessPurchase(const store::PurchaseEventArgs& purchase) {
  _purchaseInProgress = false;
  // Every purchase switches the ads off first.
  GamePlayData::Instance().NoAdsInGame();
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_GooglePlay_Purchase_Successed", purchase.purchasedProduct.definition.id);
  return store::PurchaseProcessingResult::Complete;
}

void PurchaseManage::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason) {
  _purchaseInProgress = false;
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_GooglePlay_Purchase_Failed", product.definition.id);
}

ENGINE_REGISTER_COMPONENT(PurchaseManage, [](auto& t) { t.template Base<engine::Component>(); });
