/*
 * Keeps local notifications in a queue sorted by delivery time, mirrored in a JSON file, and hands
 * them to listeners when they fall due. Initialize must come first: it sets the channels, loads
 * the file and sets aside what expired while the program was not running. ScheduleNotification
 * then adds entries, and Poll, run in the engine's input phase, takes the due ones from the front,
 * shows them through notify-send on a desktop and tells the delivered listeners. Each change to
 * the queue is saved before listeners hear of it.
 */
#include "platform/notify/NotificationService.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Format.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Json.h"
#include "platform/net/Session.h"
#include "platform/net/Spawn.h"

namespace notify {
namespace {
// Used for both writing and reading: after a change here, entries saved in the old form may no
// longer parse, and Load drops those.
constexpr const char* kTimePattern = "yyyy-MM-ddTHH:mm:ss.fffffff";

net::Json ToJson(const PendingNotification& p) {
  const Notification& n = p.notification;
  net::Json j;
  j["id"] = n.id;
  j["title"] = n.title;
  j["body"] = n.body;
  j["group"] = n.group;
  j["deliveryTime"] = engine::format::Date(n.deliveryTime, kTimePattern);
  j["smallIcon"] = n.smallIcon;
  j["largeIcon"] = n.largeIcon;
  if (n.badgeNumber) j["badgeNumber"] = *n.badgeNumber;
  j["reschedule"] = p.reschedule;
  return j;
}

// Only an integer id and a readable deliveryTime are required; a missing text becomes "" and a
// missing badge number stays unset.
std::optional<PendingNotification> FromJson(const net::Json& j) {
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) return std::nullopt;
  auto when = engine::format::ParseDate(net::TextAt(j, {"deliveryTime"}), kTimePattern, engine::DateTimeKind::Local);
  if (!when) return std::nullopt;
  PendingNotification p;
  Notification& n = p.notification;
  n.id = j["id"].get<int>();
  n.title = net::TextAt(j, {"title"});
  n.body = net::TextAt(j, {"body"});
  n.group = net::TextAt(j, {"group"});
  n.deliveryTime = *when;
  n.smallIcon = net::TextAt(j, {"smallIcon"});
  n.largeIcon = net::TextAt(j, {"largeIcon"});
  if (j.contains("badgeNumber") && j["badgeNumber"].is_number_integer()) n.badgeNumber = j["badgeNumber"].get<int>();
  p.reschedule = j.value("reschedule", false);
  return p;
}
}  // namespace

NotificationService::NotificationService() : NotificationService(Options{}) {}
NotificationService::NotificationService(Options options) : options_(std::move(options)) {}
NotificationService::~NotificationService() { *alive_ = false; }

namespace {
// A function-local static exists from its first use, so it does not depend on the order in which
// globals are built.
std::unique_ptr<NotificationService>& Shared() {
  static std::unique_ptr<NotificationService> service;
  return service;
}
// The constant exists for its initialiser, which registers the system at program start. Polling
// does not create the service; it waits until Instance() has been called.
const bool kPoll = engine::Engine::AddSystem(engine::Phase::Input, "notifications", [] {
  if (Shared()) Shared()->Poll();
});
const bool kReset = engine::Engine::AddResetHook([] { Shared().reset(); });
}  // namespace

NotificationService& NotificationService::Instance() {
  if (!Shared()) Shared() = std::make_unique<NotificationService>();
  return *Shared();
}

std::string NotificationService::File() const {
  std::string folder = options_.folder.empty() ? engine::Application::persistentDataPath() : options_.folder;
  return engine::files::Join(folder, "notifications.json");
}

// Rewrites the whole file. A failure is only logged, and the queue in memory stays as it is.
void NotificationService::Save() {
  net::Json j;
  j["nextId"] = nextId_;
  j["pending"] = net::Json::array();
  for (const auto& p : pending_) j["pending"].push_back(ToJson(*p));
  std::string error;
  if (!engine::files::WriteFileAtomic(File(), j.dump(2), &error))
    engine::Log::Warning("notifications not saved: " + error);
}

void NotificationService::Load() {
  pending_.clear();
  auto text = engine::files::ReadFile(File());
  if (!text) return;
  net::Json j = net::ParseJson(*text);
  if (!j.is_object()) return;
  if (j.contains("nextId") && j["nextId"].is_number_integer()) nextId_ = std::max(1, j["nextId"].get<int>());
  if (!j.contains("pending") || !j["pending"].is_array()) return;
  for (const auto& item : j["pending"])
    if (auto p = FromJson(item)) {
      // Keeps new ids clear of loaded ones: a stored nextId of 3 beside an entry with id 7 gives
      // 8.
      nextId_ = std::max(nextId_, p->notification.id + 1);
      pending_.push_back(std::make_shared<PendingNotification>(std::move(*p)));
    }
}

