#pragma once
// The friends module's settings, kept on the root of the resource "Scriptable/BuddyLoomSettings".
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

enum class NameDisplayOption { DISPLAY_NAME = 0 };

class BuddyLoomSettings : public engine::Component {
 public:
  static constexpr const char* ResourcePath = "Scriptable/BuddyLoomSettings";

  /// When set, the live sync never initialises the module.
  bool UseApiOnly = false;
  /// Read by nothing.
  bool ForceAddToFriends = true;
  /// Friends are named by their display name in the lists.
  NameDisplayOption DisplayName = NameDisplayOption::DISPLAY_NAME;

  /// The settings resource; none (and a logged error) when it is missing.
  static BuddyLoomSettings* Load();
};
