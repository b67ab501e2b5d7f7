#pragma once
// The friends module's live sync: keeps the cache (FriendsSystemData) in step with the cloud once
// the player is signed in, and offers the listeners the friends list and the chat window switch
// on while they are shown. Presence is the profile module's (it watches the connection).
#include <map>
#include <string>

#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Behaviour.h"
#include "social/ActionList.h"
#include "social/PersonaLoomMessages.h"

struct FriendsSystemData;

class BuddyLoomSolution : public engine::Behaviour {
 public:
  /// Number of latest group messages loaded and listened to.
  static constexpr int ShowLatestGroupMsgCount = 10;

  void Init(const CallbackInitFirebaseMessage& message);
  void OnUserLogined(const CallbackLoginMessage& message);
  void OnLogOut(const CallbackLogOut& message);
  void AddFriendsListListner();
  void RemoveFriendsListListner();
  void AddConversationListListner();
  void RemoveConversationListListner();
  void AddMessageListner(const std::string& userId);
  void RemoveMessageListner(const std::string& userId);
  void AddGroupMessageListner(const std::string& groupId);
  void RemoveGroupMessageListner(const std::string& groupId);
  void HandleBadgeUpdate();

  bool IsListeningToFriends() const { return friendsOn_; }
  bool IsListeningToConversationList() const { return listOn_; }
  bool IsListeningTo(const std::string& id) const { return DRConversations.count(id) || DRGroupConversations.count(id); }

  void Start() override;
  void OnDestroy() override;

 private:
  FriendsSystemData* Cache();
  /// A friend learned from the cloud: its profile watch and one read of its presence.
  void Befriended(const std::string& id);
  void OnUnreadChanged(const cloud::ValueChangedEventArgs& e);
  void OnFriendAdded(const cloud::ChildChangedEventArgs& e);
  void OnFriendRemoved(const cloud::ChildChangedEventArgs& e);
  void OnConversationAdded(const cloud::ChildChangedEventArgs& e);
  void OnConversationChanged(const cloud::ChildChangedEventArgs& e);
  void OnMessageAdded(const std::string& peer, const cloud::ChildChangedEventArgs& e);
  void OnGroupMessageAdded(const std::string& group, const cloud::ChildChangedEventArgs& e);
  void StopAll();

  cloud::DatabaseReference DRUnreadMessageRoot;
  cloud::DatabaseReference DRFriends;
  cloud::DatabaseReference DRMessageList;
  std::map<std::string, cloud::DatabaseReference> DRConversations;
  std::map<std::string, cloud::Query> DRGroupConversations;

  std::map<std::string, cloud::ChildHandler> messageHandlers_, groupHandlers_;
  bool unreadOn_ = false, friendsOn_ = false, listOn_ = false;
  bool hooked_ = false;
};
