#include "social/BuddyLoomSolution.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "social/BuddyLoomConstants.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomSettings.h"
#include "social/BuddyLoomViewController.h"
#include "social/OnlineStatus.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileCacheManager.h"
#include "social/ProfileController.h"
#include "social/windows/FriendsListViewController.h"

namespace {
BuddyLoomFirebaseController* Controller() {
  BuddyLoomManager* m = BuddyLoomManager::Instance();
  return m && m->FirebaseController ? m->FirebaseController.get() : nullptr;
}

/// A stored whole number that fits `T`; none otherwise.
template <class T>
std::optional<T> WholeNumber(const cloud::DataSnapshot& s) {
  cloud::Variant v = s.value();
  if (!v.isInt64()) return std::nullopt;
  int64_t n = v.int64Value();
  if (n < int64_t(std::numeric_limits<T>::min()) || n > int64_t(std::numeric_limits<T>::max())) return std::nullopt;
  return T(n);
}

bool Failed(const cloud::DatabaseError& error) {
  if (!error) return false;
  engine::Log::Error(error.message);
  return true;
}
}  // namespace

FriendsSystemData* BuddyLoomSolution::Cache() {
  BuddyLoomFirebaseController* c = Controller();
  return c ? &c->FRIENDS_SYSTEM_DATA() : nullptr;
}

void BuddyLoomSolution::Start() {
  DRConversations.clear();
  DRGroupConversations.clear();
  BuddyLoomManager* m = BuddyLoomManager::Instance();
  if (m && m->FRIENDS_SETTING() && m->FRIENDS_SETTING()->UseApiOnly) return;
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (!profile) return;
  // The profile module may have initialised before this object existed: its answer is known then.
  if (profile->IsInitReported()) Init(CallbackInitFirebaseMessage{profile->IsFirebaseInited()});
  else profile->AddOnInitAction(ActionList<CallbackInitFirebaseMessage>::Handler(this, &BuddyLoomSolution::Init));
}

void BuddyLoomSolution::Init(const CallbackInitFirebaseMessage&) {
  if (hooked_) return;
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  BuddyLoomFirebaseController* c = Controller();
  if (!profile || !c) return;
  c->CheckInitialization();
  profile->AddOnLoginAction(ActionList<CallbackLoginMessage>::Handler(this, &BuddyLoomSolution::OnUserLogined));
  profile->AddOnLogOutAction(ActionList<CallbackLogOut>::Handler(this, &BuddyLoomSolution::OnLogOut));
  hooked_ = true;
  // Signed in before the hooks were there: start now.
  if (profile->IsUserLogined()) {
    CallbackLoginMessage signedIn;
    signedIn.IsSuccess = true;
    OnUserLogined(signedIn);
  }
}

void BuddyLoomSolution::OnUserLogined(const CallbackLoginMessage& message) {
  if (!message.IsSuccess) return;
  BuddyLoomFirebaseController* c = Controller();
  if (!c) return;
  if (!c->FirebaseIsInited) c->CheckInitialization();
  if (unreadOn_) DRUnreadMessageRoot.RemoveValueListener(cloud::ValueHandler(this, &BuddyLoomSolution::OnUnreadChanged));
  DRUnreadMessageRoot = c->GetUnreadRootReferece();
  DRUnreadMessageRoot.AddValueListener(cloud::ValueHandler(this, &BuddyLoomSolution::OnUnreadChanged));
  unreadOn_ = true;
  HandleBadgeUpdate();

  engine::Ref<BuddyLoomSolution> self(this);
  c->GetFriendRootReferece().GetValueAsync()->ContinueWith([self](const cloud::DataTask& t) {
    if (!self || !t.isCompletedSuccessfully()) return;
    FriendsSystemData* data = self->Cache();
    if (!data) return;
    for (const cloud::DataSnapshot& child : t.result().children()) {
      const std::string id = child.key();
      if (!BuddyLoom::IsPeerId(id)) continue;
      if (std::find(data->FriendsList.begin(), data->FriendsList.end(), id) != data->FriendsList.end()) continue;
      data->FriendsList.push_back(id);
      self->Befriended(id);
    }
  });
  c->GetMessageListReferece().GetValueAsync()->ContinueWith([self](const cloud::DataTask& t) {
    if (!self || !t.isCompletedSuccessfully()) return;
    FriendsSystemData* data = self->Cache();
    if (!data) return;
    for (const cloud::DataSnapshot& child : t.result().children()) {
      auto time = WholeNumber<int64_t>(child);
      if (time && BuddyLoom::IsPeerId(child.key())) data->ConversationList.emplace(child.key(), *time);
    }
  });
}

