#pragma once
// Checks that a receipt was signed by the store with the configured key and names the product.
#include <string>

namespace store {

struct ReceiptCheck {
  bool valid = false;
  std::string productId;
  std::string transactionId;
  /// Why it is not valid.
  std::string error;
};

class ReceiptValidator {
 public:
  explicit ReceiptValidator(std::string key) : key_(std::move(key)) {}
  /// Valid when the receipt is well formed, its signature matches and, if `productId` is given,
  /// it is a receipt for that product.
  ReceiptCheck Validate(const std::string& receipt, const std::string& productId = "") const;

  /// Signature of a receipt payload with `key` (lower-case hex HMAC-SHA256).
  static std::string Sign(const std::string& key, const std::string& payload);

 private:
  std::string key_;
};

}  // namespace store
