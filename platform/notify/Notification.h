#pragma once
// One local notification and its queued form.
#include <optional>
#include <string>

#include "platform/engine/DateTime.h"

namespace notify {

/// A channel notifications are grouped on.
struct Channel {
  std::string id;
  std::string name;
  std::string description;
};

struct Notification {
  /// Given when the notification is scheduled; 0 before.
  int id = 0;
  std::string title;
  std::string body;
  /// The channel id.
  std::string group;
  /// Local wall-clock time; a change of time zone keeps the wall-clock time.
  engine::DateTime deliveryTime;
  std::string smallIcon;
  std::string largeIcon;
  std::optional<int> badgeNumber;
};

/// A scheduled notification as the service keeps it.
struct PendingNotification {
  Notification notification;
  /// Schedule again after the app was away (kept with the entry; the desktop has no use for it).
  bool reschedule = false;
};

}  // namespace notify
