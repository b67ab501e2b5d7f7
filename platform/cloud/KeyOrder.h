#pragma once
// The order in which the database sorts child keys.
#include <cstdint>
#include <string_view>

namespace cloud {

/// True when `key` reads as a 32-bit integer written canonically ("0", "-7", "42"; not "007" or "+1").
bool IsIntegerKey(std::string_view key, int32_t* value = nullptr);

/// Negative, zero or positive as `a` sorts before, with or after `b`: integer-like keys first,
/// numerically, then every other key as text.
int CompareKeys(std::string_view a, std::string_view b);

/// Comparator for ordered maps keyed by child name.
struct KeyLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareKeys(a, b) < 0; }
};

}  // namespace cloud