// Later calls replace the channels but neither load nor expire anything again. An empty list is
// refused because the first channel serves as the default elsewhere.
bool NotificationService::Initialize(std::vector<Channel> channels) {
  if (channels.empty()) return false;
  channels_ = std::move(channels);
  if (initialized_) return true;
  initialized_ = true;
  Load();
  engine::DateTime now = engine::Clock::Now();
  std::vector<std::shared_ptr<PendingNotification>> expired;
  // Entries due by now are moved out of the queue, so Poll will not show them; they go to the
  // expired listeners only.
  std::erase_if(pending_, [&](const auto& p) {
    if (p->notification.deliveryTime > now) return false;
    expired.push_back(p);
    return true;
  });
  if (!expired.empty()) {
    // Saved before the report, so that the next start does not find the same entries again.
    Save();
    std::weak_ptr<bool> alive = alive_;
    // Posted rather than called, so listeners added right after Initialize returns on the main
    // thread are still told. The weak pointer turns the call into nothing if the service is gone
    // by then.
    engine::MainThread::Post([this, alive, expired] {
      if (alive.expired()) return;
      for (const auto& p : expired) Raise(expiredListeners_, *p);
    });
  }
  return true;
}

std::optional<Notification> NotificationService::CreateNotification() const {
  if (!initialized_) return std::nullopt;
  Notification n;
  n.group = channels_.front().id;
  return n;
}

std::shared_ptr<PendingNotification> NotificationService::ScheduleNotification(Notification notification) {
  if (!initialized_) return nullptr;
  if (notification.group.empty()) notification.group = channels_.front().id;
  bool known = std::any_of(channels_.begin(), channels_.end(),
                           [&](const Channel& c) { return c.id == notification.group; });
  if (!known) {
    engine::Log::Warning("notification on an unknown channel: " + notification.group);
    return nullptr;
  }
  // Taken after the channel check, so a refused notification uses up no id.
  notification.id = nextId_++;
  notification.deliveryTime = notification.deliveryTime.WithKind(engine::DateTimeKind::Local);
  auto entry = std::make_shared<PendingNotification>(PendingNotification{std::move(notification), false});
  // Poll looks only at the front, so the order must hold. upper_bound places an entry after those
  // with the same time: with 10:00 and 12:00 queued, a new 10:00 goes between them, and equal
  // times are delivered in the order they were scheduled.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), entry, [](const auto& a, const auto& b) {
    return a->notification.deliveryTime < b->notification.deliveryTime;
  });
  pending_.insert(at, entry);
  Save();
  // The caller shares this object with the queue: changing its delivery time would neither move it
  // nor save it.
  return entry;
}

// Returns copies, so changes to them do not reach the queue.
std::vector<PendingNotification> NotificationService::pending() const {
  std::vector<PendingNotification> out;
  for (const auto& p : pending_) out.push_back(*p);
  return out;
}

void NotificationService::Poll() {
  if (!initialized_ || pending_.empty()) return;
  engine::DateTime now = engine::Clock::Now();
  std::vector<std::shared_ptr<PendingNotification>> due;
  while (!pending_.empty() && pending_.front()->notification.deliveryTime <= now) {
    // Due entries leave the queue before any listener runs, so a listener may schedule a new
    // notification without disturbing this loop.
    due.push_back(pending_.front());
    pending_.erase(pending_.begin());
  }
  if (due.empty()) return;
  // Saved before showing: if the program ends during delivery, the entries are not delivered again
  // at the next start.
  Save();
  for (const auto& p : due) {
    const Notification& n = p->notification;
    // The tests run left to right, so a headless run neither searches PATH nor starts a program.
    // "--" ends the options, so a title starting with "-" stays text. Run does not wait here: true
    // means that notify-send was started. The listeners are told either way.
    lastShown_ = options_.desktop.value_or(net::Session::desktop()) && net::Spawn::Find("notify-send") &&
                 net::Spawn::Run({"notify-send", "--app-name=" + engine::Application::productName(), "--", n.title, n.body});
    delivered_.push_back(n);
    Raise(deliveredListeners_, *p);
  }
}

void NotificationService::Raise(std::vector<std::pair<int, Listener>>& listeners, const PendingNotification& entry) {
  // A listener may add or remove listeners while this runs, so the loop walks a copy and checks
  // each id against the live list. If the first removes the second, the second is not called; one
  // added meanwhile waits for the next entry.
  auto copy = listeners;
  for (auto& [id, fn] : copy) {
    bool still = std::any_of(listeners.begin(), listeners.end(), [id = id](const auto& e) { return e.first == id; });
    if (still) engine::GuardCall("notification listener", [&, &listener = fn] { listener(entry); });
  }
}

int NotificationService::AddDeliveredListener(Listener listener) {
  // Both listener lists draw ids from this one counter, so an id is not repeated across them.
  deliveredListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}
void NotificationService::RemoveDeliveredListener(int id) {
  std::erase_if(deliveredListeners_, [id](const auto& e) { return e.first == id; });
}
int NotificationService::AddExpiredListener(Listener listener) {
  expiredListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}
void NotificationService::RemoveExpiredListener(int id) {
  std::erase_if(expiredListeners_, [id](const auto& e) { return e.first == id; });
}

}  // namespace notify
