#pragma once
// Handed to the listener once the store is initialised: the catalogue and the purchase calls.
#include <string>
#include <vector>

#include "platform/store/Product.h"

namespace store {

class TestStore;

class StoreController {
 public:
  explicit StoreController(TestStore& store) : store_(store) {}
  /// The products of the last successful initialisation, in catalogue order.
  const std::vector<Product>& all() const;
  /// The product with this id, or nullptr.
  const Product* WithID(const std::string& id) const;
  void InitiatePurchase(const Product& product);
  void InitiatePurchase(const std::string& productId);
  /// Closes a purchase the listener answered with Pending.
  void ConfirmPendingPurchase(const Product& product);

 private:
  TestStore& store_;
};

}  // namespace store
