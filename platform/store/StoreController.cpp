/*
 * Forwards lookups and purchase calls to the store, keeping no state but the reference to it.
 */
#include "platform/store/StoreController.h"

#include "platform/store/TestStore.h"

namespace store {

const std::vector<Product>& StoreController::all() const { return store_.products(); }

// The pointer leads into the store's own list, which the next successful initialisation rebuilds,
// so it must not be kept across one.
const Product* StoreController::WithID(const std::string& id) const {
  for (const auto& p : store_.products())
    if (p.definition.id == id) return &p;
  return nullptr;
}

void StoreController::InitiatePurchase(const Product& product) { store_.Purchase(product.definition.id); }
void StoreController::InitiatePurchase(const std::string& productId) { store_.Purchase(productId); }
void StoreController::ConfirmPendingPurchase(const Product& product) { store_.Confirm(product); }

}  // namespace store
