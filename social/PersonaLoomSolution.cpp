/*
 * Runs the sign-in flow as a chain of callbacks. Start initialises the cloud services and does not
 * sign in; that begins with a separate call of CheckLogin, which sends the request and starts a
 * timer. Whichever comes first, the answer or the timer, decides whether offline play is offered,
 * and prompted_ keeps the two from both offering it. A successful answer leads to the profile
 * read, whose result becomes the own profile.
 */
#include "social/PersonaLoomSolution.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/startup/LoadingOnces.h"
#include "app/startup/Splash.h"
#include "app/utility/GameUtility.h"
#include "data/GamePlayData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSettings.h"

namespace {
engine::Ref<PersonaLoomSolution>& Found() {
  static engine::Ref<PersonaLoomSolution> r;
  return r;
}

void OfferOfflinePlay() {
  if (LoadingOnces::Instance) LoadingOnces::Instance->LoadDataFromLocal();
}
}  // namespace

PersonaLoomSolution* PersonaLoomSolution::Instance() {
  // The search is repeated on each call until an instance is found, and again after OnDestroy has
  // emptied the cache.
  if (!Found()) Found() = engine::FindObjectOfType<PersonaLoomSolution>();
  return Found().get();
}

void PersonaLoomSolution::OnDestroy() {
  if (Found().get() == this) Found().reset();
}

void PersonaLoomSolution::Start() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  if (m->PROFILE_SETTING() && m->PROFILE_SETTING()->UseApiOnly) return;
  // The answer can arrive after this component is gone, so the callback tests a Ref instead of
  // using a bare this.
  engine::Ref<PersonaLoomSolution> self(this);
  m->InitFirebase([self](const CallbackInitFirebaseMessage& msg) {
    if (self) self->OnInit(msg);
  });
  m->AddOnLogOutAction([](const CallbackLogOut&) {});
}

void PersonaLoomSolution::OnInit(const CallbackInitFirebaseMessage& message) {
  if (!message.IsSuccess) engine::Log::Error("Fail to init Firebase");
}

void PersonaLoomSolution::CheckLogin() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  // Cleared before the request goes out, so that a failure of the new attempt can offer offline
  // play again.
  prompted_ = false;
  engine::Ref<PersonaLoomSolution> self(this);
  m->LogIn("", "", [self](const CallbackLoginMessage& msg) {
    if (self) self->OnLoginSuccess(msg);
  });
  // Cancelling first leaves one timer running: with delayTime 15, calls at 0 s and 10 s give a
  // limit at 25 s, not one at 15 s as well.
  CancelInvoke("TimeCounter");
  Invoke("TimeCounter", delayTime, &PersonaLoomSolution::TimeCounter);
}

// The request itself is not cancelled. If the limit fires at 15 s and a failure arrives at 20 s,
// the failure finds prompted_ set and makes no second offer.
void PersonaLoomSolution::TimeCounter() {
  engine::Log::Error("Fail to Login : wait too long!");
  prompted_ = true;
  OfferOfflinePlay();
}

void PersonaLoomSolution::OnLoginSuccess(const CallbackLoginMessage& message) {
  // Runs for failures as well as successes, so a failed attempt does not get the time-out on top.
  CancelInvoke("TimeCounter");
  if (!message.IsSuccess) {
    engine::Log::Error("Fail to Login : " + message.ErrorMessage);
    // The prompt is already up when the limit fired first: offered once per attempt.
    if (!prompted_) OfferOfflinePlay();
    prompted_ = true;
    return;
  }
  GamePlayData::Instance().SetIsOffline(false);
  if (PersonaLoomManager* m = PersonaLoomManager::Instance()) {
    engine::Ref<PersonaLoomSolution> self(this);
    m->GetUserData([self](const CallbackGetUserDataMessage& msg) {
      if (self) self->OnGetUserData(msg);
    });
  }
  if (Splash::Instance) Splash::Instance->HideOffLineBtn();
  // Raised without waiting for the profile read started above, so a listener cannot count on the
  // own profile being filled in yet.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPlayerOffLine);
}

void PersonaLoomSolution::OnGetUserData(const CallbackGetUserDataMessage& message) {
  // A read that failed says nothing about the stored profile: nothing is made or written over it.
  if (!message.IsSuccess) return;
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  // A reference into the controller, so the assignments below change the own profile itself.
  Profile& own = m->ProfileController->userData;
  own = message.UserData;
  // A player with no stored record arrives here as a successful read with an empty profile. A
  // record with an id but an empty name is replaced as a whole, its avatar and country code
  // included.
  if (own.UserID.empty() || own.DisplayName.empty()) {
    own = GamePlayData::Instance().DefaultProfile();
    m->SetUserData(own, nullptr);
  }
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(own.AvatarUrl, nullptr);
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnUserProfileUpdated, own);
}

ENGINE_REGISTER_COMPONENT(PersonaLoomSolution, [](auto& t) {
  t.template Base<engine::Component>().Field("delayTime", &PersonaLoomSolution::delayTime);
});
