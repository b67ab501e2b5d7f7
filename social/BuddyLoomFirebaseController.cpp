#include "social/BuddyLoomFirebaseController.h"

#include <algorithm>

#include "platform/cloud/Database.h"
#include "platform/cloud/ServerValue.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "social/BuddyLoomConstants.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileController.h"

using BuddyLoom::Constants;

namespace {
/// Number of latest group messages loaded and listened to.
constexpr std::size_t kLatestGroupMessages = 10;

template <class Record>
void Answer(const std::function<void(const Record&)>& callback, const Record& record) {
  if (callback) callback(record);
}
}  // namespace

const std::string& BuddyLoomFirebaseController::Me() { return ::ProfileController::DEVICE_UID(); }

void BuddyLoomFirebaseController::CheckInitialization() {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (profile && profile->IsFirebaseInited()) {
    Database = cloud::Database::DefaultInstance();
    FirebaseIsInited = true;
    return;
  }
  InitFirebase(nullptr);
}

void BuddyLoomFirebaseController::InitFirebase(std::function<void(const CallbackInitFirebaseMessage&)> callback) {
  // The one dependency check of the run belongs to the profile module; its answer is ours.
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  if (!profile) {
    Answer(callback, CallbackInitFirebaseMessage{false});
    return;
  }
  engine::Ref<BuddyLoomFirebaseController> self(this);
  profile->InitFirebase([self, callback](const CallbackInitFirebaseMessage& m) {
    if (self && m.IsSuccess) {
      self->Database = cloud::Database::DefaultInstance();
      self->FirebaseIsInited = true;
      engine::Log::Info("Buddy Loom - InitFirebase success");
    }
    Answer(callback, m);
  });
}

std::string BuddyLoomFirebaseController::GetUserMessageKey(const std::string& a, const std::string& b) {
  return a < b ? a + "-" + b : b + "-" + a;
}

cloud::DatabaseReference BuddyLoomFirebaseController::Tree(const char* key) {
  if (!Database) Database = cloud::Database::DefaultInstance();
  return Database->GetReference(key);
}

cloud::DatabaseReference BuddyLoomFirebaseController::GetFriendRootReferece() {
  return Tree(Constants::UserFriendsKey).ChildKey(Me());
}

cloud::DatabaseReference BuddyLoomFirebaseController::GetUnreadRootReferece() {
  return Tree(Constants::UnreadMessagesKey).ChildKey(Me());
}

cloud::DatabaseReference BuddyLoomFirebaseController::GetUnreadCountWithUserReferece(const std::string& userId) {
  return GetUnreadRootReferece().ChildKey(BuddyLoom::IsPeerId(userId) ? userId : std::string());
}

cloud::DatabaseReference BuddyLoomFirebaseController::GetMessageReferece(const std::string& peerId) {
  // An id outside the grammar gives an invalid reference: every call on it fails.
  std::string key = BuddyLoom::IsPeerId(peerId) ? GetUserMessageKey(Me(), peerId) : std::string();
  return Tree(Constants::UserMessagesKey).ChildKey(key);
}

cloud::DatabaseReference BuddyLoomFirebaseController::GetGroupMessageReferece(const std::string& groupId) {
  return Tree(Constants::GroupMessagesKey).ChildKey(BuddyLoom::IsGroupId(groupId) ? groupId : std::string());
}

cloud::DatabaseReference BuddyLoomFirebaseController::GetMessageListReferece() {
  return Tree(Constants::UserMessagesList).ChildKey(Me());
}

cloud::DatabaseReference BuddyLoomFirebaseController::GetMyOnlineStatusReference() {
  if (!Database) Database = cloud::Database::DefaultInstance();
  return Database->GetReference(".info/connected");
}

std::optional<Message> BuddyLoomFirebaseController::ReadMessage(const cloud::DataSnapshot& child, const std::string* me,
                                                                const std::string* peer) {
  if (!child.exists()) return std::nullopt;
  std::optional<Message> m = Message::FromSnapshot(child);
  if (!m) return std::nullopt;
  bool signedRight = me && peer ? (m->Sender == *me || m->Sender == *peer) : BuddyLoom::IsPeerId(m->Sender);
  if (!signedRight) {
    engine::Log::Warning("Chat message with a sender outside its conversation dropped: " + child.key());
    return std::nullopt;
  }
  return m;
}

bool BuddyLoomFirebaseController::CacheMessage(Conversation& conversation, const std::string& pushId, const Message& msg) {
  if (conversation.Messages.count(pushId)) return false;
  conversation.LastKey = pushId;
  conversation.Messages.emplace(pushId, msg);
  return true;
}

