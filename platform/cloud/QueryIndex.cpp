/*
 * Serves ordered queries from a sorted set of one location's children, so a query reads the range
 * it selects rather than sorting the whole node. `QueryIndexes` finds or makes the index for a
 * query's location and order, and key-ordered queries skip it and read the tree directly. Each
 * index keeps a set sorted by value and a map from key to set position, which must change
 * together. After a write, `Update` has to run before the next `Entries`, or the set still holds
 * the old values. A new index, or one whose whole location was written, is built again on its next
 * use.
 */
#include "platform/cloud/QueryIndex.h"

#include <algorithm>

#include "platform/cloud/QueryListeners.h"

namespace cloud {
namespace {
bool Related(const Path& a, const Path& b) { return a.Contains(b) || b.Contains(a); }

const NodePtr* At(const NodePtr& root, const Path& path) { return Node::Find(root, path); }
}  // namespace

QueryIndex::QueryIndex(const QueryParams& order) {
  // Bounds and limit are left out on purpose: one index serves every query of this location and
  // order, whatever range it asks for.
  order_.path = order.path;
  order_.order = order.order;
  order_.childPath = order.childPath;
}

std::string QueryIndex::Name(const QueryParams& q) {
  return q.path.ToString() + (q.order == QueryParams::Order::Value ? "|v" : "|c:" + q.childPath.ToString());
}

namespace {
// Negative, zero or positive as value a sorts before, with or after value b.
template <class A, class B>
int CompareValue(const A& a, const B& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  // Only numbers and strings compare further within a rank. Two maps, for example, tie here and
  // are told apart by key.
  if (a.rank == 3 && a.number != b.number) return a.number < b.number ? -1 : 1;
  if (a.rank == 4 && a.text != b.text) return a.text < b.text ? -1 : 1;
  return 0;
}
}  // namespace

bool QueryIndex::Less::operator()(const Item& a, const Item& b) const {
  int c = CompareValue(a, b);
  // The key breaks ties, so two children with equal values are both kept; without it the set would
  // drop the second as a duplicate.
  return c ? c < 0 : CompareKeys(a.key, b.key) < 0;
}
bool QueryIndex::Less::operator()(const Item& a, const Probe& b) const {
  int c = CompareValue(a, b);
  // On equal values a high probe sorts after the item and a low one before it. With values 10, 20,
  // 20, 30, `lower_bound` of 20 low stops at the first 20, and of 20 high at the 30.
  return c ? c < 0 : b.high;
}
bool QueryIndex::Less::operator()(const Probe& a, const Item& b) const {
  int c = CompareValue(a, b);
  return c ? c < 0 : !a.high;
}

QueryIndex::Item QueryIndex::ItemOf(const std::string& key, const NodePtr& child) const {
  // The text is copied because the sort key only points into the node, which a later write may
  // replace.
  auto k = QueryParams::SortKey::Of(order_.SortValueOf(child));
  return Item{k.rank, k.number, k.text ? *k.text : std::string(), key};
}

void QueryIndex::Rebuild(const NodePtr& root) {
  items_.clear();
  byKey_.clear();
  // Cleared even when the location is missing or no map: an empty index is then the correct one,
  // and later writes to single children are placed into it.
  stale_ = false;
  const NodePtr* node = At(root, order_.path);
  if (!node || (*node)->type != Node::Type::Map) return;
  // Sorted first, then filled in order: each insertion lands at the end, with no search.
  std::vector<Item> sorted;
  sorted.reserve((*node)->children.size());
  for (auto& [key, child] : (*node)->children) sorted.push_back(ItemOf(key, child));
  std::sort(sorted.begin(), sorted.end(), Less());
  byKey_.reserve(sorted.size());
  for (Item& item : sorted) {
    auto it = items_.emplace_hint(items_.end(), std::move(item));
    // The key is read through `it`, since `item` has just been moved from.
    byKey_.emplace(it->key, it);
  }
}

void QueryIndex::Place(const NodePtr& root, const std::string& key) {
  auto old = byKey_.find(key);
  if (old != byKey_.end()) {
    // The stored position is the way to the old entry: the set is sorted by the old value, which
    // the tree may no longer hold.
    items_.erase(old->second);
    byKey_.erase(old);
  }
  const NodePtr* node = At(root, order_.path);
  if (!node || (*node)->type != Node::Type::Map) return;
  auto it = (*node)->children.find(key);
  // A deleted child is not found here and so stays out of both containers.
  if (it != (*node)->children.end()) byKey_[key] = items_.insert(ItemOf(key, it->second)).first;
}

void QueryIndex::Update(const NodePtr& root, const std::vector<Path>& paths) {
  if (stale_) return;
  const std::size_t depth = order_.path.size();
  for (const Path& p : paths) {
    if (!Related(order_.path, p)) continue;
    if (p.size() <= depth) {
      stale_ = true;  // the whole location was written
      return;
    }
    // The segment just below the location names the child. For location "scores" (depth 1), a
    // write at "scores/ann/points" places "ann" again, however deep the write went.
    Place(root, p.segments()[depth]);
  }
}

std::vector<QueryParams::Entry> QueryIndex::Entries(const NodePtr& root, const QueryParams& q) {
  std::vector<QueryParams::Entry> out;
  const NodePtr* found = At(root, q.path);
  if (!found || (*found)->type != Node::Type::Map) return out;
  if (stale_) Rebuild(root);
  const ChildMap& children = (*found)->children;
  // The bounds: every child whose ordered value lies between them, ties included.
  auto probe = [](const NodePtr& value, bool high) {
    auto k = QueryParams::SortKey::Of(value.get());
    return Probe{k.rank, k.number, k.text ? *k.text : std::string(), high};
  };
  // With the start after the end, `first` could lie behind `last`, and the forward loop would run
  // past the end of the set.
  if (q.hasStart && q.hasEnd && Node::CompareValues(q.startValue.get(), q.endValue.get()) > 0) return out;
  auto first = q.hasStart ? items_.lower_bound(probe(q.startValue, false)) : items_.begin();
  auto last = q.hasEnd ? items_.lower_bound(probe(q.endValue, true)) : items_.end();
  auto add = [&](const Item& i) {
    // Looked up in the tree because the entries returned must point to its keys and nodes, not to
    // the index's copies.
    auto it = children.find(i.key);
    if (it == children.end()) return;
    out.push_back({&it->first, &it->second, QueryParams::SortKey::Of(q.SortValueOf(it->second))});
  };
  if (q.limit == QueryParams::Limit::Last) {
    // Walks down from the upper bound and stops at the limit, then turns the result round: the
    // last 2 of 10, 20, 30 are gathered as 30, 20 and returned as 20, 30.
    for (auto it = last; it != first && out.size() < q.limitCount;) add(*--it);
    std::reverse(out.begin(), out.end());
  } else {
    for (auto it = first; it != last; ++it) {
      if (q.limit == QueryParams::Limit::First && out.size() >= q.limitCount) break;
      add(*it);
    }
  }
  return out;
}

DataSnapshot QueryIndex::Select(const NodePtr& root, const QueryParams& q) {
  const NodePtr* found = At(root, q.path);
  return QueryListeners::SnapshotOf(found ? *found : nullptr, q, Entries(root, q));
}

QueryIndex* QueryIndexes::IndexFor(const QueryParams& q) {
  if (q.order == QueryParams::Order::Key) return nullptr;
  auto& index = indexes_[QueryIndex::Name(q)];
  if (!index) {
    // The lookup above has already added an empty slot, so the 201st name gets here. Clearing
    // drops that slot too and leaves `index` dangling, hence the fresh call, which finds an empty
    // map and succeeds.
    if (indexes_.size() > kMaxIndexes) {
      indexes_.clear();
      return IndexFor(q);
    }
    index = std::make_unique<QueryIndex>(q);
  }
  return index.get();
}

void QueryIndexes::Update(const NodePtr& root, const std::vector<Path>& paths) {
  for (auto& [name, index] : indexes_) index->Update(root, paths);
}

std::vector<QueryParams::Entry> QueryIndexes::Entries(const NodePtr& root, const QueryParams& q) {
  if (QueryIndex* index = IndexFor(q)) return index->Entries(root, q);
  const NodePtr* found = At(root, q.path);
  return q.Select(found ? *found : nullptr);
}

DataSnapshot QueryIndexes::Select(const NodePtr& root, const QueryParams& q) {
  const NodePtr* found = At(root, q.path);
  // A query without order, bounds or limit is the node itself, so no view has to be built.
  if (q.IsDefault()) return DataSnapshot(q.path, found ? *found : nullptr);
  return QueryListeners::SnapshotOf(found ? *found : nullptr, q, Entries(root, q));
}

}  // namespace cloud
