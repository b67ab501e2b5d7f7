#pragma once
// The catalogue handed to the store at initialisation.
#include <string>
#include <vector>

#include "platform/store/Product.h"

namespace store {

class ConfigurationBuilder {
 public:
  /// Adds a product; a second product with the same id replaces the first's type.
  ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);
  const std::vector<ProductDefinition>& products() const { return products_; }
  std::size_t productCount() const { return products_.size(); }

 private:
  std::vector<ProductDefinition> products_;
};

}  // namespace store
