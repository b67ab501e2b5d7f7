#pragma once
// The friends module's gateway to the cloud database and owner of its cache: the five trees
// (UserFriends, UserMessages, UserMessagesList, UnreadMessages, GroupMessages), friendship, chat
// uploads and loads, and the unread counters. Every answer comes on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Component.h"
#include "social/BuddyLoomMessages.h"
#include "social/FriendsSystemData.h"
#include "social/PersonaLoomMessages.h"

namespace cloud {
class Database;
}

class BuddyLoomFirebaseController : public engine::Component {
 public:
  /// The default database instance, set by initialisation.
  std::shared_ptr<cloud::Database> Database;
  bool FirebaseIsInited = false;

  /// The module's cache, made with the controller and never replaced.
  FriendsSystemData& FRIENDS_SYSTEM_DATA() { return data_; }

  /// Takes the profile module's cloud when it is initialised, else runs its own check.
  void CheckInitialization();
  void InitFirebase(std::function<void(const CallbackInitFirebaseMessage&)> callback);

  /// The two ids sorted and joined with "-": the same for both users.
  static std::string GetUserMessageKey(const std::string& a, const std::string& b);

  cloud::DatabaseReference GetFriendRootReferece();
  cloud::DatabaseReference GetUnreadRootReferece();
  cloud::DatabaseReference GetUnreadCountWithUserReferece(const std::string& userId);
  cloud::DatabaseReference GetMessageReferece(const std::string& peerId);
  cloud::DatabaseReference GetGroupMessageReferece(const std::string& groupId);
  cloud::DatabaseReference GetMessageListReferece();
  cloud::DatabaseReference GetMyOnlineStatusReference();

  /// Stores a private message; on success calls back, then stamps both conversation lists. A
  /// failed write calls nothing.
  void UploadMessage(Message msg, const std::string& toUserId, std::function<void(const UploadMessagesCallback&)> callback);
  /// Stores a group message; calls back in both outcomes.
  void UploadGroupMessage(Message msg, const std::string& groupId, std::function<void(const UploadMessagesCallback&)> callback);
  /// Every message of the private conversation, oldest first, cached as they come.
  void GetMessagesAt(const MessagesQuery& query, std::function<void(const MessagesCallback&)> callback);
  /// The last 10 messages of the group, oldest first.
  void GetGroupMessagesAt(const MessagesQuery& query, std::function<void(const MessagesCallback&)> callback);
  void GetLastMessageWithUser(const std::string& userId, std::function<void(const GetMessageCallback&)> callback);
  /// Makes both users friends in one write: both edges are stored, or neither.
  void ForceAddToFriend(const std::string& userId, std::function<void(const AddToFriendsCallback&)> callback);
  /// Ends the friendship both ways in one write.
  void RemoveFromFriend(const std::string& userId, std::function<void(const RemoveFriendCallback&)> callback);
  void UpdateMessagesList(const std::string& me, const std::string& other);
  void IncreaseUnreadMessageCount(const std::string& receiverId);
  void ClearUnreadMessagesWithUser(const std::string& senderId);
  void GetUnreadCountMessageWithUser(const std::string& senderId, std::function<void(const GetUnreadCountMessageCallback&)> callback);
  void GetUnreadCountMessage(std::function<void(const GetUnreadCountMessageCallback&)> callback);
  void GetBadgeCount(std::function<void(const OnBadgeUpdatedCallback&)> callback);

  /// Stores one loaded or streamed message in a cached conversation; false when that push id is
  /// cached already (the cached one is kept).
  static bool CacheMessage(Conversation& conversation, const std::string& pushId, const Message& msg);
  /// The message of a stored child when it is a message its sender may have written there: one of
  /// `me` and `peer` for a private conversation, any device id for a group (both null; the server's
  /// rules check membership). Anything else is dropped.
  static std::optional<Message> ReadMessage(const cloud::DataSnapshot& child, const std::string* me, const std::string* peer);

 private:
  static const std::string& Me();
  cloud::DatabaseReference Tree(const char* key);
  void LoadConversation(const cloud::Query& query, bool group, const std::string& id,
                        std::function<void(const MessagesCallback&)> callback);

  FriendsSystemData data_;
};
