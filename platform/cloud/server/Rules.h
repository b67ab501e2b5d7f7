#pragma once
// Access rules in the hosted database's rules language ({"rules": {...}} with path segments,
// "$variables", ".read", ".write", ".validate" and ".indexOn"), evaluated for the part of the
// language that the game's rules file uses. .read and .write cascade: a grant at a location holds
// for everything below it. .validate does not cascade: it must hold at every location the write
// gives a value to, from the root down and below the written path. An expression that fails to
// evaluate (a missing child's length, a wrong type) counts as false.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"
#include "platform/cloud/QueryParams.h"
#include "platform/cloud/server/Caller.h"

namespace cloud::server {

/// A tree as the rules read it.
class TreeView {
 public:
  virtual ~TreeView() = default;
  /// The value at `path`; null when nothing is there.
  virtual NodePtr At(const Path& path) const = 0;
};

/// A stored tree.
class TreeOf : public TreeView {
 public:
  explicit TreeOf(const NodePtr& root) : root_(root) {}
  NodePtr At(const Path& path) const override;

 private:
  const NodePtr& root_;
};

/// The tree as it was before writes made in place: `now`, with the old values of the written paths.
/// Reading above a written path builds that node as it was (rare: few rules look there).
class TreeBefore : public TreeView {
 public:
  TreeBefore(const NodePtr& now, const std::vector<std::pair<Path, NodePtr>>& old) : now_(now), old_(old) {}
  NodePtr At(const Path& path) const override;

 private:
  const NodePtr& now_;
  const std::vector<std::pair<Path, NodePtr>>& old_;
};

class Rules {
 public:
  /// Parses a rules file's text; nullptr with the reason (and the place) when it is not valid.
  static std::unique_ptr<Rules> Parse(const std::string& text, std::string* error);
  ~Rules();

  /// Whether `caller` may read `path` in `root`.
  bool CanRead(const TreeView& root, const Path& path, const Caller& caller, int64_t now) const;
  /// Whether the write that turned `before` into `after` by writing at `paths` is allowed; "" when
  /// it is, else why not (the refused location).
  std::string CheckWrite(const TreeView& before, const TreeView& after, const std::vector<Path>& paths,
                         const Caller& caller, int64_t now) const;
  /// Whether the rules index the children at `query.path` by the query's order, as the hosted
  /// service needs before it answers a query ordered by value or by a child.
  bool Indexed(const QueryParams& query) const;

  struct Impl;

 private:
  explicit Rules(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cloud::server
