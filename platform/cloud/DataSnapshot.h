#pragma once
// An immutable picture of a location (or of a query's selection) at one moment.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"
#include "platform/cloud/Variant.h"

namespace cloud {

class Database;
class DatabaseReference;

class DataSnapshot {
 public:
  /// A snapshot of nothing.
  DataSnapshot() = default;
  /// `order` lists the children's keys in query order; none means key order.
  DataSnapshot(Path path, NodePtr node, std::shared_ptr<const std::vector<std::string>> order = nullptr);

  /// The location's last key ("" for the root).
  std::string key() const { return path_.key(); }
  bool exists() const { return bool(node_); }
  /// The value: a string, 64-bit integer, double, boolean or map; null when nothing is there.
  Variant value() const { return Node::ToVariant(node_); }
  /// The value as text (see Variant::ToString), "" when nothing is there.
  std::string ToString() const { return value().ToString(); }
  std::size_t childrenCount() const;
  bool hasChildren() const { return childrenCount() > 0; }
  bool HasChild(std::string_view path) const;
  /// The snapshot of a descendant ("a/b"); it does not exist when nothing is there.
  DataSnapshot Child(std::string_view path) const;
  /// The direct children: in key order for a location, in the query's order for a query.
  std::vector<DataSnapshot> children() const;
  /// The value as JSON text; "null" when nothing is there.
  std::string GetRawJsonValue() const { return Node::ToJson(node_); }
  /// The location this snapshot shows (its Parent() leads to the parent's key).
  DatabaseReference reference() const;
  const Path& path() const { return path_; }

  // --- for the database layer ---
  const NodePtr& node() const { return node_; }
  void BindDatabase(std::shared_ptr<Database> database) { database_ = std::move(database); }

 private:
  Path path_;
  NodePtr node_;
  std::shared_ptr<const std::vector<std::string>> order_;
  std::shared_ptr<Database> database_;
};

}  // namespace cloud