void BuddyLoomFirebaseController::UploadMessage(Message msg, const std::string& toUserId,
                                                std::function<void(const UploadMessagesCallback&)> callback) {
  UploadMessagesCallback result;
  result.ToUserID = toUserId;
  if (!BuddyLoom::IsPeerId(toUserId) || !BuddyLoom::IsPeerId(msg.Sender)) {
    engine::Log::Warning("Chat message to an unknown user not sent");
    return;
  }
  msg.Content = BuddyLoom::CapMessage(msg.Content);
  auto write = Tree(Constants::UserMessagesKey).ChildKey(GetUserMessageKey(msg.Sender, toUserId)).Push().SetRawJsonValueAsync(msg.ToJson());
  engine::Ref<BuddyLoomFirebaseController> self(this);
  write->ContinueWith([self, result, callback, toUserId](const cloud::Task& t) mutable {
    if (!t.isCompletedSuccessfully()) return;
    result.IsSuccess = true;
    Answer(callback, result);
    if (self) self->UpdateMessagesList(Me(), toUserId);
  });
}

void BuddyLoomFirebaseController::UploadGroupMessage(Message msg, const std::string& groupId,
                                                     std::function<void(const UploadMessagesCallback&)> callback) {
  UploadMessagesCallback result;
  result.ToUserID = groupId;
  if (!BuddyLoom::IsGroupId(groupId)) {
    Answer(callback, result);
    return;
  }
  msg.Content = BuddyLoom::CapMessage(msg.Content);
  auto write = GetGroupMessageReferece(groupId).Push().SetRawJsonValueAsync(msg.ToJson());
  write->ContinueWith([result, callback](const cloud::Task& t) mutable {
    result.IsSuccess = t.isCompletedSuccessfully();
    Answer(callback, result);
  });
}

void BuddyLoomFirebaseController::LoadConversation(const cloud::Query& query, bool group, const std::string& id,
                                                   std::function<void(const MessagesCallback&)> callback) {
  engine::Ref<BuddyLoomFirebaseController> self(this);
  std::string me = Me();
  query.GetValueAsync()->ContinueWith([self, group, id, me, callback](const cloud::DataTask& t) {
    MessagesCallback result;
    if (!t.isCompletedSuccessfully() || !self) {
      Answer(callback, result);
      return;
    }
    FriendsSystemData& data = self->data_;
    std::string key = group ? id : GetUserMessageKey(me, id);
    for (const cloud::DataSnapshot& child : t.result().children()) {
      std::optional<Message> m = group ? ReadMessage(child, nullptr, nullptr) : ReadMessage(child, &me, &id);
      if (!m) continue;
      result.messages.push_back(*m);
      Conversation& c = group ? data.GroupConversations[key] : data.Conversations[key];
      CacheMessage(c, child.key(), *m);
    }
    result.IsSuccess = true;
    Answer(callback, result);
  });
}

void BuddyLoomFirebaseController::GetMessagesAt(const MessagesQuery& query, std::function<void(const MessagesCallback&)> callback) {
  if (!BuddyLoom::IsPeerId(query.UserId)) {
    Answer(callback, MessagesCallback{});
    return;
  }
  LoadConversation(GetMessageReferece(query.UserId), false, query.UserId, std::move(callback));
}

void BuddyLoomFirebaseController::GetGroupMessagesAt(const MessagesQuery& query,
                                                     std::function<void(const MessagesCallback&)> callback) {
  if (!BuddyLoom::IsGroupId(query.UserId)) {
    Answer(callback, MessagesCallback{});
    return;
  }
  LoadConversation(GetGroupMessageReferece(query.UserId).LimitToLast(kLatestGroupMessages), true, query.UserId,
                   std::move(callback));
}

void BuddyLoomFirebaseController::GetLastMessageWithUser(const std::string& userId,
                                                         std::function<void(const GetMessageCallback&)> callback) {
  if (!BuddyLoom::IsPeerId(userId)) {
    Answer(callback, GetMessageCallback{});
    return;
  }
  std::string me = Me();
  GetMessageReferece(userId).LimitToLast(1).GetValueAsync()->ContinueWith([me, userId, callback](const cloud::DataTask& t) {
    GetMessageCallback result;
    if (t.isCompletedSuccessfully() && t.result().childrenCount() == 1) {
      result.MSG = ReadMessage(t.result().children().front(), &me, &userId);
      result.IsSuccess = result.MSG.has_value();
    }
    Answer(callback, result);
  });
}