void BuddyLoomSolution::Befriended(const std::string& id) {
  if (ProfileCacheManager::Instance) ProfileCacheManager::Instance->AddProfileListner(id);
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (!profile) return;
  engine::Ref<BuddyLoomSolution> self(this);
  profile->GetFriendOnlineStatusReferece(id).GetValueAsync()->ContinueWith([self, id](const cloud::DataTask& t) {
    if (!self || !t.isCompletedSuccessfully() || !t.result().exists()) return;
    if (FriendsSystemData* data = self->Cache()) data->FriendsOnlineStatus[id] = OnlineStatus::FromJson(t.result().GetRawJsonValue());
  });
}

void BuddyLoomSolution::AddFriendsListListner() {
  BuddyLoomFirebaseController* c = Controller();
  if (friendsOn_ || !c) return;
  DRFriends = c->GetFriendRootReferece();
  DRFriends.AddChildAddedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnFriendAdded));
  DRFriends.AddChildRemovedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnFriendRemoved));
  friendsOn_ = true;
}

void BuddyLoomSolution::RemoveFriendsListListner() {
  if (!friendsOn_) return;
  DRFriends.RemoveChildAddedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnFriendAdded));
  DRFriends.RemoveChildRemovedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnFriendRemoved));
  DRFriends = {};
  friendsOn_ = false;
}

void BuddyLoomSolution::OnFriendAdded(const cloud::ChildChangedEventArgs& e) {
  if (Failed(e.databaseError)) return;
  FriendsSystemData* data = Cache();
  const std::string id = e.snapshot.key();
  if (!data || !BuddyLoom::IsPeerId(id)) return;
  if (std::find(data->FriendsList.begin(), data->FriendsList.end(), id) != data->FriendsList.end()) return;
  data->FriendsList.push_back(id);
  Befriended(id);
  if (FriendsListViewController::IsShowingFriendsList()) FriendsListViewController::Instance->AddFriendItem(id);
}

void BuddyLoomSolution::OnFriendRemoved(const cloud::ChildChangedEventArgs& e) {
  if (Failed(e.databaseError)) return;
  FriendsSystemData* data = Cache();
  if (!data) return;
  auto& list = data->FriendsList;
  list.erase(std::remove(list.begin(), list.end(), e.snapshot.key()), list.end());
}

void BuddyLoomSolution::AddConversationListListner() {
  BuddyLoomFirebaseController* c = Controller();
  if (listOn_ || !c) return;
  DRMessageList = c->GetMessageListReferece();
  DRMessageList.AddChildAddedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnConversationAdded));
  DRMessageList.AddChildChangedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnConversationChanged));
  listOn_ = true;
}

void BuddyLoomSolution::RemoveConversationListListner() {
  if (!listOn_) return;
  DRMessageList.RemoveChildAddedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnConversationAdded));
  DRMessageList.RemoveChildChangedListener(cloud::ChildHandler(this, &BuddyLoomSolution::OnConversationChanged));
  DRMessageList = {};
  listOn_ = false;
}

void BuddyLoomSolution::OnConversationAdded(const cloud::ChildChangedEventArgs& e) {
  if (Failed(e.databaseError)) return;
  FriendsSystemData* data = Cache();
  auto time = WholeNumber<int64_t>(e.snapshot);
  const std::string id = e.snapshot.key();
  if (!data || !time || !BuddyLoom::IsPeerId(id) || data->ConversationList.count(id)) return;
  data->ConversationList.emplace(id, *time);
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnConversationListUpdated);
  if (FriendsListViewController::IsShowingConversationList()) FriendsListViewController::Instance->AddConversationItem(id);
}

void BuddyLoomSolution::OnConversationChanged(const cloud::ChildChangedEventArgs& e) {
  if (Failed(e.databaseError)) return;
  FriendsSystemData* data = Cache();
  auto time = WholeNumber<int64_t>(e.snapshot);
  if (!data || !time) return;
  auto it = data->ConversationList.find(e.snapshot.key());
  if (it == data->ConversationList.end()) return;
  it->second = *time;
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnConversationListUpdated);
}

void BuddyLoomSolution::AddMessageListner(const std::string& userId) {
  BuddyLoomFirebaseController* c = Controller();
  if (!c || !BuddyLoom::IsPeerId(userId) || DRConversations.count(userId)) return;
  cloud::DatabaseReference ref = c->GetMessageReferece(userId);
  cloud::ChildHandler handler([this, userId](const cloud::ChildChangedEventArgs& e) { OnMessageAdded(userId, e); });
  DRConversations.emplace(userId, ref);
  messageHandlers_.emplace(userId, handler);
  ref.AddChildAddedListener(handler);
}

void BuddyLoomSolution::RemoveMessageListner(const std::string& userId) {
  auto it = DRConversations.find(userId);
  if (it == DRConversations.end()) return;
  it->second.RemoveChildAddedListener(messageHandlers_.at(userId));
  messageHandlers_.erase(userId);
  DRConversations.erase(it);
}

