#pragma once
// The social login of the profile module: set up after the first cloud sign-in of the run, the
// login kept on the device restored silently, the login with read permissions, and the player's
// first name and picture taken into the cloud profile.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

class ProfileFacebookController : public engine::Behaviour {
 public:
  /// The read permissions asked for, in this order.
  static const std::vector<std::string> FacebookPermissions;

  /// The social login service is initialised.
  bool IsFacebookInited() const;
  /// A social user is logged in on this device.
  bool IsUserLoggined() const;
  /// Logs in (or, when already logged in, refreshes the details) and answers whether a user is
  /// logged in: false when the service is not initialised, cancelled or failed.
  void LogIn(std::function<void(bool)> callback);
  /// Asks for the first name and picture; when both are present and acceptable, the player is
  /// signed in, the own profile has been read and either differs, both replace the profile's.
  void SetFacebookUserDetails();
  void LogOut();

  void Start() override;

 private:
  void SetUpSdk();
  void AfterInit();
};
