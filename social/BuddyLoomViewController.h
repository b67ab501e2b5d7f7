#pragma once
// The friends module's view facade: is the chat window showing, hand it a message, open a chat.
#include <string>

#include "platform/engine/Component.h"
#include "social/Message.h"

class BuddyLoomViewController : public engine::Component {
 public:
  /// The chat window exists and its object is active.
  bool IsShowingMessage() const;
  /// Passes a live message to the chat window, when there is one.
  void AddMessage(const Message& msg);
  /// Opens the chat window on the lobby's main stack and loads that conversation into it.
  void ShowMessagingWith(const std::string& id, bool isGroupChat);
};
