#pragma once
// Facade of the profile module: cloud initialisation, sign-in state and its subscriber lists, the
// own profile and its writes. Its four parts are components of the same object: the current user
// (ProfileController), the cloud controller (ProfileFirebaseController), the social login
// (ProfileFacebookController) and the sign-in flow (PersonaLoomSolution). Every cloud feature of
// the game tests IsUserLogined first.
#include <functional>
#include <string>

#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "social/ActionList.h"
#include "social/PersonaLoomConstants.h"
#include "social/PersonaLoomMessages.h"
#include "social/Profile.h"
#include "social/ProfileController.h"

class PersonaLoomSettings;
class PersonaLoomSolution;
class ProfileFirebaseController;
class ProfileFacebookController;

class PersonaLoomManager : public engine::Component {
 public:
  static constexpr const char* FirebaseRootUsersKey = PersonaLoom::Constants::FirebaseRootUsersKey;
  static constexpr const char* UserDataKey = PersonaLoom::Constants::UserDataKey;

  engine::Ref<PersonaLoomSettings> ProfileSettings;
  engine::Ref<PersonaLoomSolution> ProfileSolution;
  engine::Ref<::ProfileController> ProfileController;
  engine::Ref<ProfileFirebaseController> FirebaseController;
  engine::Ref<ProfileFacebookController> FacebookController;
  ActionList<CallbackInitFirebaseMessage> OnInitActions;
  ActionList<CallbackLoginMessage> OnLoginActions;
  ActionList<CallbackSetUserDataMessage> OnSetUserDataActions;
  ActionList<CallbackGetUserDataMessage> OnGetUserDataActions;
  ActionList<CallbackLogOut> OnLogOutActions;
  /// A facade has finished its creation.
  static bool IsInited;

  /// The facade: the cached one, else the one found among the loaded objects.
  static PersonaLoomManager* Instance();

  /// The cloud services' start-up check has succeeded.
  bool IsFirebaseInited();
  /// The anonymous sign-in has succeeded.
  bool IsUserLogined();
  /// True once the one initialisation of this run has answered, whatever the outcome.
  bool IsInitReported() const { return initReported_; }

  /// The current user; logs an error when nobody is signed in, and returns it all the same.
  ::ProfileController& PROFILE_CONTROLLER();
  /// Logs an error when the cloud services are not initialised, and returns it all the same.
  ProfileFirebaseController& FIREBASE_CONTROLLER();
  /// Logs an error when the social login is not initialised, and returns it all the same.
  ProfileFacebookController& FACEBOOK_CONTROLLER();
  PersonaLoomSettings* PROFILE_SETTING() const { return ProfileSettings.get(); }
  PersonaLoomSolution* PROFILE_SOLUTION() const { return ProfileSolution.get(); }

  void InitFirebase(std::function<void(const CallbackInitFirebaseMessage&)> callback);
  void LogIn(const std::string& login, const std::string& password,
             std::function<void(const CallbackLoginMessage&)> callback);
  void LogIn(const UserCredentials& credentials, std::function<void(const CallbackLoginMessage&)> callback);
  void LogOut(std::function<void(const CallbackLogOut&)> callback);
  /// Reads the own profile, Users/<device id>/Profile.
  void GetUserData(std::function<void(const CallbackGetUserDataMessage&)> callback);
  void GetUserDataByID(const std::string& userID, std::function<void(const CallbackGetUserDataMessage&)> callback);
  void SetUserData(const Profile& profile, std::function<void(const CallbackSetUserDataMessage&)> callback);
  /// One-field writes of the own profile; on success the own profile follows and
  /// "ON_USER_PROFILE_UPDATED" is raised with it.
  void SetUserDisplayName(const std::string& value, std::function<void(const CallbackSetUserValue&)> callback = nullptr);
  void SetUserAvatarUrl(const std::string& value, std::function<void(const CallbackSetUserValue&)> callback = nullptr);

  cloud::DatabaseReference GetFriendOnlineStatusReferece(const std::string& userId);
  cloud::DatabaseReference GetMyIsOnlineReferece();
  cloud::DatabaseReference GetMyLastOnlineReferece();
  /// Now, in UTC, written with the settings' date format.
  std::string GetSystemDate();

  ActionList<CallbackInitFirebaseMessage>::Handler AddOnInitAction(const ActionList<CallbackInitFirebaseMessage>::Handler& h) { return OnInitActions.Add(h); }
  ActionList<CallbackInitFirebaseMessage>::Handler AddOnInitAction(std::function<void(const CallbackInitFirebaseMessage&)> fn) { return OnInitActions.Add(std::move(fn)); }
  void RemoveOnInitAction(const ActionList<CallbackInitFirebaseMessage>::Handler& h) { OnInitActions.Remove(h); }
  ActionList<CallbackLoginMessage>::Handler AddOnLoginAction(const ActionList<CallbackLoginMessage>::Handler& h) { return OnLoginActions.Add(h); }
  ActionList<CallbackLoginMessage>::Handler AddOnLoginAction(std::function<void(const CallbackLoginMessage&)> fn) { return OnLoginActions.Add(std::move(fn)); }
  void RemoveOnLoginAction(const ActionList<CallbackLoginMessage>::Handler& h) { OnLoginActions.Remove(h); }
  ActionList<CallbackLogOut>::Handler AddOnLogOutAction(const ActionList<CallbackLogOut>::Handler& h) { return OnLogOutActions.Add(h); }
  ActionList<CallbackLogOut>::Handler AddOnLogOutAction(std::function<void(const CallbackLogOut&)> fn) { return OnLogOutActions.Add(std::move(fn)); }
  void RemoveOnLogOutAction(const ActionList<CallbackLogOut>::Handler& h) { OnLogOutActions.Remove(h); }
  ActionList<CallbackSetUserDataMessage>::Handler AddOnSetUserDataCompleteAction(std::function<void(const CallbackSetUserDataMessage&)> fn) { return OnSetUserDataActions.Add(std::move(fn)); }
  void RemoveOnSetUserDataCompleteAction(const ActionList<CallbackSetUserDataMessage>::Handler& h) { OnSetUserDataActions.Remove(h); }
  ActionList<CallbackGetUserDataMessage>::Handler AddOnGetUserDataCompleteAction(std::function<void(const CallbackGetUserDataMessage&)> fn) { return OnGetUserDataActions.Add(std::move(fn)); }
  void RemoveOnGetUserDataCompleteAction(const ActionList<CallbackGetUserDataMessage>::Handler& h) { OnGetUserDataActions.Remove(h); }

  // --- for tests of other parts of the game, which need the module's state without the services ---
  /// Marks the one initialisation as answered and raises the init actions.
  void ReportInit(bool success);
  /// Marks the player signed in with `profile` as the own profile and raises the sign-in actions.
  void ReportLogin(const Profile& profile);
  /// Signs out as LogOut does.
  void ReportLogOut() { LogOut(nullptr); }

  void Awake() override;
  void OnDestroy() override;

  // --- used by the cloud controller ---
  void NoteInitAnswered() { initReported_ = true; }

 private:
  /// The component of type T on this object or below it; added to this object when missing.
  template <class T>
  T* FindOrAdd();
  bool initReported_ = false;
};
