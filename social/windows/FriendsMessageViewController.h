#pragma once
// The chat window: one conversation at a time, private (with the peer's presence) or a group's;
// type and send, and the player's unread counter for the peer is cleared on opening and closing.
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"
#include "social/BuddyLoomMessages.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}
class MessageScrollerController;
class OnlineStatusController;

class FriendsMessageViewController : public UIBaseWindow {
 public:
  /// Set when the window is created, cleared when that window is destroyed.
  static FriendsMessageViewController* Instance;

  engine::Ref<MessageScrollerController> messageScrollController;
  engine::Ref<engine::ui::InputField> MessageInput;
  engine::Ref<engine::ui::Text> UsernameLabel;
  engine::Ref<engine::GameObject> onLineTip;
  engine::Ref<engine::GameObject> offLineTip;
  engine::Ref<OnlineStatusController> OnlineController;
  engine::Ref<engine::ui::Button> sendMessageBtn;
  std::string loadedID;
  bool IsGroupChat = false;

  void LoadUserMessages(const std::string& userId, bool isGroupChat);
  void OnMessageAdded(const Message& msg);
  /// The send button: sends the typed text.
  void UploadMessage();
  void OnOnlineStatusUpdated();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnWindowEnter() override;

 private:
  void OnUploadMessageComplete(const UploadMessagesCallback& result);
};
