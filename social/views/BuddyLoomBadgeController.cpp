#include "social/views/BuddyLoomBadgeController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Text.h"
#include "social/BuddyLoomManager.h"
#include "social/PersonaLoomManager.h"

void BuddyLoomBadgeController::Start() {
  BuddyLoomManager* friends = BuddyLoomManager::Instance();
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (friends) friends->AddOnBadgeCountUpdatedAction(BuddyLoomManager::BadgeList::Handler(this, &BuddyLoomBadgeController::OnBadgeCountUpdated));
  if (profile) profile->AddOnLogOutAction(ActionList<CallbackLogOut>::Handler(this, &BuddyLoomBadgeController::OnLogOut));
  hooked_ = true;
  if (BadgeObject) BadgeObject->SetActive(false);
  // The counts arrive at sign-in, before the lobby and its badge exist: take the known ones now,
  // or unread messages would show no badge until the next change.
  if (friends && profile && profile->IsUserLogined()) friends->GetBadgeCount([this](const OnBadgeUpdatedCallback& b) { OnBadgeCountUpdated(b); });
}

void BuddyLoomBadgeController::OnBadgeCountUpdated(const OnBadgeUpdatedCallback& badge) {
  int count = Type == BadgeType::FriendsAndMessage ? badge.AllCount
              : Type == BadgeType::Friends         ? badge.FriendsCount
                                                   : badge.MessagesCount;
  if (count > 0) {
    if (BadgeObject) BadgeObject->SetActive(true);
    if (BadgeLabel) BadgeLabel->SetText(std::to_string(count));
  } else if (BadgeObject) {
    BadgeObject->SetActive(false);
  }
}

void BuddyLoomBadgeController::OnLogOut(const CallbackLogOut&) {
  if (BadgeObject) BadgeObject->SetActive(false);
  if (BadgeLabel) BadgeLabel->SetText("");
}

void BuddyLoomBadgeController::OnDestroy() {
  BuddyLoomManager* friends = BuddyLoomManager::Instance();
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (!hooked_ || !friends || !profile) return;
  friends->RemoveOnBadgeCountUpdatedAction(BuddyLoomManager::BadgeList::Handler(this, &BuddyLoomBadgeController::OnBadgeCountUpdated));
  profile->RemoveOnLogOutAction(ActionList<CallbackLogOut>::Handler(this, &BuddyLoomBadgeController::OnLogOut));
}

ENGINE_REGISTER_ENUM(BadgeType, {{"FriendsAndMessage", 0}, {"Friends", 1}, {"Message", 2}});
ENGINE_REGISTER_COMPONENT(BuddyLoomBadgeController, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("BadgeObject", &BuddyLoomBadgeController::BadgeObject)
      .Field("BadgeLabel", &BuddyLoomBadgeController::BadgeLabel)
      .Field("Type", &BuddyLoomBadgeController::Type);
});
