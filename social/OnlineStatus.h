#pragma once
// A user's presence as read from Users/<id>/OnlineStatus.
#include <cstdint>
#include <string_view>

struct OnlineStatus {
  bool IsOnline = false;
  /// The start of the user's last connection, in milliseconds since 1970 UTC; 0 when unknown
  /// (never connected, or an older record that kept the time as text).
  int64_t LastOnline = 0;

  /// Reads the stored form {"IsOnline": bool, "LastOnline": ms}; never throws.
  static OnlineStatus FromJson(std::string_view json);
};
