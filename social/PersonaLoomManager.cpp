#include "social/PersonaLoomManager.h"

#include "app/events/EventDispatcher.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Application.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"

namespace {
engine::Ref<PersonaLoomManager>& Found() {
  static engine::Ref<PersonaLoomManager> r;
  return r;
}
}  // namespace

PersonaLoomManager* PersonaLoomManager::Instance() {
  if (!Found()) Found() = engine::FindObjectOfType<PersonaLoomManager>();
  return Found().get();
}

void PersonaLoomManager::OnDestroy() {
  if (Found().get() == this) Found().reset();
}

void PersonaLoomManager::AddOnInitAction(std::function<void(const CallbackInitFirebaseMessage&)> callback) {
  initActions_.push_back(std::move(callback));
}
void PersonaLoomManager::AddOnLoginAction(std::function<void(const CallbackLoginMessage&)> callback) {
  loginActions_.push_back(std::move(callback));
}
void PersonaLoomManager::AddOnLogOutAction(std::function<void(const CallbackLogOut&)> callback) {
  logOutActions_.push_back(std::move(callback));
}

ProfileController& PersonaLoomManager::PROFILE_CONTROLLER() {
  if (!userLogined_) engine::Log::Error("To access PROFILE CONTROLLER - you must be logged first");
  return controller_;
}

void PersonaLoomManager::ReportInit(bool success) {
  firebaseInited_ = success;
  initReported_ = true;
  CallbackInitFirebaseMessage msg{success};
  auto actions = std::move(initActions_);
  initActions_.clear();
  for (auto& a : actions) engine::GuardCall("cloud init listener", [&] { a(msg); });
}

void PersonaLoomManager::ReportLogin(const Profile& profile) {
  userLogined_ = true;
  controller_.userData = profile;
  CallbackLoginMessage msg{true};
  auto actions = loginActions_;
  for (auto& a : actions) engine::GuardCall("sign-in listener", [&] { a(msg); });
}

void PersonaLoomManager::ReportLogOut() {
  userLogined_ = false;
  auto actions = logOutActions_;
  for (auto& a : actions) engine::GuardCall("sign-out listener", [&] { a(CallbackLogOut{}); });
}

void PersonaLoomManager::WriteProfileField(const std::string& field, const std::string& value,
                                           std::function<void(bool)> callback) {
  auto ref = cloud::Database::DefaultInstance()
                 ->GetReference(FirebaseRootUsersKey)
                 .ChildKey(engine::Application::deviceUniqueIdentifier())
                 .Child("Profile")
                 .Child(field);
  auto task = ref.SetValueAsync(value);
  engine::Ref<PersonaLoomManager> self(this);
  task->ContinueWith([self, field, value, callback](const cloud::Task& t) {
    bool ok = t.isCompletedSuccessfully();
    if (ok && self) {
      if (field == "DisplayName") self->controller_.userData.DisplayName = value;
      if (field == "AvatarUrl") self->controller_.userData.AvatarUrl = value;
      EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("ON_USER_PROFILE_UPDATED", self->controller_.userData);
    }
    if (callback) callback(ok);
  });
}

void PersonaLoomManager::SetUserDisplayName(const std::string& name, std::function<void(bool)> callback) {
  WriteProfileField("DisplayName", name, std::move(callback));
}

void PersonaLoomManager::SetUserAvatarUrl(const std::string& url, std::function<void(bool)> callback) {
  WriteProfileField("AvatarUrl", url, std::move(callback));
}

ENGINE_REGISTER_COMPONENT(PersonaLoomManager, [](auto& t) { t.template Base<engine::Component>(); });
