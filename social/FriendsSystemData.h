#pragma once
// The friends module's cache: friends, conversations, unread counts and presence, kept in step
// with the cloud by the live sync and read by the module's windows.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "social/Message.h"
#include "social/OnlineStatus.h"

/// One cached conversation: messages by push id, each added once and never replaced.
struct Conversation {
  std::string LastKey;
  std::map<std::string, Message> Messages;
};

struct FriendsSystemData {
  /// Sender id to unread count, a copy of UnreadMessages/<me>.
  std::map<std::string, int32_t> UnreadMessagesList;
  /// Friends' device ids, no duplicates, in the order they became known.
  std::vector<std::string> FriendsList;
  /// Peer id to the server time of the last private message.
  std::map<std::string, int64_t> ConversationList;
  /// Friend id to the presence last read.
  std::map<std::string, OnlineStatus> FriendsOnlineStatus;
  /// Pair key to the cached private conversation.
  std::map<std::string, Conversation> Conversations;
  /// Group id to the cached group conversation.
  std::map<std::string, Conversation> GroupConversations;
};
