#pragma once
// What the social login answers.
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Json.h"

namespace social_login {

struct AccessToken {
  std::string userId;
  std::vector<std::string> permissions;
};

struct LoginResult {
  bool cancelled = false;
  /// Set when the login failed.
  std::string error;
  /// The answer as JSON text, on success.
  std::string rawResult;
  std::optional<AccessToken> accessToken;
};

/// The login kept on the device from an earlier run.
struct LoginStatusResult {
  bool failed = true;
  std::string error;
  std::optional<AccessToken> accessToken;
};

struct GraphResult {
  std::string error;
  bool cancelled = false;
  /// The answer's fields, in the order asked for.
  net::Json resultDictionary;
  std::string rawResult;
};

enum class HttpMethod { GET, POST };

/// How a login prompt ends.
enum class LoginOutcome { Success, Cancel, Error };

}  // namespace social_login