void BuddyLoomFirebaseController::ForceAddToFriend(const std::string& userId,
                                                   std::function<void(const AddToFriendsCallback&)> callback) {
  const std::string me = Me();
  if (!BuddyLoom::IsPeerId(userId) || userId == me) {
    engine::Log::Warning("Friend request for an id that is no user ignored");
    Answer(callback, AddToFriendsCallback{});
    return;
  }
  // Both edges in one write: a failure leaves neither, never a one-sided friendship.
  cloud::Variant::Map edges{{std::string(Constants::UserFriendsKey) + "/" + userId + "/" + me, int64_t(0)},
                            {std::string(Constants::UserFriendsKey) + "/" + me + "/" + userId, int64_t(0)}};
  engine::Ref<BuddyLoomFirebaseController> self(this);
  Tree("").UpdateChildrenAsync(edges)->ContinueWith([self, userId, callback](const cloud::Task& t) {
    AddToFriendsCallback result;
    if (t.isCompletedSuccessfully()) {
      result.IsSuccess = true;
      result.AddedUserId = userId;
      if (self) {
        auto& list = self->data_.FriendsList;
        if (std::find(list.begin(), list.end(), userId) == list.end()) list.push_back(userId);
      }
    }
    Answer(callback, result);
  });
}

void BuddyLoomFirebaseController::RemoveFromFriend(const std::string& userId,
                                                   std::function<void(const RemoveFriendCallback&)> callback) {
  const std::string me = Me();
  if (!BuddyLoom::IsPeerId(userId)) {
    Answer(callback, RemoveFriendCallback{});
    return;
  }
  cloud::Variant::Map edges{{std::string(Constants::UserFriendsKey) + "/" + userId + "/" + me, cloud::Variant()},
                            {std::string(Constants::UserFriendsKey) + "/" + me + "/" + userId, cloud::Variant()}};
  Tree("").UpdateChildrenAsync(edges)->ContinueWith([userId, callback](const cloud::Task& t) {
    RemoveFriendCallback result;
    if (t.isCompletedSuccessfully()) {
      result.IsSuccess = true;
      result.RemovedUserId = userId;
    }
    Answer(callback, result);
  });
}

void BuddyLoomFirebaseController::UpdateMessagesList(const std::string& me, const std::string& other) {
  if (!BuddyLoom::IsPeerId(me) || !BuddyLoom::IsPeerId(other)) return;
  auto list = Tree(Constants::UserMessagesList);
  list.ChildKey(other).ChildKey(me).SetValueAsync(cloud::ServerValue::Timestamp());
  list.ChildKey(me).ChildKey(other).SetValueAsync(cloud::ServerValue::Timestamp());
}

void BuddyLoomFirebaseController::IncreaseUnreadMessageCount(const std::string& receiverId) {
  if (!BuddyLoom::IsPeerId(receiverId)) return;
  // One atomic step on the service (what is stored, or 0 when that is no number, plus one): the
  // sender may not read the receiver's counters, so a read-then-write transaction cannot serve.
  Tree(Constants::UnreadMessagesKey).ChildKey(receiverId).ChildKey(Me()).SetValueAsync(cloud::ServerValue::Increment(int64_t(1)));
}

void BuddyLoomFirebaseController::ClearUnreadMessagesWithUser(const std::string& senderId) {
  if (!BuddyLoom::IsPeerId(senderId)) return;
  GetUnreadCountWithUserReferece(senderId).RemoveValueAsync();
}

void BuddyLoomFirebaseController::GetUnreadCountMessageWithUser(const std::string& senderId,
                                                                std::function<void(const GetUnreadCountMessageCallback&)> callback) {
  GetUnreadCountMessageCallback result;
  auto it = data_.UnreadMessagesList.find(senderId);
  result.Count = it == data_.UnreadMessagesList.end() ? 0 : it->second;
  result.IsSuccess = true;
  Answer(callback, result);
}

void BuddyLoomFirebaseController::GetUnreadCountMessage(std::function<void(const GetUnreadCountMessageCallback&)> callback) {
  GetUnreadCountMessageCallback result;
  int64_t total = 0;
  for (const auto& [sender, count] : data_.UnreadMessagesList) total += count;
  result.Count = int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  result.IsSuccess = true;
  Answer(callback, result);
}

void BuddyLoomFirebaseController::GetBadgeCount(std::function<void(const OnBadgeUpdatedCallback&)> callback) {
  GetUnreadCountMessage([&](const GetUnreadCountMessageCallback& unread) {
    if (!unread.IsSuccess) return;
    OnBadgeUpdatedCallback badge;
    badge.AllCount = badge.MessagesCount = unread.Count;
    Answer(callback, badge);
  });
}

ENGINE_REGISTER_COMPONENT(BuddyLoomFirebaseController, [](auto& t) { t.template Base<engine::Component>(); });
