#pragma once
// Reading JSON that comes from outside the program (files, other players, the network) safely:
// nesting is bounded before anything walks the tree, numbers are converted only when they fit.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

/// How deep a document may nest (objects and lists) unless its reader asks for less; far above
/// anything the game writes, far below what would exhaust the stack of a recursive walk.
inline constexpr int kMaxJsonDepth = 128;

/// Parses `text`, refusing a document nested deeper than `maxDepth` containers. `comments` allows
/// // and /* */ comments. On failure the result is discarded (is_discarded()) and `error` says why.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth, bool comments = false, std::string* error = nullptr);
extern template nlohmann::json ParseJson<nlohmann::json>(std::string_view, int, bool, std::string*);
extern template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, int, bool, std::string*);

/// The deepest nesting of objects and lists in a JSON text, read without parsing it (strings are
/// skipped), so that overly deep input is refused before a reader of its own recurses into it.
std::size_t JsonDepth(std::string_view text);

/// The number as a `T` when it is a whole number within T's range (an integral 3.0 counts);
/// nullopt for anything else, so an out-of-range value never reaches a conversion.
template <class T, class Json>
std::optional<T> JsonInteger(const Json& j) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  if (j.is_number_unsigned()) {
    auto u = j.template get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<T>::max())) return std::nullopt;
    return T(u);
  }
  if (j.is_number_integer()) {
    auto i = j.template get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (i < 0 || uint64_t(i) > uint64_t(std::numeric_limits<T>::max())) return std::nullopt;
    } else {
      if (i < int64_t(std::numeric_limits<T>::min()) || i > int64_t(std::numeric_limits<T>::max())) return std::nullopt;
    }
    return T(i);
  }
  if (j.is_number_float()) {
    double d = j.template get<double>();
    // Bounds as doubles: min is a power of two (exact); max + 1 is one too, and excluded.
    double lo = double(std::numeric_limits<T>::min());
    double hiExclusive = double(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (!(d >= lo && d < hiExclusive)) return std::nullopt;
    T t = T(d);
    if (double(t) != d) return std::nullopt;  // a fraction
    return t;
  }
  return std::nullopt;
}

/// The number as a float when it is finite in single precision; nullopt otherwise.
template <class Json>
std::optional<float> JsonFloat(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  double d = j.template get<double>();
  if (!(d >= -double(std::numeric_limits<float>::max()) && d <= double(std::numeric_limits<float>::max())))
    return std::nullopt;
  return float(d);
}

/// True when `text` is well-formed UTF-8 (what a JSON text may hold): no stray or overlong
/// sequences, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
