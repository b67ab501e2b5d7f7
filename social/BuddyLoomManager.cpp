#include "social/BuddyLoomManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "social/BuddyLoomConstants.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomSettings.h"
#include "social/BuddyLoomSolution.h"
#include "social/BuddyLoomViewController.h"
#include "social/ProfileController.h"

bool BuddyLoomManager::IsInited = false;

namespace {
engine::Ref<BuddyLoomManager>& Known() {
  static engine::Ref<BuddyLoomManager> r;
  return r;
}
}  // namespace

BuddyLoomManager* BuddyLoomManager::Instance() {
  if (!Known()) Known() = engine::FindObjectOfType<BuddyLoomManager>();
  return Known().get();
}

template <class T>
T* BuddyLoomManager::FindOrAdd() {
  if (T* c = gameObject()->GetComponentInChildren<T>(true)) return c;
  // Tests of other parts put the facade alone on an object; it still works whole.
  return gameObject()->AddComponent<T>();
}

void BuddyLoomManager::Awake() {
  if (Known() && Known().get() != this && IsInited) {
    engine::Destroy(gameObject());
    return;
  }
  FriendsSettings = BuddyLoomSettings::Load();
  ViewController = FindOrAdd<BuddyLoomViewController>();
  FirebaseController = FindOrAdd<BuddyLoomFirebaseController>();
  SolutionController = FindOrAdd<BuddyLoomSolution>();
  IsInited = true;
}

void BuddyLoomManager::OnDestroy() {
  if (Known().get() == this) {
    Known().reset();
    IsInited = false;
  }
}

BuddyLoomFirebaseController& BuddyLoomManager::FIREBASE_CONTROLLER() {
  if (!FirebaseController->FirebaseIsInited)
    engine::Log::Error("To access FIREBASE CONTROLLER - you must be inited first. Call init method");
  return *FirebaseController;
}

BuddyLoomSolution& BuddyLoomManager::FIREBASE_SOLUTION_CONTROLLER() {
  if (!FirebaseController->FirebaseIsInited)
    engine::Log::Error("To access FIREBASE SOLUTION CONTROLLER - you must be inited first. Call init method");
  return *SolutionController;
}

BuddyLoomSettings* BuddyLoomManager::FRIENDS_SETTING() {
  if (!FriendsSettings) FriendsSettings = BuddyLoomSettings::Load();
  return FriendsSettings.get();
}

bool BuddyLoomManager::IsShowingConversation(const std::string& conversationId) {
  // A group's id is never a device id: with a group open no private conversation is shown.
  if (!ViewController || !ViewController->IsShowingMessage() || !BuddyLoom::IsPeerId(ActiveChatUserID)) return false;
  return BuddyLoomFirebaseController::GetUserMessageKey(::ProfileController::DEVICE_UID(), ActiveChatUserID) == conversationId;
}

bool BuddyLoomManager::IsShowingGroupConversation(const std::string& conversationId) {
  return ViewController && ViewController->IsShowingMessage() && !ActiveChatUserID.empty() && ActiveChatUserID == conversationId;
}

cloud::DatabaseReference BuddyLoomManager::GetFriendsReferece() { return FIREBASE_CONTROLLER().GetFriendRootReferece(); }
void BuddyLoomManager::ForceAddToFriend(const std::string& userId, std::function<void(const AddToFriendsCallback&)> callback) {
  FIREBASE_CONTROLLER().ForceAddToFriend(userId, std::move(callback));
}
void BuddyLoomManager::RemoveFromFriend(const std::string& userId, std::function<void(const RemoveFriendCallback&)> callback) {
  FIREBASE_CONTROLLER().RemoveFromFriend(userId, std::move(callback));
}
void BuddyLoomManager::GetLastMessageWithUser(const std::string& userId, std::function<void(const GetMessageCallback&)> callback) {
  FIREBASE_CONTROLLER().GetLastMessageWithUser(userId, std::move(callback));
}
cloud::DatabaseReference BuddyLoomManager::GetUnreadRootReferece() { return FIREBASE_CONTROLLER().GetUnreadRootReferece(); }
void BuddyLoomManager::ClearUnreadMessagesWithUser(const std::string& senderId) {
  FIREBASE_CONTROLLER().ClearUnreadMessagesWithUser(senderId);
}
void BuddyLoomManager::IncreaseUnreadMessageCount(const std::string& receiverId) {
  FIREBASE_CONTROLLER().IncreaseUnreadMessageCount(receiverId);
}
void BuddyLoomManager::GetUnreadCountMessageWithUser(const std::string& senderId,
                                                     std::function<void(const GetUnreadCountMessageCallback&)> callback) {
  FIREBASE_CONTROLLER().GetUnreadCountMessageWithUser(senderId, std::move(callback));
}
void BuddyLoomManager::GetUnreadCountMessage(std::function<void(const GetUnreadCountMessageCallback&)> callback) {
  FIREBASE_CONTROLLER().GetUnreadCountMessage(std::move(callback));
}
cloud::DatabaseReference BuddyLoomManager::GetMessageListReferece() { return FIREBASE_CONTROLLER().GetMessageListReferece(); }
cloud::DatabaseReference BuddyLoomManager::GetMyOnlineStatusReference() {
  return FIREBASE_CONTROLLER().GetMyOnlineStatusReference();
}
void BuddyLoomManager::GetMessagesAt(const MessagesQuery& query, std::function<void(const MessagesCallback&)> callback) {
  FIREBASE_CONTROLLER().GetMessagesAt(query, std::move(callback));
}
void BuddyLoomManager::GetGroupMessagesAt(const MessagesQuery& query, std::function<void(const MessagesCallback&)> callback) {
  FIREBASE_CONTROLLER().GetGroupMessagesAt(query, std::move(callback));
}
void BuddyLoomManager::UploadMessage(const Message& msg, const std::string& toUserId,
                                     std::function<void(const UploadMessagesCallback&)> callback) {
  FIREBASE_CONTROLLER().UploadMessage(msg, toUserId, std::move(callback));
}
void BuddyLoomManager::UploadGroupMessage(const Message& msg, const std::string& groupId,
                                          std::function<void(const UploadMessagesCallback&)> callback) {
  FIREBASE_CONTROLLER().UploadGroupMessage(msg, groupId, std::move(callback));
}
void BuddyLoomManager::GetBadgeCount(std::function<void(const OnBadgeUpdatedCallback&)> callback) {
  FIREBASE_CONTROLLER().GetBadgeCount(std::move(callback));
}

ENGINE_REGISTER_COMPONENT(BuddyLoomManager, [](auto& t) { t.template Base<engine::Component>(); });
