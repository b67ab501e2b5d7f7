#pragma once
// One node of the stored tree. Nodes are shared between the store and the snapshots that show
// them; a write copies a node only when someone else still holds it, so no write copies a tree.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cloud/KeyOrder.h"
#include "platform/cloud/Path.h"

namespace cloud {

class Variant;
class Path;
struct Node;
/// An absent value is a null pointer.
using NodePtr = std::shared_ptr<const Node>;
using ChildMap = std::map<std::string, NodePtr, KeyLess>;

struct Node {
  enum class Type : uint8_t { Bool, Int64, Double, String, Map };
  Type type = Type::Map;
  bool boolean = false;
  int64_t integer = 0;
  double number = 0;
  std::string text;
  ChildMap children;
  /// Stamped by the store on every write that reaches the node, so listeners see changes cheaply.
  uint64_t version = 0;

  /// Builds a tree from a value; null or an empty map gives none. Keys are validated; the only
  /// key allowed to start with "." is the server-value placeholder ".sv". A value nested more
  /// than `maxDepth` levels (kMaxDepth below the path it is written at) is refused.
  static NodePtr FromVariant(const Variant& value, std::string* error, std::size_t maxDepth = kMaxDepth);
  static NodePtr FromJson(std::string_view json, std::string* error, std::size_t maxDepth = kMaxDepth);
  static Variant ToVariant(const NodePtr& node);
  static std::string ToJson(const NodePtr& node);
  /// Deep equality of values (versions are ignored).
  static bool Equal(const NodePtr& a, const NodePtr& b);
  /// Value order: nothing, false, true, numbers ascending, texts, then maps (all maps tie).
  static int CompareValues(const Node* a, const Node* b);
  /// The node below `node` at `path` from segment `from` on; null when absent.
  static const NodePtr* Find(const NodePtr& node, const Path& path, std::size_t from = 0);
  /// Makes `node` (fresh from a caller) ready for storing at a place that holds `current`: stamps
  /// `version` on every node, replaces timestamp placeholders by `nowMs` and increments by the
  /// stored number plus n (n alone where no number is stored). Shared nodes are copied first.
  static void Prepare(NodePtr& node, uint64_t version, int64_t nowMs, const Node* current = nullptr);
  /// True when `node` is a server-value placeholder ({".sv": ...}).
  static bool IsServerValue(const Node& node);
  /// True when the tree holds a server-value placeholder anywhere.
  static bool HasServerValue(const NodePtr& node);
};

}  // namespace cloud
