#include "social/PersonaLoomManager.h"

#include "platform/cloud/Auth.h"
#include "platform/cloud/Database.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomSettings.h"
#include "social/PersonaLoomSolution.h"
#include "social/ProfileFacebookController.h"
#include "social/ProfileFirebaseController.h"

bool PersonaLoomManager::IsInited = false;

namespace {
engine::Ref<PersonaLoomManager>& Cached() {
  static engine::Ref<PersonaLoomManager> r;
  return r;
}
}  // namespace

PersonaLoomManager* PersonaLoomManager::Instance() {
  if (!Cached()) Cached() = engine::FindObjectOfType<PersonaLoomManager>();
  return Cached().get();
}

template <class T>
T* PersonaLoomManager::FindOrAdd() {
  if (T* c = gameObject()->GetComponentInChildren<T>(true)) return c;
  // Tests of other parts put the facade alone on an object; it still works whole.
  return gameObject()->AddComponent<T>();
}

void PersonaLoomManager::Awake() {
  if (Cached() && Cached().get() != this && IsInited) {
    engine::Destroy(gameObject());
    return;
  }
  ProfileSettings = PersonaLoomSettings::Load();
  ProfileController = FindOrAdd<::ProfileController>();
  FirebaseController = FindOrAdd<ProfileFirebaseController>();
  FacebookController = FindOrAdd<ProfileFacebookController>();
  ProfileSolution = FindOrAdd<PersonaLoomSolution>();
  FirebaseController->SetManager(this);
  IsInited = true;
}

void PersonaLoomManager::OnDestroy() {
  if (Cached().get() == this) {
    Cached().reset();
    IsInited = false;
  }
}

bool PersonaLoomManager::IsFirebaseInited() {
  if (!FirebaseController) FirebaseController = gameObject()->GetComponentInChildren<ProfileFirebaseController>(true);
  return FirebaseController && FirebaseController->FirebaseIsInited;
}

bool PersonaLoomManager::IsUserLogined() { return FirebaseController && FirebaseController->UserIsLoggined; }

::ProfileController& PersonaLoomManager::PROFILE_CONTROLLER() {
  if (!IsUserLogined()) engine::Log::Error("To access PROFILE CONTROLLER - you must be logged first");
  return *ProfileController;
}

ProfileFirebaseController& PersonaLoomManager::FIREBASE_CONTROLLER() {
  if (!IsFirebaseInited())
    engine::Log::Error("To access FIREBASE CONTROLLER - you must be inited first. Call init method");
  return *FirebaseController;
}

ProfileFacebookController& PersonaLoomManager::FACEBOOK_CONTROLLER() {
  if (!FacebookController->IsFacebookInited())
    engine::Log::Error("To access FACEBOOK CONTROLLER - you must be inited first. Call init method");
  return *FacebookController;
}

void PersonaLoomManager::InitFirebase(std::function<void(const CallbackInitFirebaseMessage&)> callback) {
  FirebaseController->InitFirebase(std::move(callback));
}

void PersonaLoomManager::LogIn(const std::string& login, const std::string& password,
                               std::function<void(const CallbackLoginMessage&)> callback) {
  FirebaseController->LogIn(login, password, std::move(callback));
}

void PersonaLoomManager::LogIn(const UserCredentials& credentials,
                               std::function<void(const CallbackLoginMessage&)> callback) {
  LogIn(credentials.UserLogin, credentials.UserPassword, std::move(callback));
}

void PersonaLoomManager::LogOut(std::function<void(const CallbackLogOut&)> callback) {
  FirebaseController->LogOut(std::move(callback));
}

void PersonaLoomManager::GetUserData(std::function<void(const CallbackGetUserDataMessage&)> callback) {
  FirebaseController->GetUserData(::ProfileController::DEVICE_UID(), std::move(callback));
}

void PersonaLoomManager::GetUserDataByID(const std::string& userID,
                                         std::function<void(const CallbackGetUserDataMessage&)> callback) {
  FirebaseController->GetUserData(userID, std::move(callback));
}

void PersonaLoomManager::SetUserData(const Profile& profile,
                                     std::function<void(const CallbackSetUserDataMessage&)> callback) {
  FirebaseController->SetUserData(profile, std::move(callback));
}

void PersonaLoomManager::SetUserDisplayName(const std::string& value,
                                            std::function<void(const CallbackSetUserValue&)> callback) {
  FirebaseController->SetUserDisplayName(::ProfileController::DEVICE_UID(), value, std::move(callback));
}

void PersonaLoomManager::SetUserAvatarUrl(const std::string& value,
                                          std::function<void(const CallbackSetUserValue&)> callback) {
  FirebaseController->SetUserAvatarUrl(::ProfileController::DEVICE_UID(), value, std::move(callback));
}

cloud::DatabaseReference PersonaLoomManager::GetFriendOnlineStatusReferece(const std::string& userId) {
  return FirebaseController->GetFriendOnlineStatusReferece(userId);
}

cloud::DatabaseReference PersonaLoomManager::GetMyIsOnlineReferece() { return FirebaseController->GetMyIsOnlineReferece(); }

cloud::DatabaseReference PersonaLoomManager::GetMyLastOnlineReferece() {
  return FirebaseController->GetMyLastOnlineReferece();
}

std::string PersonaLoomManager::GetSystemDate() {
  std::string pattern = ProfileSettings ? ProfileSettings->SystemDateFormat : std::string("yyyy/MM/dd HH:mm:ss");
  // Shared between devices: the same text whatever the device's culture.
  return engine::format::Date(engine::Clock::UtcNow(), pattern, engine::format::Culture::Get("en-US"));
}

void PersonaLoomManager::ReportInit(bool success) {
  FirebaseController->FirebaseIsInited = success;
  if (success) {
    FirebaseController->Auth = &cloud::Auth::DefaultInstance();
    FirebaseController->Database = cloud::Database::DefaultInstance();
  }
  initReported_ = true;
  OnInitActions.Raise(CallbackInitFirebaseMessage{success}, "cloud init listener");
}

void PersonaLoomManager::ReportLogin(const Profile& profile) {
  FirebaseController->UserIsLoggined = true;
  ProfileController->FireUser = cloud::User{"test-user", true};
  ProfileController->userData = profile;
  CallbackLoginMessage msg;
  msg.IsSuccess = true;
  msg.UserID = "test-user";
  msg.FUser = ProfileController->FireUser;
  OnLoginActions.Raise(msg, "sign-in listener");
}

ENGINE_REGISTER_COMPONENT(PersonaLoomManager, [](auto& t) { t.template Base<engine::Component>(); });
