#include "social/ProfileFirebaseController.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/OnDisconnect.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomConstants.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileController.h"

using PersonaLoom::Constants;

namespace {
void RaiseProfileUpdated(const Profile& profile) {
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnUserProfileUpdated, profile);
}
}  // namespace

void ProfileFirebaseController::InitFirebase(std::function<void(const CallbackInitFirebaseMessage&)> callback) {
  // The services initialise once per run: a later call gets the answer already known.
  if (manager_ && manager_->IsInitReported()) {
    if (callback) callback(CallbackInitFirebaseMessage{FirebaseIsInited});
    return;
  }
  if (callback) initCallbacks_.push_back(std::move(callback));
  if (initRunning_) return;
  initRunning_ = true;
  auto check = cloud::App::CheckAndFixDependenciesAsync();
  engine::Ref<ProfileFirebaseController> self(this);
  check->ContinueWith([self](const cloud::ResultTask<cloud::DependencyStatus>& t) {
    if (!self) return;
    self->initRunning_ = false;
    // Tests may report the answer directly meanwhile: one answer per run.
    bool answered = self->manager_ && self->manager_->IsInitReported();
    if (!answered && t.isCompletedSuccessfully() && t.result() == cloud::DependencyStatus::Available) {
      self->Auth = &cloud::Auth::DefaultInstance();
      self->Database = cloud::Database::DefaultInstance();
      self->Database->SetPersistenceEnabled(false);
      self->FirebaseIsInited = true;
    }
    CallbackInitFirebaseMessage msg{self->FirebaseIsInited};
    if (!answered && self->manager_) {
      self->manager_->NoteInitAnswered();
      self->manager_->OnInitActions.Raise(msg, "cloud init listener");
    }
    auto callbacks = std::move(self->initCallbacks_);
    self->initCallbacks_.clear();
    for (auto& cb : callbacks) engine::GuardCall("cloud init callback", [&] { cb(msg); });
  });
}

void ProfileFirebaseController::LogIn(const std::string& login, const std::string& password,
                                      std::function<void(const CallbackLoginMessage&)> callback) {
  CallbackLoginMessage msg;
  msg.Gredentials = UserCredentials{login, password};
  if (!Auth) {
    // Signing in needs the services; without them the answer is a failure, not a crash.
    msg.ErrorMessage = "the cloud services are not initialised";
    if (callback) callback(msg);
    return;
  }
  auto task = Auth->SignInAnonymouslyAsync();
  engine::Ref<ProfileFirebaseController> self(this);
  task->ContinueWith([self, msg, callback](const cloud::ResultTask<cloud::User>& t) mutable {
    if (t.isCanceled()) {
      msg.ErrorMessage = "SignInWithEmailAndPasswordAsync was canceled.";
    } else if (!t.isCompletedSuccessfully()) {
      msg.ErrorMessage = t.errorMessage();
    } else if (self) {
      self->UserIsLoggined = true;
      msg.IsSuccess = true;
      msg.UserID = t.result().userId;
      msg.FUser = t.result();
      if (self->manager_ && self->manager_->ProfileController) self->manager_->ProfileController->FireUser = t.result();
    }
    if (callback) callback(msg);
    if (!msg.IsSuccess || !self) return;
    if (self->manager_) self->manager_->OnLoginActions.Raise(msg, "sign-in listener");
    // Other players see this device online while it is connected, from every sign-in on.
    self->WatchConnectionState();
  });
}

void ProfileFirebaseController::LogOut(std::function<void(const CallbackLogOut&)> callback) {
  CallbackLogOut msg{true};
  if (manager_) manager_->OnLogOutActions.Raise(msg, "sign-out listener");
  if (callback) callback(msg);
  StopWatchingConnectionState();
  if (Auth) Auth->SignOut();
  if (manager_ && manager_->ProfileController) manager_->ProfileController->ClearUser();
  UserIsLoggined = false;
}

void ProfileFirebaseController::OnDestroy() {
  StopWatchingConnectionState();
  if (Auth && UserIsLoggined) Auth->SignOut();
  if (manager_ && manager_->ProfileController) manager_->ProfileController->ClearUser();
  UserIsLoggined = false;
}

cloud::DatabaseReference ProfileFirebaseController::UsersRoot() {
  if (!Database) Database = cloud::Database::DefaultInstance();
  return Database->GetReference(Constants::FirebaseRootUsersKey);
}

cloud::DatabaseReference ProfileFirebaseController::ProfileOf(const std::string& userId) {
  // Ids come from other players' records and links: one key, never a path.
  return UsersRoot().ChildKey(userId).Child(Constants::UserProfileKey);
}

void ProfileFirebaseController::GetUserData(const std::string& userID,
                                            std::function<void(const CallbackGetUserDataMessage&)> callback) {
  auto read = ProfileOf(userID).GetValueAsync();
  engine::Ref<ProfileFirebaseController> self(this);
  read->ContinueWith([self, userID, callback](const cloud::DataTask& t) {
    CallbackGetUserDataMessage msg;
    msg.IsSuccess = t.isCompletedSuccessfully();
    if (msg.IsSuccess && t.result().exists()) {
      Profile p = Profile::FromJson(t.result().GetRawJsonValue());
      if (!p.UserID.empty() && p.UserID != userID)
        engine::Log::Error("Profile of " + userID + " names another user; ignored");
      else
        msg.UserData = std::move(p);
    }
    if (callback) callback(msg);
    if (self && self->manager_) self->manager_->OnGetUserDataActions.Raise(msg, "profile read listener");
  });
}

