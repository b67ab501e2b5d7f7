#pragma once
// A location in the database: a list of validated child keys.
#include <string>
#include <string_view>
#include <vector>

namespace cloud {

/// The most segments a path may have, and the deepest a value may nest below the path it is
/// written at, as the hosted service limits them; a stored tree is never deeper than twice this.
inline constexpr std::size_t kMaxDepth = 32;

/// True when `key` can name one child: not empty, no "/", ".", "#", "$", "[", "]" and no control
/// characters. Keys that come from outside input (links, other players' records) are checked with
/// this before they become part of a path.
bool IsValidKey(std::string_view key);

class Path {
 public:
  /// The root.
  Path() = default;
  /// Splits `text` at "/" and validates every segment. "" is the root; an empty segment, a
  /// forbidden character or more than kMaxDepth segments make the path invalid (see error()); it
  /// never becomes another path.
  static Path Parse(std::string_view text);
  /// The connection-state node ".info/connected" (the only path allowed to start with ".").
  static Path InfoConnected();

  bool valid() const { return error_.empty(); }
  /// Why the path was refused; empty when valid.
  const std::string& error() const { return error_; }
  const std::vector<std::string>& segments() const { return segments_; }
  std::size_t size() const { return segments_.size(); }
  bool isRoot() const { return segments_.empty(); }
  bool isInfo() const { return !segments_.empty() && segments_[0] == ".info"; }
  /// The last segment, or "" at the root.
  std::string key() const { return segments_.empty() ? std::string() : segments_.back(); }
  Path Parent() const;
  /// This path followed by `relative`, validated like Parse; "" is an empty segment, refused (an
  /// empty id must not address the parent).
  Path Child(std::string_view relative) const;
  /// This path followed by the single key `key`; a "/" in it is refused, not split.
  Path ChildKey(std::string_view key) const;
  /// True when `other` equals this path or lies below it.
  bool Contains(const Path& other) const;
  /// "a/b/c" ("" for the root).
  std::string ToString() const;

  bool operator==(const Path& o) const { return segments_ == o.segments_ && error_ == o.error_; }
  bool operator<(const Path& o) const { return segments_ < o.segments_; }

 private:
  std::vector<std::string> segments_;
  std::string error_;
};

}  // namespace cloud
