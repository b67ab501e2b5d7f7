/*
 * Decides which children of a node a query selects and in what order. Values are reduced to a
 * `SortKey`, a type rank with a number or text beside it, and `Compare` settles ties by child key.
 * `Select` applies bounds and limit to a whole node, while `InRange` tests one child against the
 * bounds only, for callers that handle the limit themselves. Entries and sort keys point into the
 * tree instead of copying from it, so they are valid only as long as the nodes they came from.
 */
#include "platform/cloud/QueryParams.h"

#include <algorithm>

#include "platform/cloud/Node.h"

namespace cloud {

QueryParams::SortKey QueryParams::SortKey::Of(const Node* n) {
  SortKey k;
  if (!n) return k;
  switch (n->type) {
    case Node::Type::Bool:
      // False and true have ranks of their own, so booleans need no further comparison and sort
      // before all numbers.
      k.rank = n->boolean ? 2 : 1;
      break;
    case Node::Type::Int64:
      k.rank = 3;
      // Integers and doubles share one rank and one number type, so 2.5 sorts between 2 and 3
      // whichever type each is stored as.
      k.number = (long double)n->integer;
      break;
    case Node::Type::Double:
      k.rank = 3;
      k.number = (long double)n->number;
      break;
    case Node::Type::String:
      k.rank = 4;
      k.text = &n->text;
      break;
    case Node::Type::Map:
      // Maps are equal to one another here; their child keys decide the order.
      k.rank = 5;
      break;
  }
  return k;
}

int QueryParams::SortKey::Compare(const SortKey& a, const SortKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  if (a.rank == 3) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  if (a.rank == 4) {
    // Rank 4 is set together with the text pointer, so both pointers are filled when this line is
    // reached.
    int c = a.text->compare(*b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return 0;
}

const Node* QueryParams::SortValueOf(const NodePtr& child) const {
  switch (order) {
    case Order::Key:
      return nullptr;
    case Order::Value:
      return child.get();
    case Order::Child: {
      if (childPath.size() == 1) {  // the common case, without the general walk
        // A child that is no map cannot hold the field and sorts together with those where it is
        // missing.
        if (!child || child->type != Node::Type::Map) return nullptr;
        auto it = child->children.find(childPath.segments()[0]);
        return it == child->children.end() ? nullptr : it->second.get();
      }
      const NodePtr* p = Node::Find(child, childPath);
      return p ? p->get() : nullptr;
    }
  }
  return nullptr;
}

int QueryParams::Compare(const Entry& a, const Entry& b) const {
  if (order != Order::Key) {
    int c = SortKey::Compare(a.sort, b.sort);
    if (c) return c;
  }
  // Keys are unique within a node, so two different children never compare equal and the sorted
  // result is the same each time.
  return CompareKeys(*a.key, *b.key);
}

bool QueryParams::InRange(const std::string& key, const NodePtr& child) const {
  if (order == Order::Key) {
    if (hasStart && CompareKeys(key, startKey) < 0) return false;
    if (hasEnd && CompareKeys(key, endKey) > 0) return false;
    return true;
  }
  const Node* v = SortValueOf(child);
  // Both bounds are inclusive: with start 10 and end 20, children at exactly 10 and 20 are in
  // range.
  if (hasStart && Node::CompareValues(v, startValue.get()) < 0) return false;
  if (hasEnd && Node::CompareValues(v, endValue.get()) > 0) return false;
  return true;
}

std::vector<QueryParams::Entry> QueryParams::Select(const NodePtr& node) const {
  std::vector<Entry> out;
  if (!node || node->type != Node::Type::Map) return out;
  const ChildMap& children = node->children;
  if (order == Order::Key) {
    // Key order is the map's own order: walk only the bounded range, and only the limit's end.
    auto first = hasStart ? children.lower_bound(startKey) : children.begin();
    auto last = hasEnd ? children.upper_bound(endKey) : children.end();
    // Crossed bounds are caught before any walk, since `first` may then lie behind `last` and the
    // loops would never meet their end.
    if (hasStart && hasEnd && CompareKeys(startKey, endKey) > 0) return out;
    if (limit == Limit::Last) {
      std::vector<Entry> rev;
      // Steps back from the upper bound, so a small limit on a large node touches just that many
      // children.
      for (auto it = last; it != first && rev.size() < limitCount;) {
        --it;
        rev.push_back({&it->first, &it->second, {}});
      }
      out.assign(rev.rbegin(), rev.rend());
      return out;
    }
    for (auto it = first; it != last; ++it) {
      if (limit == Limit::First && out.size() >= limitCount) break;
      out.push_back({&it->first, &it->second, {}});
    }
    return out;
  }
  // Without a bound its value is not used: each comparison below asks `hasStart` or `hasEnd`
  // first.
  SortKey start = SortKey::Of(startValue.get()), end = SortKey::Of(endValue.get());
  auto less = [this](const Entry& a, const Entry& b) { return Compare(a, b) < 0; };
  // The standard heap keeps its greatest element on top by the comparator given. `less` puts the
  // largest there, the first to go under a first limit; `greater` puts the smallest there, for a
  // last limit.
  auto greater = [this](const Entry& a, const Entry& b) { return Compare(a, b) > 0; };
  if (limit != Limit::None) {
    // Keep the best `limitCount` in a heap whose top is the first to drop out.
    const bool last = limit == Limit::Last;
    out.reserve(limitCount + 1);
    for (auto& [k, c] : children) {
      Entry e{&k, &c, SortKey::Of(SortValueOf(c))};
      if (hasStart && SortKey::Compare(e.sort, start) < 0) continue;
      if (hasEnd && SortKey::Compare(e.sort, end) > 0) continue;
      if (out.size() < limitCount) {
        out.push_back(e);
        if (last)
          std::push_heap(out.begin(), out.end(), greater);
        else
          std::push_heap(out.begin(), out.end(), less);
        continue;
      }
      // A newcomer gets in only by beating the top. For the last 2 of 10, 30, 20 the heap holds 10
      // and 30 with 10 on top; 20 beats it, leaving 20 and 30.
      if (last ? Compare(e, out.front()) > 0 : Compare(e, out.front()) < 0) {
        if (last) {
          // `pop_heap` moves the top to the back, where the newcomer overwrites it, and
          // `push_heap` restores the heap. The size stays at the limit.
          std::pop_heap(out.begin(), out.end(), greater);
          out.back() = e;
          std::push_heap(out.begin(), out.end(), greater);
        } else {
          std::pop_heap(out.begin(), out.end(), less);
          out.back() = e;
          std::push_heap(out.begin(), out.end(), less);
        }
      }
    }
    // Heap order is not sorted order. Both limits sort with `less`, so the result ascends for a
    // last limit too.
    std::sort(out.begin(), out.end(), less);
    return out;
  }
  out.reserve(children.size());
  for (auto& [k, c] : children) {
    Entry e{&k, &c, SortKey::Of(SortValueOf(c))};
    if (hasStart && SortKey::Compare(e.sort, start) < 0) continue;
    if (hasEnd && SortKey::Compare(e.sort, end) > 0) continue;
    out.push_back(e);
  }
  std::sort(out.begin(), out.end(), less);
  return out;
}

// Bounds and limit are part of this text, unlike `QueryIndex::Name`, so queries that share an
// index still have different identifiers, such as "path|c:Score|l:20" and "path|c:Score|l:50".
std::string QueryParams::Identifier() const {
  std::string s = path.ToString();
  s += '|';
  s += order == Order::Key ? "k" : (order == Order::Value ? "v" : "c:" + childPath.ToString());
  if (hasStart) s += "|s:" + (order == Order::Key ? startKey : Node::ToJson(startValue));
  if (hasEnd) s += "|e:" + (order == Order::Key ? endKey : Node::ToJson(endValue));
  if (limit != Limit::None) s += (limit == Limit::First ? "|f:" : "|l:") + std::to_string(limitCount);
  return s;
}

}  // namespace cloud
