/*
 * Lets a transaction handler replace its value, checking the new one while converting it to a
 * node.
 */
#include "platform/cloud/MutableData.h"

#include "platform/cloud/Path.h"

namespace cloud {

void MutableData::SetValue(const Variant& value) {
  std::string error;
  NodePtr n = Node::FromVariant(value, &error);
  // A refused value leaves the old node in place; null raises no error and clears it.
  if (!error.empty()) {
    error_ = error;
    return;
  }
  error_.clear();
  node_ = std::move(n);
}

std::size_t MutableData::childrenCount() const {
  return node_ && node_->type == Node::Type::Map ? node_->children.size() : 0;
}

bool MutableData::HasChild(std::string_view path) const {
  Path rel = Path::Parse(path);
  return rel.valid() && !rel.isRoot() && Node::Find(node_, rel) != nullptr;
}

}  // namespace cloud