void ProfileFirebaseController::SetUserData(const Profile& profile,
                                            std::function<void(const CallbackSetUserDataMessage&)> callback) {
  auto write = ProfileOf(profile.UserID).SetRawJsonValueAsync(profile.ToJson());
  engine::Ref<ProfileFirebaseController> self(this);
  std::string userId = profile.UserID;
  write->ContinueWith([self, userId, callback](const cloud::Task& t) {
    CallbackSetUserDataMessage msg;
    if (t.isCanceled()) {
      msg.ErrorMessage = "Set user data was canceled";
    } else if (!t.isCompletedSuccessfully()) {
      msg.ErrorMessage = "Set User Data encountered an error: " + t.errorMessage();
    } else {
      msg.IsSuccess = true;
      msg.UserID = userId;
      if (self && self->manager_) self->manager_->OnSetUserDataActions.Raise(msg, "profile write listener");
    }
    if (callback) callback(msg);
  });
}

void ProfileFirebaseController::SetUserValue(const std::string& userID, const char* field, const std::string& value,
                                             std::function<void(const CallbackSetUserValue&)> callback) {
  auto write = ProfileOf(userID).Child(field).SetValueAsync(value);
  engine::Ref<ProfileFirebaseController> self(this);
  std::string name = field;
  write->ContinueWith([self, name, value, callback](const cloud::Task& t) {
    CallbackSetUserValue msg;
    msg.IsSuccess = t.isCompletedSuccessfully();
    if (!msg.IsSuccess) {
      msg.ErrorMessage = t.isCanceled() ? std::string("cancelled") : t.errorMessage();
    } else if (self && self->manager_ && self->manager_->ProfileController) {
      Profile& own = self->manager_->ProfileController->userData;
      (name == Constants::UserDisplayNameKey ? own.DisplayName : own.AvatarUrl) = value;
      RaiseProfileUpdated(own);
    }
    if (callback) callback(msg);
  });
}

void ProfileFirebaseController::SetUserDisplayName(const std::string& userID, const std::string& value,
                                                   std::function<void(const CallbackSetUserValue&)> callback) {
  SetUserValue(userID, Constants::UserDisplayNameKey, value, std::move(callback));
}

void ProfileFirebaseController::SetUserAvatarUrl(const std::string& userID, const std::string& value,
                                                 std::function<void(const CallbackSetUserValue&)> callback) {
  SetUserValue(userID, Constants::UserAvatarUrlKey, value, std::move(callback));
}

cloud::DatabaseReference ProfileFirebaseController::GetFriendOnlineStatusReferece(const std::string& userId) {
  return UsersRoot().ChildKey(userId).Child(Constants::UserOnlineStatusKey);
}

cloud::DatabaseReference ProfileFirebaseController::GetMyIsOnlineReferece() {
  return GetFriendOnlineStatusReferece(ProfileController::DEVICE_UID()).Child(Constants::UserIsOnlineKey);
}

cloud::DatabaseReference ProfileFirebaseController::GetMyLastOnlineReferece() {
  return GetFriendOnlineStatusReferece(ProfileController::DEVICE_UID()).Child(Constants::UserLastOnlineKey);
}

cloud::DatabaseReference ProfileFirebaseController::GetFriendProfileReferece(const std::string& userId) {
  return ProfileOf(userId);
}

void ProfileFirebaseController::WatchConnectionState() {
  if (watchingConnection_) return;
  if (!Database) Database = cloud::Database::DefaultInstance();
  watchingConnection_ = true;
  connectionState_ = Database->GetReference(".info/connected");
  connectionState_.AddValueListener(cloud::ValueHandler(this, &ProfileFirebaseController::OnConnectionStateChanged));
}

void ProfileFirebaseController::StopWatchingConnectionState() {
  if (!watchingConnection_) return;
  watchingConnection_ = false;
  connectionState_.RemoveValueListener(cloud::ValueHandler(this, &ProfileFirebaseController::OnConnectionStateChanged));
}

void ProfileFirebaseController::OnConnectionStateChanged(const cloud::ValueChangedEventArgs& args) {
  if (args.databaseError) {
    engine::Log::Error(args.databaseError.message);
    return;
  }
  bool connected = args.snapshot.value().isBool() && args.snapshot.value().boolValue();
  engine::Log::Info(std::string("My Connection Status Changed To : ") + (connected ? "True" : "False"));
  if (!connected) return;
  // The time the connection was made, as every device writes it: milliseconds since 1970 UTC.
  auto now = int64_t(engine::Clock::UtcNow().SecondsSince1970() * 1000.0);
  GetMyIsOnlineReferece().OnDisconnect().SetValue(false);
  GetMyLastOnlineReferece().OnDisconnect().SetValue(cloud::Variant(now));
  GetMyIsOnlineReferece().SetValueAsync(true);
}

ENGINE_REGISTER_COMPONENT(ProfileFirebaseController, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("FirebaseIsInited", &ProfileFirebaseController::FirebaseIsInited)
      .Field("UserIsLoggined", &ProfileFirebaseController::UserIsLoggined);
});
