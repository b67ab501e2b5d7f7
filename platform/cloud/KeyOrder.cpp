/*
 * Orders child keys the way the database does, by first deciding whether a key is a canonical
 * 32-bit integer.
 */
#include "platform/cloud/KeyOrder.h"

#include <limits>

namespace cloud {

bool IsIntegerKey(std::string_view key, int32_t* value) {
  // The longest int32, "-2147483648", has 11 characters; the cap also keeps the int64 sum below
  // from overflowing.
  if (key.empty() || key.size() > 11) return false;
  std::size_t i = 0;
  bool negative = false;
  if (key[0] == '-') {
    negative = true;
    i = 1;
    if (key.size() == 1) return false;
  }
  if (key[i] == '0' && key.size() > i + 1) return false;  // leading zeros are text
  if (negative && key[i] == '0') return false;            // "-0" is text
  int64_t n = 0;
  for (; i < key.size(); ++i) {
    char c = key[i];
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (negative) n = -n;
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
  if (value) *value = int32_t(n);
  return true;
}

int CompareKeys(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  int32_t ia = 0, ib = 0;
  bool na = IsIntegerKey(a, &ia), nb = IsIntegerKey(b, &ib);
  // Canonical spelling gives each integer one text, so two different keys cannot tie here.
  if (na && nb) return ia < ib ? -1 : (ia > ib ? 1 : 0);
  if (na) return -1;
  if (nb) return 1;
  return a.compare(b) < 0 ? -1 : 1;
}

}  // namespace cloud
