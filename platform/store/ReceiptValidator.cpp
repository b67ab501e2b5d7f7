/*
 * Signs receipt payloads and checks receipts against the same key. Validate verifies the signature
 * over the payload text exactly as received and only then parses that text, so the ids it reports
 * come from signed data. A failed check returns early with error set and valid still false.
 */
#include "platform/store/ReceiptValidator.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/net/Json.h"

namespace store {

std::string ReceiptValidator::Sign(const std::string& key, const std::string& payload) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(payload.data()),
       payload.size(), digest, &length);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xA7 becomes "a7", and the 32-byte digest becomes 64 characters.
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

ReceiptCheck ReceiptValidator::Validate(const std::string& receipt, const std::string& productId) const {
  ReceiptCheck check;
  net::Json r = net::ParseJson(receipt);
  if (!r.is_object() || net::TextAt(r, {"Store"}) != "TestStore") {
    check.error = "not a receipt of this store";
    return check;
  }
  std::string payload = net::TextAt(r, {"Payload"});
  std::string signature = net::TextAt(r, {"Signature"});
  std::string expected = Sign(key_, payload);
  // The sizes must be compared first, because CRYPTO_memcmp reads expected.size() bytes from both
  // strings. An empty key accepts no receipt.
  if (key_.empty() || signature.size() != expected.size() ||
      CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0) {
    check.error = "signature does not match";
    return check;
  }
  net::Json p = net::ParseJson(payload);
  check.productId = net::TextAt(p, {"productId"});
  check.transactionId = net::TextAt(p, {"transactionId"});
  if (check.productId.empty() || check.transactionId.empty()) {
    check.error = "receipt payload incomplete";
    return check;
  }
  // An empty productId accepts any product; on a mismatch the ids found stay in the result.
  if (!productId.empty() && productId != check.productId) {
    check.error = "receipt is for " + check.productId;
    return check;
  }
  check.valid = true;
  return check;
}

}  // namespace store
