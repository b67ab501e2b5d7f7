/*
 * Polls the presence of the user in UserID and turns it into an online flag and a short
 * last-activity text. StartCheck runs the Poll routine, and each pass calls Check, which takes a
 * record from the friends cache or else reads the cloud. Either way a found record goes through
 * Apply, which sets the times, tells the owner and, for CheckOnce, ends the poll. stopped_ carries
 * that ending to the loop and to cloud answers still on their way.
 */
#include "social/views/OnlineStatusController.h"

#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Reflection.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/OnlineStatus.h"
#include "social/PersonaLoomManager.h"

namespace {
constexpr int64_t kHour = 3'600'000;

FriendsSystemData* Cache() {
  BuddyLoomManager* friends = BuddyLoomManager::Instance();
  return friends && friends->FirebaseController ? &friends->FirebaseController->FRIENDS_SYSTEM_DATA() : nullptr;
}
}  // namespace

int64_t OnlineStatusController::NowFromYearOne() {
  return int64_t(engine::Clock::UtcNow().SecondsSince1970() * 1000.0) + kUnixEpochFromYearOne;
}

void OnlineStatusController::StartCheck() {
  if (!gameObject()->activeInHierarchy()) return;
  // The old routine goes first, so that a restart does not leave two polls running side by side.
  StopRoutine("Poll");
  stopped_ = false;
  StartRoutine("Poll", Poll());
}

void OnlineStatusController::OnDisable() {
  StopRoutine("Poll");
  stopped_ = true;
}

engine::Routine OnlineStatusController::Poll() {
  while (!stopped_) {
    // Lets Apply tell an answer given inside this pass from one that arrives during the wait.
    inPass_ = true;
    Check();
    inPass_ = false;
    if (stopped_) co_return;
    // The read of this pass may answer during the wait.
    co_await engine::Wait(UpdateInterval);
  }
}

void OnlineStatusController::Check() {
  if (FriendsSystemData* cache = Cache()) {
    auto it = cache->FriendsOnlineStatus.find(UserID);
    if (it != cache->FriendsOnlineStatus.end()) {
      // A cached record ends the check here, so the cloud is read only for users the cache lacks.
      Apply(it->second);
      return;
    }
  }
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (!profile || !profile->IsUserLogined()) return;
  auto read = profile->GetFriendOnlineStatusReferece(UserID).GetValueAsync();
  engine::Ref<OnlineStatusController> self(this);
  std::string user = UserID;
  read->ContinueWith([self, user](const cloud::DataTask& t) {
    if (t.isCompletedSuccessfully() && t.result().exists()) {
      OnlineStatus status = OnlineStatus::FromJson(t.result().GetRawJsonValue());
      // Stored even if the row has moved on, under the id copied at request time rather than the
      // current UserID.
      if (FriendsSystemData* cache = Cache()) cache->FriendsOnlineStatus[user] = status;
    }
    // Stopped meanwhile, or the row shows someone else now: the answer is not this poll's any more.
    if (!self || self->stopped_ || self->UserID != user) return;
    if (!t.isCompletedSuccessfully()) {
      self->ServerTime = NowFromYearOne();
      self->IsOnline = false;
      // A failed read counts as offline and last active an hour ago: 3600 seconds is 0 days and 1
      // hour, so the text becomes "Active 1 hours ago".
      self->UserLastActivity = self->ServerTime - kHour;
      return;
    }
    if (!t.result().exists()) return;
    self->Apply(OnlineStatus::FromJson(t.result().GetRawJsonValue()));
  });
}

void OnlineStatusController::Apply(const OnlineStatus& status) {
  ServerTime = NowFromYearOne();
  IsOnline = status.IsOnline;
  // The record counts from 1970, the fields here from year 1. A time of 0 gets no offset, so that
  // it still means unknown.
  UserLastActivity = status.LastOnline > 0 ? status.LastOnline + kUnixEpochFromYearOne : 0;
  if (UpdateAction) engine::GuardCall("presence update", UpdateAction);
  if (CheckOnce) {
    stopped_ = true;
    if (!inPass_) StopRoutine("Poll");  // an answer between passes; a pass ends the poll itself
  }
}

std::string OnlineStatusController::GetStringLastActivity() const {
  if (IsOnline) return "Online";
  if (UserLastActivity <= 0) return "";
  int64_t seconds = PassedMilisecondsFromLastActivity() / 1000;
  if (seconds <= 0) return "";
  struct Unit {
    int64_t value;
    const char* name;
  };
  // The first unit above zero wins: 7500 seconds is 0 days and 2 hours, so the result is "Active 2
  // hours ago" and the 5 minutes are dropped.
  for (const Unit& u : {Unit{seconds / 86400, "days ago"}, Unit{seconds / 3600 % 24, "hours ago"},
                        Unit{seconds / 60 % 60, "minutes ago"}, Unit{seconds % 60, "seconds ago"}})
    if (u.value > 0) return "Active " + std::to_string(u.value) + " " + u.name;
  return "";
}

ENGINE_REGISTER_COMPONENT(OnlineStatusController, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("UpdateInterval", &OnlineStatusController::UpdateInterval)
      .Field("CheckOnce", &OnlineStatusController::CheckOnce);
});
