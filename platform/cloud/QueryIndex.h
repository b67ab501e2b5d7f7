#pragma once
// The children of one location ordered by their value or by one child's value, kept up to date as
// writes change them, so that a query on a large node (the top 20 of a leaderboard) reads the few
// children it selects instead of sorting them all. The embedded store and the local server keep
// one for each location and order that is queried or listened to.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/QueryParams.h"

namespace cloud {

class QueryIndex {
 public:
  /// An index of `order.path` by `order.order` (Value or Child, with its childPath).
  explicit QueryIndex(const QueryParams& order);
  /// The text that names the location and order ("path|v", "path|c:Score").
  static std::string Name(const QueryParams& query);

  /// After writes at `paths`: the children they touched are placed again (a write at or above the
  /// location makes the whole index be built again when next used).
  void Update(const NodePtr& root, const std::vector<Path>& paths);
  /// What `query.Select` gives of the node at the query's location below `root`: the selected
  /// children ascending in query order, pointing into the tree.
  std::vector<QueryParams::Entry> Entries(const NodePtr& root, const QueryParams& query);
  /// The query's selection below `root`, as QueryListeners::Select gives it.
  DataSnapshot Select(const NodePtr& root, const QueryParams& query);

 private:
  struct Item {
    int rank;
    long double number;
    std::string text;
    std::string key;
  };
  /// A value to find: before all children holding it (low) or after them (high).
  struct Probe {
    int rank;
    long double number;
    std::string text;
    bool high;
  };
  struct Less {
    using is_transparent = void;
    bool operator()(const Item& a, const Item& b) const;
    bool operator()(const Item& a, const Probe& b) const;
    bool operator()(const Probe& a, const Item& b) const;
  };
  Item ItemOf(const std::string& key, const NodePtr& child) const;
  void Rebuild(const NodePtr& root);
  void Place(const NodePtr& root, const std::string& key);

  QueryParams order_;
  bool stale_ = true;
  std::set<Item, Less> items_;
  std::unordered_map<std::string, std::set<Item, Less>::iterator> byKey_;
};

/// The indexes of one tree, made as queries ask for them (key order needs none: it is the tree's).
class QueryIndexes {
 public:
  /// After writes at `paths` below `root`.
  void Update(const NodePtr& root, const std::vector<Path>& paths);
  /// Forgets every index (the tree was replaced).
  void Clear() { indexes_.clear(); }
  /// What `query.Select` gives of the node at the query's location below `root`.
  std::vector<QueryParams::Entry> Entries(const NodePtr& root, const QueryParams& query);
  /// The query's selection below `root`, as QueryListeners::Select gives it.
  DataSnapshot Select(const NodePtr& root, const QueryParams& query);
  std::size_t size() const { return indexes_.size(); }

  /// Indexes are made on demand; a tree asked for more than this starts them all again.
  static constexpr std::size_t kMaxIndexes = 200;

 private:
  QueryIndex* IndexFor(const QueryParams& query);

  std::map<std::string, std::unique_ptr<QueryIndex>> indexes_;  // by location and order
};

}  // namespace cloud
