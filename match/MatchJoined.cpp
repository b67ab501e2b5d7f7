// The matches this device created or joined, kept across runs, their finish notifications, and
// the service's life with the profile module (sign-in restores the listeners, sign-out drops them).
#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/GamePlayData.h"
#include "match/MatchManager.h"
#include "match/MatchValues.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/Variant.h"
#include "platform/engine/Application.h"
#include "platform/engine/Format.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileCacheManager.h"

namespace {
constexpr const char* kFinishTitle = "Match Finished";
constexpr const char* kFinishBody = "Please Check The Match Result And Get Your Reward If Any!";
}  // namespace

std::vector<std::string> MatchManager::GetJoinedMatches() const {
  std::vector<std::string> ids;
  for (const auto& [id, deadline] : JoinedMatches) ids.push_back(id);
  return ids;
}

bool MatchManager::IsJoined(const std::string& matchId) const {
  return std::any_of(JoinedMatches.begin(), JoinedMatches.end(), [&](const auto& e) { return e.first == matchId; });
}

void MatchManager::WriteJoinedMatches() {
  // Kept in the order remembered: the lists show them that way.
  std::string json = "{";
  for (std::size_t i = 0; i < JoinedMatches.size(); ++i) {
    if (i) json += ",";
    // Both halves go through Variant so that quotes inside them are escaped; two entries give
    // {"a":"x","b":"y"}.
    json += cloud::Variant(JoinedMatches[i].first).ToJson() + ":" + cloud::Variant(JoinedMatches[i].second).ToJson();
  }
  engine::Prefs::SetString(JoinedMatchesKey, json + "}");
}

void MatchManager::LoadJoinedMatches() {
  JoinedMatches.clear();
  if (!engine::Prefs::HasKey(JoinedMatchesKey)) return;
  std::size_t stored = 0;
  // The ordered JSON type keeps the stored order; the default one would sort the matches by id.
  auto parsed = engine::ParseJson<nlohmann::ordered_json>(engine::Prefs::GetString(JoinedMatchesKey, ""), 4);
  engine::DateTime now = engine::Clock::UtcNow();
  if (parsed.is_object()) {
    for (const auto& [id, value] : parsed.items()) {
      ++stored;
      // A stored id is read like any id from outside; an entry whose deadline does not read is dropped.
      std::string text = value.is_string() ? value.get<std::string>() : std::string();
      auto deadline = match::ParseDeadline(text);
      if (!match::IsMatchId(id) || !deadline) continue;
      // With the 1440 minutes allowed, a match that ended at 10:00 is kept until 10:00 the next
      // day.
      if (deadline->AddMinutes(AvailTimeInMinAfterDeadline) > now) JoinedMatches.emplace_back(id, text);
    }
  }
  // `stored` counted every entry, kept or not, so a difference means something was dropped. Text
  // that is not a JSON object leaves both at 0 and is not written over.
  if (JoinedMatches.size() != stored) WriteJoinedMatches();
}

// An id already listed changes nothing, its deadline included, so the listener and the
// notification are set up once per listing. The listener part does nothing while signed out.
void MatchManager::AddMatch(const std::string& matchId, const std::string& deadline) {
  if (!match::IsMatchId(matchId) || IsJoined(matchId)) return;
  JoinedMatches.emplace_back(matchId, deadline);
  WriteJoinedMatches();
  AddMatchTopPlayerListner(matchId);
  ScheduleMatchFinishNotification(matchId, deadline);
}

void MatchManager::RemoveMatch(const std::string& matchId) {
  auto it = std::find_if(JoinedMatches.begin(), JoinedMatches.end(), [&](const auto& e) { return e.first == matchId; });
  if (it == JoinedMatches.end()) return;
  JoinedMatches.erase(it);
  WriteJoinedMatches();
  RemoveMatchSummaryListner(matchId);
  RemoveMatchTopPlayerListner(matchId);
}

engine::DateTime MatchManager::FinishNotificationTime(engine::DateTime deadlineUtc) {
  engine::DateTime now = engine::Clock::UtcNow();
  // Only the gap is taken from UTC; it is then added to the local clock, so the time zone drops
  // out. A deadline 90.7 s ahead gives 90 + 60 = 150 s from now; one passed 30 s ago gives 30 s
  // from now.
  double seconds = std::trunc((deadlineUtc - now).TotalSeconds());
  // A far deadline from a peer's record must not push the time past what a clock can hold.
  seconds = std::min(seconds, match::DelayUntil(engine::DateTime::MaxValue(), now).TotalSeconds());
  return engine::Clock::Now().AddSeconds(seconds + 60);
}

void MatchManager::ScheduleMatchFinishNotification(const std::string& matchId, const std::string& matchDeadline) {
  auto deadline = match::ParseDeadline(matchDeadline);
  if (!deadline) {
    engine::Log::Warning("no finish notification for " + matchId + ": unreadable deadline");
    return;
  }
  ScheduleNotification(kFinishTitle, kFinishBody, FinishNotificationTime(*deadline), std::nullopt, false, ChannelId,
                       "", "");
}

notify::NotificationService* MatchManager::Notifications() {
  return notificationsManager ? notificationsManager : &notify::NotificationService::Instance();
}

