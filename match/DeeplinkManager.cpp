/*
 * Takes links from the system and turns a challenge link into an acceptance window and a friend
 * request. When signed in, OnDeepLinkActivated sends the link to MatchManager at once; otherwise
 * deepLinkUrl keeps it until a sign-in action picks it up. Both ways end in
 * ProcessChallengeLinkCallback, which checks the challenger, fills GamePlayData and has Update
 * push the window once the UI exists. Befriending follows after two seconds, or after a sign-in
 * through waitingFriendId. Callbacks hold a Ref and test it, since an answer may come after this
 * object is gone.
 */
#include "match/DeeplinkManager.h"

#include <algorithm>

#include "app/startup/LoadingOnces.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "match/ChallengeLink.h"
#include "match/MatchManager.h"
#include "match/MatchSummary.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/os/DeepLinks.h"
#include "social/BuddyLoomConstants.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"

engine::Ref<DeeplinkManager> DeeplinkManager::Instance;

namespace {
// Defined for its side effect: it registers a hook that empties Instance on an engine reset, so
// the next Awake is not turned away by an old object.
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { DeeplinkManager::Instance.reset(); });

bool SignedIn() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  return m && m->IsUserLogined();
}
}  // namespace

void DeeplinkManager::Awake() {
  // A second manager stays without a listener, and OnDestroy skips it by the same test.
  if (Instance && Instance.get() != this) return;
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  deepLinkUrl.clear();
  engine::Ref<DeeplinkManager> self(this);
  listenerId_ = os::DeepLinks::AddActivatedListener([self](const std::string& url) {
    if (self) self->OnDeepLinkActivated(url);
  });
  if (std::string launch = os::DeepLinks::absoluteURL(); !launch.empty()) OnDeepLinkActivated(launch);
}

// Login actions are named by object and method. Both are removed whether or not something waits,
// so that a later sign-in does not call a destroyed manager.
void DeeplinkManager::OnDestroy() {
  if (Instance.get() != this) return;
  os::DeepLinks::RemoveActivatedListener(listenerId_);
  if (PersonaLoomManager* m = PersonaLoomManager::Instance()) {
    m->RemoveOnLoginAction({this, &DeeplinkManager::OnFirebaseLoginedProcessLink});
    m->RemoveOnLoginAction({this, &DeeplinkManager::OnFirebaseLoginedAddFriend});
  }
  Instance.reset();
}

void DeeplinkManager::OnDeepLinkActivated(const std::string& url) {
  engine::Log::Info("onDeepLinkActivated : " + url);
  engine::Ref<DeeplinkManager> self(this);
  if (SignedIn()) {
    if (MatchManager::Instance)
      MatchManager::Instance->ProcessChallengeLink(url, [self](std::shared_ptr<MatchSummary> s, std::string c) {
        if (self) self->ProcessChallengeLinkCallback(std::move(s), c);
      });
    return;
  }
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  // Read before deepLinkUrl is overwritten. With links A and then B before the sign-in, A
  // registers the action, B replaces the text, and the sign-in processes B.
  const bool waiting = !deepLinkUrl.empty();
  deepLinkUrl = url;
  // One action for the waiting link, however many links came meanwhile: the latest one counts.
  if (!waiting) m->AddOnLoginAction({this, &DeeplinkManager::OnFirebaseLoginedProcessLink});
  LoadingOnces* once = LoadingOnces::Instance;
  if (once && !once->GetPlayerDeservedOnline()) {
    // Chosen now even before the cloud module has started, so the start-up signs in for the link.
    once->SetPlayerDeservedOnline(1);
    if (m->IsFirebaseInited())
      if (PersonaLoomSolution* solution = PersonaLoomSolution::Instance()) solution->CheckLogin();
  }
}

