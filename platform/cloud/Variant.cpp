/*
 * Converts database values to and from JSON and gives their number, text and equality forms.
 * Parsing goes through FromJsonValue, which drops nulls and empty containers, so what is read may
 * not print back as the same text. Printing goes through WriteJson, which walks maps itself and
 * leaves single values to the JSON library.
 */
#include "platform/cloud/Variant.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"

namespace cloud {
namespace {
Variant FromJsonValue(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean:
      return Variant(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
      return Variant(j.get<int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      // The parser marks non-negative integers as unsigned, so a plain 5 comes through here and
      // becomes an Int64. 9223372036854775808 is one too large for that and becomes a double.
      if (u <= uint64_t(INT64_MAX)) return Variant(int64_t(u));
      return Variant(double(u));
    }
    case nlohmann::json::value_t::number_float:
      return Variant(j.get<double>());
    case nlohmann::json::value_t::string:
      return Variant(j.get<std::string>());
    case nlohmann::json::value_t::object: {
      Variant::Map m;
      for (auto it = j.begin(); it != j.end(); ++it) {
        Variant v = FromJsonValue(it.value());
        if (!v.isNull()) m.emplace(it.key(), std::move(v));
      }
      // Emptiness spreads upwards: in {"a":{"b":null}} the inner map ends up empty and turns null,
      // so "a" is dropped and the whole value is null.
      return m.empty() ? Variant() : Variant(std::move(m));
    }
    case nlohmann::json::value_t::array: {
      Variant::Map m;
      for (std::size_t i = 0; i < j.size(); ++i) {
        Variant v = FromJsonValue(j[i]);
        // Keys keep the original positions, so [5,null,7] becomes {"0":5,"2":7}.
        if (!v.isNull()) m.emplace(std::to_string(i), std::move(v));
      }
      return m.empty() ? Variant() : Variant(std::move(m));
    }
    default:
      return Variant();
  }
}

nlohmann::json ToJsonValue(const Variant& v) {
  switch (v.type()) {
    case Variant::Type::Null:
      return nullptr;
    case Variant::Type::Bool:
      return v.boolValue();
    case Variant::Type::Int64:
      return v.int64Value();
    case Variant::Type::Double:
      return v.doubleValue();
    case Variant::Type::String:
      return v.stringValue();
    case Variant::Type::Map: {
      nlohmann::json o = nlohmann::json::object();
      for (auto& [k, c] : v.map()) o[k] = ToJsonValue(c);
      return o;
    }
  }
  return nullptr;
}

// Objects are emitted in the map's key order, which nlohmann's sorted object would lose for
// integer-like keys, so maps are written by hand.
void WriteJson(const Variant& v, std::string& out) {
  if (v.isMap()) {
    out += '{';
    bool first = true;
    for (auto& [k, c] : v.map()) {
      if (!first) out += ',';
      first = false;
      // Dumping the key as a JSON string adds the quotes and escapes.
      out += nlohmann::json(k).dump();
      out += ':';
      WriteJson(c, out);
    }
    out += '}';
    return;
  }
  // The replace handler puts a substitute character in place of invalid UTF-8, where the default
  // handler would throw.
  out += ToJsonValue(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

Variant Variant::FromMap(std::initializer_list<std::pair<const std::string, Variant>> entries) {
  return Variant(Map(entries));
}

std::optional<Variant> Variant::FromJson(std::string_view json, int maxDepth, std::string* error) {
  // Depth-limited, as FromJsonValue (and whoever walks the value) recurses.
  auto j = engine::ParseJson(json, maxDepth, false, error);
  // nullopt stands for a parse failure only; the valid text "null" gives a Variant that is null.
  if (j.is_discarded()) return std::nullopt;
  return FromJsonValue(j);
}

int64_t Variant::int64Value() const {
  if (type_ == Type::Int64) return int_;
  // NaN and the infinities give 0, like the types that are not numbers.
  if (type_ != Type::Double || !std::isfinite(double_)) return 0;
  // Other players' numbers can be anything; beyond the range the nearest end is what fits.
  if (double_ >= 9223372036854775808.0) return INT64_MAX;
  // Converting a double outside the integer range is undefined behaviour, so both ends are handled
  // before the cast.
  if (double_ <= -9223372036854775808.0) return INT64_MIN;
  // The cast cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
  return int64_t(double_);
}

double Variant::doubleValue() const {
  if (type_ == Type::Double) return double_;
  if (type_ == Type::Int64) return double(int_);
  return 0;
}

std::string Variant::ToString() const {
  switch (type_) {
    case Type::Null:
      return {};
    case Type::Bool:
      return bool_ ? "True" : "False";
    case Type::Int64:
      return std::to_string(int_);
    case Type::Double: {
      char buf[64];
      // to_chars ignores the locale and writes no terminator, so the string is built from the
      // returned end pointer.
      auto r = std::to_chars(buf, buf + sizeof buf, double_);
      return std::string(buf, r.ptr);
    }
    case Type::String:
      return string_;
    case Type::Map:
      return ToJson();
  }
  return {};
}

std::string Variant::ToJson() const {
  std::string out;
  WriteJson(*this, out);
  return out;
}

bool Variant::operator==(const Variant& o) const {
  // Types must match before values are compared, so the integer 1 and the double 1.0 are not
  // equal.
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::Null:
      return true;
    case Type::Bool:
      return bool_ == o.bool_;
    case Type::Int64:
      return int_ == o.int_;
    case Type::Double:
      return double_ == o.double_;
    case Type::String:
      return string_ == o.string_;
    case Type::Map:
      return map_ == o.map_;
  }
  return false;
}

}  // namespace cloud
