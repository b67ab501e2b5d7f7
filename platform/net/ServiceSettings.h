#pragma once
// Account-bound values of the outside services (ad app key, social app id, store key) and the
// stand-ins' configured outcomes live in one JSON file in the data folder, never in the code:
//   <data dir>/services.json   {"store": {...}, "ads": {...}, "social_login": {...}}
// over the shipped defaults in assets/services.json (same shape), key by key.
#include <string>
#include <string_view>

#include "platform/net/Json.h"

namespace net {

class ServiceSettings {
 public:
  /// The file's path in the current data folder.
  static std::string Path();
  /// The shipped defaults.
  static std::string DefaultsPath();
  /// One section, the player's keys over the defaults; {} when both are missing or broken.
  static Json Section(std::string_view name);
};

}  // namespace net
