#pragma once
#include <string>

namespace cloud {

/// A signed-in user of the sign-in service. Its id is the service's, not the device's.
struct User {
  std::string userId;
  bool isAnonymous = true;
};

}  // namespace cloud
