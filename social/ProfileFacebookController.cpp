#include "social/ProfileFacebookController.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/social_login/SocialLogin.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileRules.h"

const std::vector<std::string> ProfileFacebookController::FacebookPermissions = {"gaming_profile",
                                                                                 "gaming_user_picture"};

namespace {
social_login::SocialLogin& Sdk() { return social_login::SocialLogin::Instance(); }
}  // namespace

bool ProfileFacebookController::IsFacebookInited() const { return Sdk().IsInitialized(); }

bool ProfileFacebookController::IsUserLoggined() const { return Sdk().IsLoggedIn(); }

void ProfileFacebookController::Start() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  // The social login is never set up before the first cloud sign-in of the run.
  if (m->IsUserLogined()) {
    SetUpSdk();
    return;
  }
  engine::Ref<ProfileFacebookController> self(this);
  m->AddOnLoginAction([self](const CallbackLoginMessage& msg) {
    if (self && msg.IsSuccess) self->SetUpSdk();
  });
}

void ProfileFacebookController::SetUpSdk() {
  if (IsFacebookInited()) {
    AfterInit();
    return;
  }
  engine::Ref<ProfileFacebookController> self(this);
  Sdk().Init([self] {
    engine::Log::Info("Facebook successfully initialized");
    if (self && self->IsFacebookInited()) self->AfterInit();
  });
}

void ProfileFacebookController::AfterInit() {
  Sdk().ActivateApp();
  engine::Ref<ProfileFacebookController> self(this);
  Sdk().RetrieveLoginStatus([self](const social_login::LoginStatusResult& status) {
    // A player who logged in earlier gets the details refreshed at every start.
    if (self && !status.failed) self->SetFacebookUserDetails();
  });
}

void ProfileFacebookController::LogIn(std::function<void(bool)> callback) {
  auto answer = [callback](bool ok) {
    if (callback) callback(ok);
  };
  if (!IsFacebookInited()) return answer(false);
  if (IsUserLoggined()) {
    SetFacebookUserDetails();
    return answer(true);
  }
  engine::Ref<ProfileFacebookController> self(this);
  Sdk().LogInWithReadPermissions(FacebookPermissions, [self, answer](const social_login::LoginResult& result) {
    if (result.cancelled) {
      engine::Log::Error("Facebook login was cancelled");
      return answer(false);
    }
    if (!result.error.empty()) {
      engine::Log::Error("Error happened during Facebook login: " + result.error);
      return answer(false);
    }
    engine::Log::Info("Logged in to Facebook: " + result.rawResult);
    if (self) self->SetFacebookUserDetails();
    answer(true);
  });
}

void ProfileFacebookController::SetFacebookUserDetails() {
  Sdk().API("me?fields=first_name,picture", social_login::HttpMethod::GET, [](const social_login::GraphResult& r) {
    engine::Log::Info(r.resultDictionary.dump());
    std::string name = net::TextAt(r.resultDictionary, {"first_name"});
    std::string picture = net::TextAt(r.resultDictionary, {"picture", "data", "url"});
    if (name.empty() || picture.empty()) return;
    // Both reach every other player: a name that is text only, a picture fetched over https.
    if (!ProfileRules::IsAcceptableDisplayName(name) || !ProfileRules::IsAcceptablePictureUrl(picture)) {
      engine::Log::Warning("Social login details refused: the name or the picture address is not acceptable");
      return;
    }
    PersonaLoomManager* m = PersonaLoomManager::Instance();
    if (!m || !m->IsUserLogined()) return;
    Profile& own = m->ProfileController->userData;
    if (own.empty()) return;  // the own profile has not been read yet
    if (own.DisplayName == name && own.AvatarUrl == picture) return;
    own.DisplayName = name;
    own.AvatarUrl = picture;
    m->SetUserData(own, nullptr);
    if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(picture, nullptr);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnUserProfileUpdated, own);
  });
}

void ProfileFacebookController::LogOut() { Sdk().LogOut(); }

ENGINE_REGISTER_COMPONENT(ProfileFacebookController, [](auto& t) { t.template Base<engine::Component>(); });
