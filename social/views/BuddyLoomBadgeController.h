#pragma once
// A number badge beside a button (the lobby's friends tab): the player's unread counts from the
// friends module, hidden while there are none and after signing out.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "social/BuddyLoomMessages.h"
#include "social/PersonaLoomMessages.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

enum class BadgeType { FriendsAndMessage = 0, Friends = 1, Message = 2 };

class BuddyLoomBadgeController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> BadgeObject;
  engine::Ref<engine::ui::Text> BadgeLabel;
  BadgeType Type = BadgeType::FriendsAndMessage;

  void OnBadgeCountUpdated(const OnBadgeUpdatedCallback& badge);
  void OnLogOut(const CallbackLogOut& message);

  void Start() override;
  void OnDestroy() override;

 private:
  bool hooked_ = false;
};
