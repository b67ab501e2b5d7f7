#pragma once
// The profile module's cloud controller: initialisation, anonymous sign-in, the profile records
// and the presence protocol. Reached through the facade (PersonaLoomManager); every answer comes
// on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/ValueChangedEventArgs.h"
#include "platform/engine/Component.h"
#include "social/PersonaLoomMessages.h"
#include "social/Profile.h"

namespace cloud {
class Auth;
class Database;
}
class PersonaLoomManager;

class ProfileFirebaseController : public engine::Component {
 public:
  /// The anonymous sign-in service, taken at initialisation.
  cloud::Auth* Auth = nullptr;
  /// The realtime database, taken at initialisation (local persistence off).
  std::shared_ptr<cloud::Database> Database;
  bool FirebaseIsInited = false;
  bool UserIsLoggined = false;

  /// Runs the services' start-up check once per run; raises the init actions, then calls
  /// `callback`. A call after the answer gets that answer at once and raises nothing.
  void InitFirebase(std::function<void(const CallbackInitFirebaseMessage&)> callback);
  /// Signs in anonymously; `login` and `password` are only echoed in the answer. On success the
  /// callback runs first, then the sign-in actions.
  void LogIn(const std::string& login, const std::string& password,
             std::function<void(const CallbackLoginMessage&)> callback);
  /// Raises the sign-out actions, calls `callback`, then signs out (the game never calls it).
  void LogOut(std::function<void(const CallbackLogOut&)> callback);

  /// One read of Users/<userID>/Profile. A record whose UserID is not the id of its place is
  /// refused (logged) and reads as no profile.
  void GetUserData(const std::string& userID, std::function<void(const CallbackGetUserDataMessage&)> callback);
  /// The whole record as raw JSON at Users/<profile.UserID>/Profile.
  void SetUserData(const Profile& profile, std::function<void(const CallbackSetUserDataMessage&)> callback);
  void SetUserDisplayName(const std::string& userID, const std::string& value,
                          std::function<void(const CallbackSetUserValue&)> callback);
  void SetUserAvatarUrl(const std::string& userID, const std::string& value,
                        std::function<void(const CallbackSetUserValue&)> callback);

  cloud::DatabaseReference GetFriendOnlineStatusReferece(const std::string& userId);
  cloud::DatabaseReference GetMyIsOnlineReferece();
  cloud::DatabaseReference GetMyLastOnlineReferece();
  cloud::DatabaseReference GetFriendProfileReferece(const std::string& userId);

  /// Watches the connection state (once; later calls do nothing) and keeps the presence record:
  /// at every connection, IsOnline true now, and false with the connection's start time as
  /// LastOnline when the service loses this client.
  void WatchConnectionState();
  void StopWatchingConnectionState();
  /// One connection-state event (the presence protocol's step).
  void OnConnectionStateChanged(const cloud::ValueChangedEventArgs& args);

  void OnDestroy() override;

  // --- set by the facade ---
  void SetManager(PersonaLoomManager* manager) { manager_ = manager; }

 private:
  cloud::DatabaseReference UsersRoot();
  cloud::DatabaseReference ProfileOf(const std::string& userId);
  void SetUserValue(const std::string& userID, const char* field, const std::string& value,
                    std::function<void(const CallbackSetUserValue&)> callback);

  engine::Ref<PersonaLoomManager> manager_;
  std::vector<std::function<void(const CallbackInitFirebaseMessage&)>> initCallbacks_;
  bool initRunning_ = false;
  cloud::DatabaseReference connectionState_;
  bool watchingConnection_ = false;
};
