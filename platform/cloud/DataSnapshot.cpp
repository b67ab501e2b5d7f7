/*
 * Reads a shared node tree without changing it. Child and children wrap the nodes they find in new
 * snapshots with longer paths and the same database, so reference() works on those too. The query
 * order is not handed down, so descendants list their own children in key order.
 */
#include "platform/cloud/DataSnapshot.h"

#include "platform/cloud/DatabaseReference.h"

namespace cloud {

DataSnapshot::DataSnapshot(Path path, NodePtr node, std::shared_ptr<const std::vector<std::string>> order)
    : path_(std::move(path)), node_(std::move(node)), order_(std::move(order)) {}

std::size_t DataSnapshot::childrenCount() const {
  if (!node_ || node_->type != Node::Type::Map) return 0;
  return node_->children.size();
}

// An empty path parses to the root and gives false: a location is not its own child.
bool DataSnapshot::HasChild(std::string_view path) const {
  Path rel = Path::Parse(path);
  return rel.valid() && !rel.isRoot() && Node::Find(node_, rel) != nullptr;
}

DataSnapshot DataSnapshot::Child(std::string_view path) const {
  Path rel = Path::Parse(path);
  Path full = path_;
  for (auto& s : rel.segments()) full = full.ChildKey(s);
  const NodePtr* found = rel.valid() ? Node::Find(node_, rel) : nullptr;
  DataSnapshot s(full, found ? *found : nullptr);
  s.database_ = database_;
  return s;
}

std::vector<DataSnapshot> DataSnapshot::children() const {
  std::vector<DataSnapshot> out;
  if (!node_ || node_->type != Node::Type::Map) return out;
  out.reserve(node_->children.size());
  auto add = [&](const std::string& k, const NodePtr& c) {
    DataSnapshot s(path_.ChildKey(k), c);
    s.database_ = database_;
    out.push_back(std::move(s));
  };
  if (order_) {
    for (auto& k : *order_) {
      // Keys the order names but the map lacks are skipped, and children it does not name are left
      // out.
      auto it = node_->children.find(k);
      if (it != node_->children.end()) add(it->first, it->second);
    }
  } else {
    for (auto& [k, c] : node_->children) add(k, c);
  }
  return out;
}

DatabaseReference DataSnapshot::reference() const { return DatabaseReference(database_, path_); }

}  // namespace cloud