void DeeplinkManager::OnFirebaseLoginedProcessLink(const CallbackLoginMessage&) {
  if (deepLinkUrl.empty()) return;
  // A link acts once: later sign-ins of the run do not open it again.
  std::string url = std::move(deepLinkUrl);
  // A moved-from string has no guaranteed content, and emptiness is what tells the next link to
  // register its action again.
  deepLinkUrl.clear();
  if (PersonaLoomManager* m = PersonaLoomManager::Instance())
    m->RemoveOnLoginAction({this, &DeeplinkManager::OnFirebaseLoginedProcessLink});
  engine::Ref<DeeplinkManager> self(this);
  if (MatchManager::Instance)
    MatchManager::Instance->ProcessChallengeLink(url, [self](std::shared_ptr<MatchSummary> s, std::string c) {
      if (self) self->ProcessChallengeLinkCallback(std::move(s), c);
    });
}

bool DeeplinkManager::IsChallengerOf(const MatchSummary& summary, const std::string& challenger) {
  return BuddyLoom::IsPeerId(challenger) && match::ChallengeCreator(summary.MatchId) == challenger;
}

void DeeplinkManager::ProcessChallengeLinkCallback(std::shared_ptr<MatchSummary> summary, const std::string& challenger) {
  if (!summary || summary->MatchId.empty() || challenger.empty()) return;
  if (!IsChallengerOf(*summary, challenger)) {
    engine::Log::Warning("Challenge link ignored: \"from\" is not the challenge's creator");
    return;
  }
  // Matches at the start of the name: "level-7" passes, "my level-7" does not. Other names open no
  // window but still go on to the befriending.
  if (summary->MatchName.rfind("level-", 0) == 0) {
    GamePlayData& data = GamePlayData::Instance();
    data.ResetChallengeData();
    data.InitChallengeData(summary, challenger);
    acceptancePending_ = true;
    // Tries at once; without a UI the flag stays set and later frames try again.
    Update();
  }
  // A player who opens their own link gets the window but no friend request.
  if (challenger == engine::Application::deviceUniqueIdentifier()) return;
  if (!SignedIn()) {
    waitingFriendId = challenger;
    if (PersonaLoomManager* m = PersonaLoomManager::Instance())
      m->AddOnLoginAction({this, &DeeplinkManager::OnFirebaseLoginedAddFriend});
    return;
  }
  AddFriendLater(challenger);
}

void DeeplinkManager::Update() {
  if (!acceptancePending_ || !UIMainController::instance) return;
  // Cleared before the push, so one answer opens one window.
  acceptancePending_ = false;
  UIMainController::instance->HttpPush(UIType::AcceptChallenge);
}

bool DeeplinkManager::IsFriend(const std::string& id) const {
  BuddyLoomManager* friends = BuddyLoomManager::Instance();
  if (!friends || !friends->FirebaseController) return false;
  const auto& list = friends->FirebaseController->FRIENDS_SYSTEM_DATA().FriendsList;
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Friendship is checked when the delay ends, not when it starts, so a friend added in between is
// not requested again.
void DeeplinkManager::AddFriendLater(const std::string& id) {
  engine::Ref<DeeplinkManager> self(this);
  Invoke("AddFriend", 2.f, [self, id] {
    if (!self || self->IsFriend(id)) return;
    if (BuddyLoomManager* friends = BuddyLoomManager::Instance()) friends->ForceAddToFriend(id, [](const AddToFriendsCallback&) {});
  });
}

// Removes itself from the login actions on first use. waitingFriendId stays set through the delay
// and is emptied when the player is already a friend or the request is answered.
void DeeplinkManager::OnFirebaseLoginedAddFriend(const CallbackLoginMessage&) {
  if (waitingFriendId.empty()) return;
  if (PersonaLoomManager* m = PersonaLoomManager::Instance())
    m->RemoveOnLoginAction({this, &DeeplinkManager::OnFirebaseLoginedAddFriend});
  engine::Ref<DeeplinkManager> self(this);
  std::string id = waitingFriendId;
  Invoke("AddWaitingFriend", 2.f, [self, id] {
    if (!self) return;
    if (self->IsFriend(id)) {
      self->waitingFriendId.clear();
      return;
    }
    if (BuddyLoomManager* friends = BuddyLoomManager::Instance())
      friends->ForceAddToFriend(id, [self](const AddToFriendsCallback&) {
        if (self) self->waitingFriendId.clear();
      });
  });
}

ENGINE_REGISTER_COMPONENT(DeeplinkManager, [](auto& t) { t.template Base<engine::Behaviour>(); });
