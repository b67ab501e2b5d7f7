/*
 * Converts values and JSON text into shared node trees and back, compares and searches them, and
 * readies them for storing. Input goes through Build, which checks keys, numbers and depth and
 * drops empty maps, so null and an empty map both end as a null pointer. Server-value placeholders
 * pass through as one-child maps until Prepare replaces them with numbers and stamps the version.
 */
#include "platform/cloud/Node.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/cloud/Path.h"
#include "platform/cloud/Variant.h"

namespace cloud {
namespace {
bool ValidValueKey(const std::string& key) { return IsValidKey(key); }

// {".sv": "timestamp"} or {".sv": {"increment": n}}.
bool ValidServerValue(const Variant& v) {
  if (v.isString()) return v.stringValue() == "timestamp";
  if (!v.isMap() || v.map().size() != 1) return false;
  auto& [k, n] = *v.map().begin();
  return k == "increment" && n.isNumber() && (n.isInt64() || std::isfinite(n.doubleValue()));
}

// Resolves an increment. The result stays Int64 only while both sides are integers and the sum
// fits; otherwise it becomes a Double. A stored 5 plus 2 gives Int64 7, and 5 plus 0.5 gives
// Double 5.5. A stored text, boolean or map counts as 0.
NodePtr Number(const Node* current, const Node& delta, uint64_t version) {
  auto n = std::make_shared<Node>();
  n->version = version;
  const bool numeric = current && (current->type == Node::Type::Int64 || current->type == Node::Type::Double);
  int64_t sum = 0;
  if (delta.type == Node::Type::Int64 && (!numeric || current->type == Node::Type::Int64) &&
      !__builtin_add_overflow(numeric ? current->integer : 0, delta.integer, &sum)) {
    n->type = Node::Type::Int64;
    n->integer = sum;
    return n;
  }
  auto asDouble = [](const Node& x) { return x.type == Node::Type::Int64 ? double(x.integer) : x.number; };
  n->type = Node::Type::Double;
  n->number = (numeric ? asDouble(*current) : 0.0) + asDouble(delta);
  return n;
}

// Reports refusal through `failed`, because a null result is also the normal outcome for null and
// for empty maps. `depthLeft` counts map levels only: with 1 left, {"a": 1} passes but {"a": {"b":
// 1}} is refused at the inner map. `error` may be null.
NodePtr Build(const Variant& v, std::string* error, bool* failed, std::size_t depthLeft) {
  switch (v.type()) {
    case Variant::Type::Null:
      return nullptr;
    case Variant::Type::Bool: {
      auto n = std::make_shared<Node>();
      n->type = Node::Type::Bool;
      n->boolean = v.boolValue();
      return n;
    }
    case Variant::Type::Int64: {
      auto n = std::make_shared<Node>();
      n->type = Node::Type::Int64;
      n->integer = v.int64Value();
      return n;
    }
    case Variant::Type::Double: {
      if (!std::isfinite(v.doubleValue())) {
        if (error) *error = "Invalid value: a number must be finite";
        *failed = true;
        return nullptr;
      }
      auto n = std::make_shared<Node>();
      n->type = Node::Type::Double;
      n->number = v.doubleValue();
      return n;
    }
    case Variant::Type::String: {
      auto n = std::make_shared<Node>();
      n->type = Node::Type::String;
      n->text = v.stringValue();
      return n;
    }
    case Variant::Type::Map: {
      if (depthLeft == 0) {
        if (error) *error = "Invalid value: nested deeper than " + std::to_string(kMaxDepth) + " levels";
        *failed = true;
        return nullptr;
      }
      auto n = std::make_shared<Node>();
      n->type = Node::Type::Map;
      const auto& m = v.map();
      // ".sv" is accepted only as the sole key. Next to another key it goes through the ordinary
      // key check, which refuses the dot.
      bool placeholder = m.size() == 1 && m.begin()->first == ".sv";
      if (placeholder && !ValidServerValue(m.begin()->second)) {
        if (error) *error = "Invalid server value " + m.begin()->second.ToJson();
        *failed = true;
        return nullptr;
      }
      for (auto& [k, c] : m) {
        if (!placeholder && !ValidValueKey(k)) {
          if (error) *error = "Invalid key \"" + k + "\" in value";
          *failed = true;
          return nullptr;
        }
        NodePtr child = Build(c, error, failed, depthLeft - 1);
        if (*failed) return nullptr;
        if (child) n->children.emplace(k, std::move(child));
      }
      // Null children were skipped above, so emptiness travels upwards: {"a": {"b": null}} loses
      // "b", then "a", and ends as no node at all.
      if (n->children.empty()) return nullptr;
      return n;
    }
  }
  return nullptr;
}

// Both number types share rank 3 so that they are compared by value. False and true get ranks of
// their own and need no further comparison.
int Rank(const Node* n) {
  if (!n) return 0;
  switch (n->type) {
    case Node::Type::Bool:
      return n->boolean ? 2 : 1;
    case Node::Type::Int64:
    case Node::Type::Double:
      return 3;
    case Node::Type::String:
      return 4;
    case Node::Type::Map:
      return 5;
  }
  return 0;
}

// Mixed types go through long double because double would lose digits: the integer
// 9007199254740993 would tie with the double 9007199254740992.0.
int CompareNumbers(const Node* a, const Node* b) {
  if (a->type == Node::Type::Int64 && b->type == Node::Type::Int64)
    return a->integer < b->integer ? -1 : (a->integer > b->integer ? 1 : 0);
  // long double holds every int64 exactly on this platform, so mixed comparisons are exact.
  long double x = a->type == Node::Type::Int64 ? (long double)a->integer : (long double)a->number;
  long double y = b->type == Node::Type::Int64 ? (long double)b->integer : (long double)b->number;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void WriteJson(const NodePtr& n, std::string& out) {
  if (!n) {
    out += "null";
    return;
  }
  switch (n->type) {
    case Node::Type::Bool:
      out += n->boolean ? "true" : "false";
      return;
    case Node::Type::Int64:
      out += std::to_string(n->integer);
      return;
    case Node::Type::Double: {
      char buf[64];
      // Without a precision this writes the shortest text that reads back as the same double, so
      // 3.0 comes out as "3" and needs the suffix below, while "1e+30" does not.
      auto r = std::to_chars(buf, buf + sizeof buf, n->number);
      std::string_view s(buf, std::size_t(r.ptr - buf));
      out += s;
      // Keep a double a double when it is read back.
      if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
      return;
    }
    case Node::Type::String:
      // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
      // would throw.
      out += nlohmann::json(n->text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    case Node::Type::Map: {
      out += '{';
      bool first = true;
      for (auto& [k, c] : n->children) {
        if (!first) out += ',';
        first = false;
        out += nlohmann::json(k).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ':';
        WriteJson(c, out);
      }
      out += '}';
      return;
    }
  }
}
}  // namespace

// A null result means either nothing to store or a refusal. `error` is written only on refusal, so
// callers pass in an empty string and test it afterwards.
NodePtr Node::FromVariant(const Variant& value, std::string* error, std::size_t maxDepth) {
  bool failed = false;
  NodePtr n = Build(value, error, &failed, maxDepth);
  return failed ? nullptr : n;
}

NodePtr Node::FromJson(std::string_view json, std::string* error, std::size_t maxDepth) {
  std::string why;
  auto v = Variant::FromJson(json, int(maxDepth), &why);
  if (!v) {
    if (error) *error = "Invalid JSON text: " + why;
    return nullptr;
  }
  return FromVariant(*v, error, maxDepth);
}

Variant Node::ToVariant(const NodePtr& n) {
  if (!n) return {};
  switch (n->type) {
    case Type::Bool:
      return Variant(n->boolean);
    case Type::Int64:
      return Variant(n->integer);
    case Type::Double:
      return Variant(n->number);
    case Type::String:
      return Variant(n->text);
    case Type::Map: {
      Variant::Map m;
      for (auto& [k, c] : n->children) m.emplace_hint(m.end(), k, ToVariant(c));
      return Variant(std::move(m));
    }
  }
  return {};
}

std::string Node::ToJson(const NodePtr& node) {
  std::string out;
  WriteJson(node, out);
  return out;
}

bool Node::Equal(const NodePtr& a, const NodePtr& b) {
  // Trees share unchanged nodes, so this shortcut skips whole subtrees.
  if (a == b) return true;
  // Types must match exactly: Int64 1 and Double 1.0 are unequal here, although CompareValues ties
  // them.
  if (!a || !b || a->type != b->type) return false;
  switch (a->type) {
    case Type::Bool:
      return a->boolean == b->boolean;
    case Type::Int64:
      return a->integer == b->integer;
    case Type::Double:
      return a->number == b->number;
    case Type::String:
      return a->text == b->text;
    case Type::Map: {
      // With equal sizes and the same key order on both sides, one parallel walk is enough and `j`
      // cannot run past its end.
      if (a->children.size() != b->children.size()) return false;
      auto i = a->children.begin();
      auto j = b->children.begin();
      for (; i != a->children.end(); ++i, ++j)
        if (i->first != j->first || !Equal(i->second, j->second)) return false;
      return true;
    }
  }
  return false;
}

// Different ranks settle the order at once. Zero is left for equal numbers or texts, two absent
// values, the same boolean, or any two maps.
int Node::CompareValues(const Node* a, const Node* b) {
  int ra = Rank(a), rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 3) return CompareNumbers(a, b);
  if (ra == 4) {
    int c = a->text.compare(b->text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return 0;
}

// Returns the address of the pointer held inside the tree, not a copy, so the result is usable
// only while `node` and the maps on the way stay alive and unchanged. A scalar met before the path
// ends counts as absent. With no segments left to walk, the answer is `node` itself.
const NodePtr* Node::Find(const NodePtr& node, const Path& path, std::size_t from) {
  const NodePtr* cur = &node;
  for (std::size_t i = from; i < path.size(); ++i) {
    if (!*cur || (*cur)->type != Type::Map) return nullptr;
    auto it = (*cur)->children.find(path.segments()[i]);
    if (it == (*cur)->children.end()) return nullptr;
    cur = &it->second;
  }
  return *cur ? cur : nullptr;
}

// Stored data cannot be mistaken for a placeholder, since Build refuses ".sv" as an ordinary key.
bool Node::IsServerValue(const Node& n) {
  return n.type == Type::Map && n.children.size() == 1 && n.children.begin()->first == ".sv";
}

// Walks the new tree and the stored one side by side, so each increment meets the number at its
// own place. With {"a": 5} stored, writing {"a": {".sv": {"increment": 2}}} reaches "a" with
// `current` at 5 and leaves 7 there.
void Node::Prepare(NodePtr& node, uint64_t version, int64_t nowMs, const Node* current) {
  if (!node) return;
  if (IsServerValue(*node)) {
    const Node& sv = *node->children.begin()->second;
    if (sv.type == Type::Map && !sv.children.empty()) {  // {"increment": n}
      node = Number(current, *sv.children.begin()->second, version);
      return;
    }
    auto ts = std::make_shared<Node>();
    ts->type = Type::Int64;
    ts->integer = nowMs;
    ts->version = version;
    node = std::move(ts);
    return;
  }
  // The copy is shallow and shares its children, which raises their use counts. The recursion
  // therefore copies them too, and the other holder's tree stays as it was.
  if (node.use_count() > 1) node = std::make_shared<Node>(*node);
  Node* n = const_cast<Node*>(node.get());  // uniquely owned here
  n->version = version;
  for (auto& [k, c] : n->children) {
    const Node* below = nullptr;
    if (current && current->type == Type::Map) {
      auto it = current->children.find(k);
      if (it != current->children.end()) below = it->second.get();
    }
    Prepare(c, version, nowMs, below);
  }
}

bool Node::HasServerValue(const NodePtr& node) {
  if (!node || node->type != Type::Map) return false;
  if (IsServerValue(*node)) return true;
  for (auto& [k, c] : node->children)
    if (HasServerValue(c)) return true;
  return false;
}

}  // namespace cloud
