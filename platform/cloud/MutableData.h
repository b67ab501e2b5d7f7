#pragma once
// The value a transaction handler reads and replaces.
#include <string>
#include <string_view>

#include "platform/cloud/Node.h"
#include "platform/cloud/Variant.h"

namespace cloud {

class MutableData {
 public:
  MutableData(std::string key, NodePtr node) : key_(std::move(key)), node_(std::move(node)) {}

  const std::string& key() const { return key_; }
  /// The current value; null when the node is empty (a first run may see it empty).
  Variant value() const { return Node::ToVariant(node_); }
  /// Replaces the value; null removes the node.
  void SetValue(const Variant& value);
  std::size_t childrenCount() const;
  bool hasChildren() const { return childrenCount() > 0; }
  bool HasChild(std::string_view path) const;

  // --- for the database layer ---
  const NodePtr& node() const { return node_; }
  /// Set when SetValue was given something that cannot be stored.
  const std::string& error() const { return error_; }

 private:
  std::string key_;
  NodePtr node_;
  std::string error_;
};

}  // namespace cloud
