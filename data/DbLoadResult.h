#pragma once
#include <string>

/// How copying and opening the configuration database went, for the start-up screen.
struct DbLoadResult {
  bool IsSuccess = false;
  /// What failed, for the log.
  std::string ErrorMessage;
  /// What the player is told, in the device's language.
  std::string PlayerMessage;
};
