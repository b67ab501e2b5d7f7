#pragma once
// What the store sells, and the reasons it gives when it does not.
#include <string>

namespace store {

enum class ProductType { Consumable, NonConsumable, Subscription };

/// Why initialisation failed.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

/// Why a purchase failed.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  UserCancelled,
  PaymentDeclined,
  Unknown
};

/// What the listener answers to a processed purchase.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

struct Product {
  ProductDefinition definition;
  bool availableToPurchase = false;
  /// Set on a purchased product: the signed receipt and its transaction.
  std::string receipt;
  std::string transactionID;
};

/// What ProcessPurchase receives.
struct PurchaseEventArgs {
  Product purchasedProduct;
};

/// Store-specific extras handed over at initialisation; the test store has none.
struct StoreExtensions {};

}  // namespace store
