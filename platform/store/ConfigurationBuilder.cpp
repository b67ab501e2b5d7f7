/*
 * Collects product definitions in the order their ids were first added; a repeated id keeps its
 * place.
 */
#include "platform/store/ConfigurationBuilder.h"

namespace store {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
  for (auto& p : products_)
    if (p.id == id) {
      p.type = type;
      return *this;
    }
  products_.push_back({id, type});
  return *this;
}

}  // namespace store
