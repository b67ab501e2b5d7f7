#include "platform/cloud/Tree.h"

namespace cloud {
namespace {
// Puts `value` at `path` below `slot`, copying only nodes that someone else still holds.
void SetAt(NodePtr& slot, const Path& path, std::size_t i, NodePtr& value, uint64_t version) {
  if (i == path.size()) {
    slot = std::move(value);
    return;
  }
  if (!slot || slot->type != Node::Type::Map) {
    if (!value) return;  // removing below a leaf or nothing: nothing to do
    slot = std::make_shared<Node>();
  } else if (slot.use_count() > 1) {
    slot = std::make_shared<Node>(*slot);
  }
  Node* n = const_cast<Node*>(slot.get());  // uniquely owned by the tree now
  auto it = n->children.find(path.segments()[i]);
  if (it == n->children.end()) {
    if (!value) return;
    it = n->children.emplace(path.segments()[i], nullptr).first;
  }
  SetAt(it->second, path, i + 1, value, version);
  if (!it->second) n->children.erase(it);
  if (n->children.empty())
    slot = nullptr;
  else
    n->version = version;
}

// Makes `fresh` reuse the nodes of `old` that it equals, so that versions change only where the
// value did. True when the two are equal (and `fresh` is then `old`).
bool Reconcile(const NodePtr& old, NodePtr& fresh) {
  if (!old || !fresh) return !old && !fresh;
  if (old->type != fresh->type) return false;
  if (old->type != Node::Type::Map) {
    if (!Node::Equal(old, fresh)) return false;
    fresh = old;
    return true;
  }
  if (fresh.use_count() > 1) fresh = std::make_shared<Node>(*fresh);
  Node* f = const_cast<Node*>(fresh.get());
  bool equal = old->children.size() == f->children.size();
  for (auto& [k, c] : f->children) {
    auto it = old->children.find(k);
    if (it == old->children.end()) {
      equal = false;
      continue;
    }
    if (!Reconcile(it->second, c)) equal = false;
  }
  if (equal) fresh = old;
  return equal;
}
}  // namespace

bool WriteAt(NodePtr& root, const Path& path, NodePtr value, uint64_t version) {
  const NodePtr* cur = Node::Find(root, path);
  if (Reconcile(cur ? *cur : nullptr, value)) return false;
  SetAt(root, path, 0, value, version);
  return true;
}

}  // namespace cloud