void MatchManager::ScheduleNotification(const std::string& title, const std::string& body,
                                        engine::DateTime deliveryTime, std::optional<int> badgeNumber,
                                        bool reschedule, std::string channelId, const std::string& smallIcon,
                                        const std::string& largeIcon) {
  notify::NotificationService* service = Notifications();
  // The service makes the notification; a copy is filled in and handed back for queuing. Either
  // step can yield nothing, and the call then ends without queuing or logging.
  auto made = service->CreateNotification();
  if (!made) return;
  notify::Notification n = *made;
  n.title = title;
  n.body = body;
  n.group = channelId.empty() ? ChannelId : channelId;
  n.deliveryTime = deliveryTime;
  n.smallIcon = smallIcon;
  n.largeIcon = largeIcon;
  if (badgeNumber) n.badgeNumber = badgeNumber;
  auto queued = service->ScheduleNotification(n);
  if (!queued) return;
  // The flag belongs to the queued entry, not to the notification, so it can be set only now.
  queued->reschedule = reschedule;
  engine::Log::Info("Queued event with ID \"" + std::to_string(queued->notification.id) + "\" at time " +
                    engine::format::Date(deliveryTime, "yyyy/MM/dd HH:mm:ss", engine::format::Culture::Get("en-US")));
}

int MatchManager::LevelOfMatchName(const std::string& matchName) {
  std::size_t cut = matchName.find('-');
  // Exactly one "-" is allowed: "level-1-2" gives -1.
  if (cut == std::string::npos || matchName.find('-', cut + 1) != std::string::npos) return -1;
  int level = -1;
  const char* first = matchName.data() + cut + 1;
  const char* last = matchName.data() + matchName.size();
  auto [end, ec] = std::from_chars(first, last, level);
  // The number must fill the rest of the name: "level-12" gives 12, while "level-12x" stops early
  // and "level-" reads no number, so both give -1. A number too large for int fails as well.
  return ec == std::errc() && end == last && first != last ? level : -1;
}

bool MatchManager::CanPayStake(const MatchSummary& summary) {
  GamePlayData& data = GamePlayData::Instance();
  int level = LevelOfMatchName(summary.MatchName);
  // Global challenges skip the level check; for the others an unreadable name gives level -1 and
  // has to be found in the level table like any other. A bet equal to the coins held can be paid.
  bool known = summary.IsGlobalMatch() || data.level2LevelInfo.count(level) > 0;
  return known && summary.Bet > 0 && data.GetCurrentCoinNum() >= summary.Bet;
}

// ---- life with the profile module ----

void MatchManager::Start() {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (profile) {
    // Init runs at once when the cloud is already up, since the init action may have been raised
    // before this object started; otherwise it waits for that action.
    if (profile->IsFirebaseInited()) Init(CallbackInitFirebaseMessage{true});
    else profile->AddOnInitAction(ActionList<CallbackInitFirebaseMessage>::Handler(this, &MatchManager::Init));
  }
  notify::NotificationService* service = Notifications();
  if (!service->initialized()) service->Initialize({{ChannelId, "Default Game Channel", "Generic notifications"}});
}

void MatchManager::Init(const CallbackInitFirebaseMessage&) {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  // Guards against a second run, which would register the log-in and log-out handlers twice.
  if (!profile || hooked_) return;
  hooked_ = true;
  profile->AddOnLogOutAction(ActionList<CallbackLogOut>::Handler(this, &MatchManager::OnLogOut));
  if (profile->IsUserLogined()) {
    // The sign-in happened before the handler below was registered, so a success message is made
    // up to take the same path.
    CallbackLoginMessage signedIn;
    signedIn.IsSuccess = true;
    OnUserLogined(signedIn);
  }
  profile->AddOnLoginAction(ActionList<CallbackLoginMessage>::Handler(this, &MatchManager::OnUserLogined));
}

void MatchManager::OnUserLogined(const CallbackLoginMessage& message) {
  if (!message.IsSuccess) return;
  if (ProfileCacheManager::Instance)
    ProfileCacheManager::Instance->AddProfileListner(engine::Application::deviceUniqueIdentifier());
  // Passing true asks for the listeners along with each summary, as OnLogOut took them off at the
  // last sign-out.
  for (const std::string& id : GetJoinedMatches()) GetMatchSummaryData(id, true, nullptr);
  ResumeClaims();
}

void MatchManager::OnLogOut(const CallbackLogOut& message) {
  // Only listeners go; the joined list stays in memory and in the stored settings for the next
  // sign-in.
  if (!message.IsSuccess) return;
  RemoveGlobalMatchListListner();
  RemoveAllListner();
}

void MatchManager::OnEnable() {
  notify::NotificationService* service = Notifications();
  // Nothing to do on either: the lists read the matches themselves when shown.
  deliveredListener_ = service->AddDeliveredListener([](const notify::PendingNotification&) {});
  expiredListener_ = service->AddExpiredListener([](const notify::PendingNotification&) {});
}

void MatchManager::OnDisable() {
  notify::NotificationService* service = Notifications();
  // The ids kept by OnEnable are what identifies the listeners to the service.
  service->RemoveDeliveredListener(deliveredListener_);
  service->RemoveExpiredListener(expiredListener_);
}
