#pragma once
// Facade of the profile module: cloud initialisation, sign-in state and listeners, profile writes.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "social/PersonaLoomMessages.h"
#include "social/Profile.h"

/// Holds the signed-in user's profile.
struct ProfileController {
  Profile userData;
};

class PersonaLoomManager : public engine::Component {
 public:
  static constexpr const char* FirebaseRootUsersKey = "Users";
  static constexpr const char* UserDataKey = "Data";

  /// The facade, found once among the loaded objects and kept.
  static PersonaLoomManager* Instance();

  bool IsFirebaseInited() const { return firebaseInited_; }
  /// True once the one initialisation attempt of this run has answered.
  bool IsInitReported() const { return initReported_; }
  bool IsUserLogined() const { return userLogined_; }
  void AddOnInitAction(std::function<void(const CallbackInitFirebaseMessage&)> callback);
  void AddOnLoginAction(std::function<void(const CallbackLoginMessage&)> callback);
  void AddOnLogOutAction(std::function<void(const CallbackLogOut&)> callback);
  ProfileController& PROFILE_CONTROLLER();
  void SetUserDisplayName(const std::string& name, std::function<void(bool)> callback = nullptr);
  void SetUserAvatarUrl(const std::string& url, std::function<void(bool)> callback = nullptr);

  // Called by the sign-in solution.
  void ReportInit(bool success);
  void ReportLogin(const Profile& profile);
  void ReportLogOut();

  void OnDestroy() override;

 private:
  void WriteProfileField(const std::string& field, const std::string& value, std::function<void(bool)> callback);
  bool firebaseInited_ = false, initReported_ = false, userLogined_ = false;
  ProfileController controller_;
  std::vector<std::function<void(const CallbackInitFirebaseMessage&)>> initActions_;
  std::vector<std::function<void(const CallbackLoginMessage&)>> loginActions_;
  std::vector<std::function<void(const CallbackLogOut&)>> logOutActions_;
};
