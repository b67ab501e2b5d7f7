#pragma once
// A database value as callers see it: nothing, a boolean, a 64-bit integer, a double, a text or a map.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cloud/KeyOrder.h"
#include "platform/cloud/Path.h"

namespace cloud {

class Variant {
 public:
  enum class Type { Null, Bool, Int64, Double, String, Map };
  using Map = std::map<std::string, Variant, KeyLess>;

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool b) : type_(Type::Bool), bool_(b) {}
  Variant(int i) : type_(Type::Int64), int_(i) {}
  Variant(unsigned i) : type_(Type::Int64), int_(i) {}
  Variant(long i) : type_(Type::Int64), int_(i) {}
  Variant(long long i) : type_(Type::Int64), int_(i) {}
  /// Counts above the 64-bit signed range are stored as the largest such integer.
  Variant(unsigned long i) : type_(Type::Int64), int_(i > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(i)) {}
  Variant(unsigned long long i) : type_(Type::Int64), int_(i > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(i)) {}
  Variant(double d) : type_(Type::Double), double_(d) {}
  Variant(float f) : type_(Type::Double), double_(f) {}
  Variant(const char* s) : type_(Type::String), string_(s) {}
  Variant(std::string s) : type_(Type::String), string_(std::move(s)) {}
  Variant(std::string_view s) : type_(Type::String), string_(s) {}
  Variant(Map m) : type_(Type::Map), map_(std::move(m)) {}
  /// A map from key/value pairs: Variant::FromMap({{"Score", 1.5}, {"Bet", 10}}).
  static Variant FromMap(std::initializer_list<std::pair<const std::string, Variant>> entries);
  /// Parses JSON text (arrays become maps keyed "0", "1", ...); nullopt (and `error`) when it is
  /// not JSON or nests deeper than `maxDepth`.
  static std::optional<Variant> FromJson(std::string_view json, int maxDepth = 2 * int(kMaxDepth),
                                         std::string* error = nullptr);

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isInt64() const { return type_ == Type::Int64; }
  bool isDouble() const { return type_ == Type::Double; }
  bool isNumber() const { return type_ == Type::Int64 || type_ == Type::Double; }
  bool isString() const { return type_ == Type::String; }
  bool isMap() const { return type_ == Type::Map; }

  bool boolValue() const { return type_ == Type::Bool && bool_; }
  /// The integer; a double is truncated (and held to the 64-bit range); anything else gives 0.
  int64_t int64Value() const;
  /// The number as a double; anything else gives 0.
  double doubleValue() const;
  /// The text of a string value (empty for other types; see ToString for a printed form).
  const std::string& stringValue() const { return string_; }
  const Map& map() const { return map_; }
  Map& map() { return map_; }

  /// The value as text, the same in every culture: integers in decimal, doubles with "." and the
  /// shortest digits that read back exactly, booleans "True"/"False", maps as JSON, null as "".
  std::string ToString() const;
  /// Compact JSON; maps keep key order.
  std::string ToJson() const;

  bool operator==(const Variant& o) const;
  bool operator!=(const Variant& o) const { return !(*this == o); }

 private:
  Type type_ = Type::Null;
  bool bool_ = false;
  int64_t int_ = 0;
  double double_ = 0;
  std::string string_;
  Map map_;
};

}  // namespace cloud
