#pragma once
// Account-bound values of the outside services (ad app key, social app id, store key) and the
// stand-ins' configured outcomes live in one JSON file in the data folder, never in the code:
//   <data dir>/services.json   {"store": {...}, "ads": {...}, "social_login": {...}}
#include <string>
#include <string_view>

#include "platform/net/Json.h"

namespace net {

class ServiceSettings {
 public:
  /// The file's path in the current data folder.
  static std::string Path();
  /// One section of the file; {} when the file, the section or the JSON is missing or broken.
  static Json Section(std::string_view name);
};

}  // namespace net
