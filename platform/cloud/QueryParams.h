#pragma once
// What a query selects: a location, an order, optional bounds and an optional limit.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"

namespace cloud {

class QueryParams {
 public:
  enum class Order { Key, Value, Child };
  enum class Limit { None, First, Last };

  /// The compared value of a child, held flat so that sorting touches no node.
  struct SortKey {
    int rank = 0;            // nothing, false, true, number, text, map
    long double number = 0;  // exact for every 64-bit integer and double
    const std::string* text = nullptr;
    static SortKey Of(const Node* value);
    static int Compare(const SortKey& a, const SortKey& b);
  };
  /// One selected child, in query order.
  struct Entry {
    const std::string* key;
    const NodePtr* node;
    SortKey sort;  // what the order compares (the child's value, or one of its children)
  };

  Path path;
  Order order = Order::Key;
  Path childPath;  // for Order::Child
  bool hasStart = false, hasEnd = false;
  NodePtr startValue, endValue;  // bounds for Value / Child order (null sorts first)
  std::string startKey, endKey;  // bounds for Key order
  Limit limit = Limit::None;
  std::size_t limitCount = 0;

  /// True for a plain location: key order, no bounds, no limit.
  bool IsDefault() const { return order == Order::Key && !hasStart && !hasEnd && limit == Limit::None; }
  bool filtered() const { return !IsDefault(); }
  /// The children of `node` that the query selects, ascending in query order; ties go by key.
  std::vector<Entry> Select(const NodePtr& node) const;
  /// Whether the child passes the bounds (the limit aside).
  bool InRange(const std::string& key, const NodePtr& child) const;
  /// Negative, zero or positive as entry `a` sorts before, with or after `b`.
  int Compare(const Entry& a, const Entry& b) const;
  /// The compared value of a child under this order.
  const Node* SortValueOf(const NodePtr& child) const;
  /// Text that identifies the query's selection (equal params, equal text).
  std::string Identifier() const;
};

}  // namespace cloud
