#pragma once
// Result records of the profile module: made fresh for each call, filled on the main thread and
// handed to the caller's callback and to the matching action list of the facade.
#include <optional>
#include <string>

#include "platform/cloud/User.h"
#include "social/Profile.h"

/// What a sign-in request carries; anonymous sign-in sends neither, it only echoes them.
struct UserCredentials {
  std::string UserLogin;
  std::string UserPassword;
};

struct CallbackInitFirebaseMessage {
  bool IsSuccess = false;
};

struct CallbackLoginMessage {
  bool IsSuccess = false;
  std::string ErrorMessage{};
  /// The sign-in service's user id (not the device id, which keys the player's records).
  std::string UserID{};
  UserCredentials Gredentials{};
  /// The signed-in user, on success.
  std::optional<cloud::User> FUser{};
};

struct CallbackGetUserDataMessage {
  bool IsSuccess = false;
  /// The profile read; empty when the location holds nothing or the read failed.
  Profile UserData;
};

struct CallbackSetUserDataMessage {
  bool IsSuccess = false;
  std::string ErrorMessage{};
  std::string UserID{};
};

struct CallbackSetUserValue {
  bool IsSuccess = false;
  std::string ErrorMessage{};
};

struct CallbackLogOut {
  bool IsSuccess = false;
};

/// A profile picture fetched from file storage (the game keeps no pictures there).
struct CallbackGetProfileImage {
  bool IsSuccess = false;
  std::string ImageBytes{};
  std::string DownloadUrl{};
};
