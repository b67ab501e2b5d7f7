#pragma once
// The glue between the game and the in-app purchase service: registers the products, starts a
// purchase, validates what the store delivers and tells the selling windows through the events
// "On_GooglePlay_Purchase_Successed" / "On_GooglePlay_Purchase_Failed" (argument: the product id).
//
// A purchase is granted exactly once, whenever the game is killed: the store keeps the
// transaction open (Pending) until the window that sells the product has granted it. That window
// calls ConsumePurchase in the frame it grants, which records the transaction as granted in the
// stored settings (the same end-of-frame write as the goods); only on a later frame, once the
// settings are on the disk, is the store told to close the transaction. A transaction the store
// delivers again after a kill is closed without a grant when it is recorded, and raised again when
// a selling window opens when it is not.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/store/ConfigurationBuilder.h"
#include "platform/store/Product.h"
#include "platform/store/StoreListener.h"

class PurchaseManage : public engine::Behaviour, public store::StoreListener {
 public:
  static PurchaseManage* instance;
  static constexpr const char* NoAdsProductId = "no_ads";
  static constexpr const char* LittleSpentLuckDrawProductID = "luck_draw";
  static constexpr const char* SpecialGiftBoxProductId = "special_gift_box";
  /// How many granted transaction ids the stored list keeps (only recent ones can come back).
  static constexpr std::size_t kGrantedKept = 64;

  /// The one type every product is registered with (set on the component in the scene); every
  /// product can be bought again once it is granted.
  store::ProductType _productType = store::ProductType::Consumable;

  /// Registers the products (first call only), starts the store's initialisation and calls back
  /// at once, whatever the initialisation's outcome.
  void AddProduct(std::function<void()> callBback);
  bool initialized() const { return controller_ != nullptr; }
  /// Starts a store purchase; the outcome arrives as "On_GooglePlay_Purchase_Successed" or
  /// "On_GooglePlay_Purchase_Failed" with the id. A missing id, an open purchase, a store not yet
  /// initialised or an unknown product is refused with a log line only.
  void BuyProduct(const std::string& productID);
  bool purchaseInProgress() const { return _purchaseInProgress; }
  /// The number of products registered with the store.
  std::size_t productCount() const { return _purchaseBuild.productCount(); }

  /// Called by the window that grants `productId`, in the frame it grants: takes the oldest
  /// validated purchase of that product not granted yet and records it as granted. False (grant
  /// nothing) when there is none.
  bool ConsumePurchase(const std::string& productId);
  /// A window selling `productId` opened: on the next frame the success event is raised again for
  /// each validated purchase of it that is not granted yet (delivered while no seller listened).
  void RaiseUngranted(const std::string& productId);
  /// Product ids of the validated purchases waiting for their grant, oldest first.
  std::vector<std::string> ungrantedProducts() const;
  /// Whether a transaction is recorded as granted.
  static bool IsGranted(const std::string& transactionId);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnInitialized(store::StoreController& controller, store::StoreExtensions& extensions) override;
  void OnInitializeFailed(store::InitializationFailureReason reason) override;
  store::PurchaseProcessingResult ProcessPurchase(const store::PurchaseEventArgs& purchase) override;
  void OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) override;

 private:
  /// A delivered purchase the store keeps open until it is granted (or found invalid).
  struct Held {
    store::Product product;
    bool validated = false;
    bool granted = false;
    /// The frame its grant was recorded; the store hears of it on a later one.
    int64_t grantFrame = 0;
  };
  engine::Routine GrantSequence(std::string transactionId);
  Held* Find(const std::string& transactionId);
  void ShowOverlay();
  void HideOverlay();
  static std::vector<std::string> GrantedIds();

  store::ConfigurationBuilder _purchaseBuild;
  bool _isAddProduct = false;
  store::StoreController* controller_ = nullptr;
  bool _purchaseInProgress = false;
  std::vector<Held> held_;
  std::vector<std::string> raiseRequests_;
  int overlays_ = 0;
  bool overlayInLobby_ = false;
  bool flushFailedLogged_ = false;
};
