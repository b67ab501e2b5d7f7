#pragma once
// Facade of the friends module: the single entry point the windows and the match screens use. Its
// three parts sit on its object or below it: the view facade (BuddyLoomViewController), the cloud
// controller (BuddyLoomFirebaseController) and the live sync (BuddyLoomSolution).
#include <functional>
#include <string>

#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "social/ActionList.h"
#include "social/BuddyLoomMessages.h"

class BuddyLoomFirebaseController;
class BuddyLoomSettings;
class BuddyLoomSolution;
class BuddyLoomViewController;

class BuddyLoomManager : public engine::Component {
 public:
  using BadgeList = ActionList<OnBadgeUpdatedCallback>;

  /// A facade has initialised.
  static bool IsInited;
  engine::Ref<BuddyLoomSettings> FriendsSettings;
  engine::Ref<BuddyLoomViewController> ViewController;
  engine::Ref<BuddyLoomFirebaseController> FirebaseController;
  engine::Ref<BuddyLoomSolution> SolutionController;
  BadgeList OnBadgeUpdatedActionEvent;
  /// The chat in the chat window: the peer's id, or the group id; empty when it is closed.
  std::string ActiveChatUserID;

  /// The facade, searched once among the loaded objects when not yet known.
  static BuddyLoomManager* Instance();
  /// The cloud controller; logs an error first when it is not initialised.
  BuddyLoomFirebaseController& FIREBASE_CONTROLLER();
  /// The live sync; logs an error first when the cloud controller is not initialised.
  BuddyLoomSolution& FIREBASE_SOLUTION_CONTROLLER();
  BuddyLoomViewController& VIEW_CONTROLLER() { return *ViewController; }
  /// The settings, loaded when not yet loaded.
  BuddyLoomSettings* FRIENDS_SETTING();

  BadgeList::Handler AddOnBadgeCountUpdatedAction(std::function<void(const OnBadgeUpdatedCallback&)> fn) { return OnBadgeUpdatedActionEvent.Add(std::move(fn)); }
  BadgeList::Handler AddOnBadgeCountUpdatedAction(const BadgeList::Handler& h) { return OnBadgeUpdatedActionEvent.Add(h); }
  void RemoveOnBadgeCountUpdatedAction(const BadgeList::Handler& h) { OnBadgeUpdatedActionEvent.Remove(h); }
  void RaiseOnBadgeCountUpdatedAction(const OnBadgeUpdatedCallback& callbak) { OnBadgeUpdatedActionEvent.Raise(callbak, "badge listener"); }

  /// The chat window shows the private conversation whose pair key is `conversationId`.
  bool IsShowingConversation(const std::string& conversationId);
  /// The chat window shows the conversation of id `conversationId` (a group, or a peer).
  bool IsShowingGroupConversation(const std::string& conversationId);

  // Forwarded unchanged to the cloud controller.
  cloud::DatabaseReference GetFriendsReferece();
  void ForceAddToFriend(const std::string& userId, std::function<void(const AddToFriendsCallback&)> callback);
  void RemoveFromFriend(const std::string& userId, std::function<void(const RemoveFriendCallback&)> callback = nullptr);
  void GetLastMessageWithUser(const std::string& userId, std::function<void(const GetMessageCallback&)> callback);
  cloud::DatabaseReference GetUnreadRootReferece();
  void ClearUnreadMessagesWithUser(const std::string& senderId);
  void IncreaseUnreadMessageCount(const std::string& receiverId);
  void GetUnreadCountMessageWithUser(const std::string& senderId, std::function<void(const GetUnreadCountMessageCallback&)> callback);
  void GetUnreadCountMessage(std::function<void(const GetUnreadCountMessageCallback&)> callback);
  cloud::DatabaseReference GetMessageListReferece();
  cloud::DatabaseReference GetMyOnlineStatusReference();
  void GetMessagesAt(const MessagesQuery& query, std::function<void(const MessagesCallback&)> callback);
  void GetGroupMessagesAt(const MessagesQuery& query, std::function<void(const MessagesCallback&)> callback);
  void UploadMessage(const Message& msg, const std::string& toUserId, std::function<void(const UploadMessagesCallback&)> callback = nullptr);
  void UploadGroupMessage(const Message& msg, const std::string& groupId, std::function<void(const UploadMessagesCallback&)> callback = nullptr);
  void GetBadgeCount(std::function<void(const OnBadgeUpdatedCallback&)> callback);

  void Awake() override;
  void OnDestroy() override;

 private:
  template <class T>
  T* FindOrAdd();
};
