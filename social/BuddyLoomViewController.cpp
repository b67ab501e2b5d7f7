#include "social/BuddyLoomViewController.h"

#include "app/windows/UIMainController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "social/windows/FriendsMessageViewController.h"

bool BuddyLoomViewController::IsShowingMessage() const {
  FriendsMessageViewController* w = FriendsMessageViewController::Instance;
  return w && w->gameObject()->activeInHierarchy();
}

void BuddyLoomViewController::AddMessage(const Message& msg) {
  if (FriendsMessageViewController::Instance) FriendsMessageViewController::Instance->OnMessageAdded(msg);
}

void BuddyLoomViewController::ShowMessagingWith(const std::string& id, bool isGroupChat) {
  // The push builds the window on first use; then the conversation goes into it.
  if (UIMainController::instance) UIMainController::instance->Push(UIType::MessagePlane);
  if (FriendsMessageViewController::Instance) FriendsMessageViewController::Instance->LoadUserMessages(id, isGroupChat);
}

ENGINE_REGISTER_COMPONENT(BuddyLoomViewController, [](auto& t) { t.template Base<engine::Component>(); });
