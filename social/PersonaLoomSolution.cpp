#include "social/PersonaLoomSolution.h"

#include "app/events/EventDispatcher.h"
#include "data/GamePlayData.h"
#include "app/startup/LoadingOnces.h"
#include "app/startup/Splash.h"
#include "platform/cloud/App.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomManager.h"

namespace {
engine::Ref<PersonaLoomSolution>& Found() {
  static engine::Ref<PersonaLoomSolution> r;
  return r;
}

cloud::DatabaseReference ProfileRef() {
  return cloud::Database::DefaultInstance()
      ->GetReference(PersonaLoomManager::FirebaseRootUsersKey)
      .ChildKey(engine::Application::deviceUniqueIdentifier())
      .Child("Profile");
}
}  // namespace

PersonaLoomSolution* PersonaLoomSolution::Instance() {
  if (!Found()) Found() = engine::FindObjectOfType<PersonaLoomSolution>();
  return Found().get();
}

void PersonaLoomSolution::OnDestroy() {
  if (Found().get() == this) Found().reset();
}

void PersonaLoomSolution::Start() {
  // The module initialises once per run.
  auto check = cloud::App::CheckAndFixDependenciesAsync();
  engine::Ref<PersonaLoomSolution> self(this);
  check->ContinueWith([self](const cloud::ResultTask<cloud::DependencyStatus>& t) {
    bool ok = t.isCompletedSuccessfully() && t.result() == cloud::DependencyStatus::Available;
    if (!ok) engine::Log::Error("Could not resolve all cloud dependencies");
    if (PersonaLoomManager* m = PersonaLoomManager::Instance()) m->ReportInit(ok);
  });
}

void PersonaLoomSolution::CheckLogin() {
  int attempt = ++attempt_;
  answered_ = false;
  CancelInvoke("LoginTimeOut");
  Invoke("LoginTimeOut", kLoginTimeOut, &PersonaLoomSolution::LoginTimeOut);
  auto task = cloud::Auth::DefaultInstance().SignInAnonymouslyAsync();
  engine::Ref<PersonaLoomSolution> self(this);
  task->ContinueWith([self, attempt](const cloud::ResultTask<cloud::User>& t) {
    if (!self) return;
    if (t.isCompletedSuccessfully())
      self->LoginSucceeded(attempt);
    else
      self->LoginFailed(attempt, t.isCanceled() ? std::string("cancelled") : t.errorMessage());
  });
}

void PersonaLoomSolution::LoginTimeOut() {
  if (answered_) return;
  answered_ = true;
  engine::Log::Info("Fail to Login : wait too long!");
  if (LoadingOnces::Instance) LoadingOnces::Instance->LoadDataFromLocal();
}

void PersonaLoomSolution::LoginFailed(int attempt, const std::string& message) {
  if (attempt != attempt_ || answered_) return;
  answered_ = true;
  CancelInvoke("LoginTimeOut");
  engine::Log::Info("Fail to Login : " + message);
  if (LoadingOnces::Instance) LoadingOnces::Instance->LoadDataFromLocal();
}

void PersonaLoomSolution::LoginSucceeded(int attempt) {
  if (attempt != attempt_ || answered_) {
    // Too late: the player already has the offline prompt; a retry signs in again.
    engine::Log::Info("Late sign-in answer ignored");
    return;
  }
  answered_ = true;
  CancelInvoke("LoginTimeOut");
  GamePlayData::Instance().SetIsOffline(false);
  auto get = ProfileRef().GetValueAsync();
  engine::Ref<PersonaLoomSolution> self(this);
  get->ContinueWith([self](const cloud::ResultTask<cloud::DataSnapshot>& t) {
    if (!self) return;
    Profile p;
    if (t.isCompletedSuccessfully()) {
      const cloud::DataSnapshot& s = t.result();
      p.UserID = s.Child("UserID").ToString();
      p.DisplayName = s.Child("DisplayName").ToString();
      p.AvatarUrl = s.Child("AvatarUrl").ToString();
      p.CountryCode = s.Child("CountryCode").ToString();
    }
    if (p.UserID.empty() || p.DisplayName.empty()) {
      // First sign-in: store the same profile the player had offline.
      p = GamePlayData::Instance().GetSelfPlayerInfo();
      ProfileRef().SetValueAsync(cloud::Variant::FromMap({{"UserID", p.UserID},
                                                          {"DisplayName", p.DisplayName},
                                                          {"AvatarUrl", p.AvatarUrl},
                                                          {"CountryCode", p.CountryCode}}));
    }
    self->FinishLogin(p);
  });
}

void PersonaLoomSolution::FinishLogin(const Profile& profile) {
  if (Splash::Instance) Splash::Instance->HideOffLineBtn();
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_Player_Offline");
  if (PersonaLoomManager* m = PersonaLoomManager::Instance()) m->ReportLogin(profile);
}

ENGINE_REGISTER_COMPONENT(PersonaLoomSolution, [](auto& t) { t.template Base<engine::Component>(); });
