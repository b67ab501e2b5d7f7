#pragma once
// Local notifications: scheduled in local time, kept across runs in the data folder, shown
// through the desktop's notifier (notify-send) when there is one and recorded otherwise.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notify/Notification.h"

namespace notify {

class NotificationService {
 public:
  using Listener = std::function<void(const PendingNotification&)>;

  struct Options {
    /// Where the queue is kept; empty means the data folder.
    std::string folder;
    /// Desktop: show through notify-send when it is on PATH. Headless: record only.
    /// Unset follows the engine's backend.
    std::optional<bool> desktop;
  };

  NotificationService();
  explicit NotificationService(Options options);
  ~NotificationService();
  /// The game's service; the frame loop polls it at the start of every frame.
  static NotificationService& Instance();
  void SetDesktop(std::optional<bool> desktop) { options_.desktop = desktop; }

  bool initialized() const { return initialized_; }
  /// Sets the channels and takes over what earlier runs queued. Entries whose time passed while
  /// the game was not running are dropped and raise "expired" (on the main thread).
  bool Initialize(std::vector<Channel> channels);
  const std::vector<Channel>& channels() const { return channels_; }

  /// A blank notification on the first channel; none before initialisation.
  std::optional<Notification> CreateNotification() const;
  /// Queues the notification and stores the queue. None when not initialised or when its group
  /// names no channel.
  std::shared_ptr<PendingNotification> ScheduleNotification(Notification notification);
  /// What is waiting, by delivery time.
  std::vector<PendingNotification> pending() const;

  /// Main thread, every frame (the engine does it for Instance()): delivers what has come due by
  /// engine::Clock::Now().
  void Poll();

  int AddDeliveredListener(Listener listener);
  void RemoveDeliveredListener(int id);
  int AddExpiredListener(Listener listener);
  void RemoveExpiredListener(int id);

  /// Everything delivered in this run, in order (what the desktop showed, or would have).
  const std::vector<Notification>& delivered() const { return delivered_; }
  /// Whether the last delivery reached the desktop's notifier.
  bool lastShownOnDesktop() const { return lastShown_; }

 private:
  std::string File() const;
  void Save();
  void Load();
  void Raise(std::vector<std::pair<int, Listener>>& listeners, const PendingNotification& entry);

  Options options_;
  bool initialized_ = false;
  bool lastShown_ = false;
  int nextId_ = 1;
  int nextListener_ = 1;
  std::vector<Channel> channels_;
  std::vector<std::shared_ptr<PendingNotification>> pending_;
  std::vector<Notification> delivered_;
  std::vector<std::pair<int, Listener>> deliveredListeners_;
  std::vector<std::pair<int, Listener>> expiredListeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace notify