void BuddyLoomSolution::OnMessageAdded(const std::string& peer, const cloud::ChildChangedEventArgs& e) {
  if (Failed(e.databaseError)) return;
  FriendsSystemData* data = Cache();
  const std::string& me = ::ProfileController::DEVICE_UID();
  std::optional<Message> m = BuddyLoomFirebaseController::ReadMessage(e.snapshot, &me, &peer);
  if (!data || !m) return;
  const std::string key = e.snapshot.reference().Parent().key();
  if (!BuddyLoomFirebaseController::CacheMessage(data->Conversations[key], e.snapshot.key(), *m)) return;
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  if (facade && facade->IsShowingConversation(key) && facade->ViewController) facade->ViewController->AddMessage(*m);
}

void BuddyLoomSolution::AddGroupMessageListner(const std::string& groupId) {
  BuddyLoomFirebaseController* c = Controller();
  if (!c || !BuddyLoom::IsGroupId(groupId) || DRGroupConversations.count(groupId)) return;
  cloud::Query query = c->GetGroupMessageReferece(groupId).LimitToLast(ShowLatestGroupMsgCount);
  cloud::ChildHandler handler([this, groupId](const cloud::ChildChangedEventArgs& e) { OnGroupMessageAdded(groupId, e); });
  DRGroupConversations.emplace(groupId, query);
  groupHandlers_.emplace(groupId, handler);
  query.AddChildAddedListener(handler);
}

void BuddyLoomSolution::RemoveGroupMessageListner(const std::string& groupId) {
  auto it = DRGroupConversations.find(groupId);
  if (it == DRGroupConversations.end()) return;
  it->second.RemoveChildAddedListener(groupHandlers_.at(groupId));
  groupHandlers_.erase(groupId);
  DRGroupConversations.erase(it);
}

void BuddyLoomSolution::OnGroupMessageAdded(const std::string& group, const cloud::ChildChangedEventArgs& e) {
  if (Failed(e.databaseError) || !e.snapshot.hasChildren()) return;
  FriendsSystemData* data = Cache();
  std::optional<Message> m = BuddyLoomFirebaseController::ReadMessage(e.snapshot, nullptr, nullptr);
  if (!data || !m) return;
  if (!BuddyLoomFirebaseController::CacheMessage(data->GroupConversations[group], e.snapshot.key(), *m)) return;
  if (ProfileCacheManager::Instance) ProfileCacheManager::Instance->AddProfileListner(m->Sender);
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  if (facade && facade->IsShowingGroupConversation(group) && facade->ViewController) facade->ViewController->AddMessage(*m);
}

void BuddyLoomSolution::OnUnreadChanged(const cloud::ValueChangedEventArgs& e) {
  if (Failed(e.databaseError)) return;
  FriendsSystemData* data = Cache();
  if (!data) return;
  data->UnreadMessagesList.clear();
  for (const cloud::DataSnapshot& child : e.snapshot.children())
    if (auto n = WholeNumber<int32_t>(child)) data->UnreadMessagesList[child.key()] = *n;
  HandleBadgeUpdate();
}

void BuddyLoomSolution::HandleBadgeUpdate() {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  BuddyLoomManager* facade = BuddyLoomManager::Instance();
  if (!profile || !profile->IsUserLogined() || !facade) return;
  facade->GetBadgeCount([facade](const OnBadgeUpdatedCallback& badge) { facade->RaiseOnBadgeCountUpdatedAction(badge); });
}

void BuddyLoomSolution::StopAll() {
  if (unreadOn_) DRUnreadMessageRoot.RemoveValueListener(cloud::ValueHandler(this, &BuddyLoomSolution::OnUnreadChanged));
  unreadOn_ = false;
  RemoveFriendsListListner();
  RemoveConversationListListner();
  while (!DRConversations.empty()) RemoveMessageListner(DRConversations.begin()->first);
  while (!DRGroupConversations.empty()) RemoveGroupMessageListner(DRGroupConversations.begin()->first);
}

void BuddyLoomSolution::OnLogOut(const CallbackLogOut& message) {
  if (!message.IsSuccess) return;
  // The connection stays with the profile module, which owns it (and the presence it keeps).
  StopAll();
}

void BuddyLoomSolution::OnDestroy() {
  StopAll();
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (!profile) return;
  profile->RemoveOnLoginAction(ActionList<CallbackLoginMessage>::Handler(this, &BuddyLoomSolution::OnUserLogined));
  profile->RemoveOnLogOutAction(ActionList<CallbackLogOut>::Handler(this, &BuddyLoomSolution::OnLogOut));
  profile->RemoveOnInitAction(ActionList<CallbackInitFirebaseMessage>::Handler(this, &BuddyLoomSolution::Init));
}

ENGINE_REGISTER_COMPONENT(BuddyLoomSolution, [](auto& t) { t.template Base<engine::Component>(); });
