#pragma once
// What the game implements to hear the store. Every call comes on the main thread.
#include "platform/store/Product.h"

namespace store {

class StoreController;

/// When the listener is also an engine object, the store stops calling it once it is destroyed;
/// any other listener must outlive the store's pending answers.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  /// A bought product with its receipt. Complete closes the transaction (the product can be bought
  /// again); Pending keeps it until StoreController::ConfirmPendingPurchase, across runs too.
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

}  // namespace store
