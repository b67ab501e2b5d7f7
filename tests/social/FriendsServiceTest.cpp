// The friends module's cloud controller, live sync and facade: friendship both ways or not at all,
// the id grammar before any path, sender checks on every read, unread counters and the badge.
#include <algorithm>
#include <string>
#include <vector>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "social/BuddyLoomConstants.h"
#include "tests/social/FriendsFixture.h"

namespace {

using cloud::DatabaseOperation;

template <class Record>
struct Answer {
  bool done = false;
  Record record;
  std::function<void(const Record&)> fn() {
    return [this](const Record& r) {
      done = true;
      record = r;
    };
  }
};

bool Has(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

TEST_F(FriendsTest, ThePairKeyIsTheSameFromBothSidesAndIdsOutsideTheGrammarReachNoPath) {
  const std::string a = Peer('1'), b = Peer('2');
  EXPECT_EQ(Pair(a, b), a + "-" + b);
  EXPECT_EQ(Pair(b, a), a + "-" + b);
  EXPECT_EQ(Pair(a, a), a + "-" + a);

  // An id holding the separator would make "x-y"+"z" and "x"+"y-z" one conversation.
  struct Case {
    const char* why;
    std::string id;
  } cases[] = {
      {"empty", ""},
      {"the pair separator", Peer('3').substr(0, 16) + "-" + Peer('3').substr(17)},
      {"a path", "../" + Peer('3').substr(3)},
      {"upper case", std::string(32, 'A')},
      {"too short", Peer('3').substr(1)},
      {"a database special", std::string(31, '3') + "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(BuddyLoom::IsPeerId(c.id));
    Answer<AddToFriendsCallback> add;
    friends->ForceAddToFriend(c.id, add.fn());
    Answer<MessagesCallback> load;
    friends->GetMessagesAt(MessagesQuery{c.id}, load.fn());
    Answer<GetMessageCallback> last;
    friends->GetLastMessageWithUser(c.id, last.fn());
    Settle();
    EXPECT_TRUE(add.done && !add.record.IsSuccess);
    EXPECT_TRUE(load.done && !load.record.IsSuccess);
    EXPECT_TRUE(last.done && !last.record.IsSuccess);
  }
  EXPECT_FALSE(ReadCloud("UserFriends").exists()) << "nothing was written";
  EXPECT_TRUE(data().FriendsList.empty());
  EXPECT_TRUE(BuddyLoom::IsPeerId(Me())) << "the device's own id is of the grammar";
}

TEST_F(FriendsTest, AFriendshipIsStoredBothWaysOrNotAtAllAndItsRemovalKeepsTheConversation) {
  const std::string pal = Peer('7');
  // The one write fails: neither edge exists, and the cache is unchanged.
  cloud().faults().Set(DatabaseOperation::Update, cloud::Fault::Fail("injected", 1));
  Answer<AddToFriendsCallback> failed;
  friends->ForceAddToFriend(pal, failed.fn());
  Settle();
  ASSERT_TRUE(failed.done);
  EXPECT_FALSE(failed.record.IsSuccess);
  EXPECT_FALSE(ReadCloud("UserFriends/" + Me() + "/" + pal).exists());
  EXPECT_FALSE(ReadCloud("UserFriends/" + pal + "/" + Me()).exists());
  EXPECT_FALSE(Has(data().FriendsList, pal));

  Answer<AddToFriendsCallback> added;
  friends->ForceAddToFriend(pal, added.fn());
  Settle();
  EXPECT_TRUE(added.record.IsSuccess);
  EXPECT_EQ(added.record.AddedUserId, pal);
  EXPECT_EQ(ReadCloud("UserFriends/" + Me() + "/" + pal).value().int64Value(), 0);
  EXPECT_EQ(ReadCloud("UserFriends/" + pal + "/" + Me()).value().int64Value(), 0);
  friends->ForceAddToFriend(pal, nullptr);  // again: the same two zeros, one entry
  Settle();
  EXPECT_EQ(std::count(data().FriendsList.begin(), data().FriendsList.end(), pal), 1);

  StoreMessage(pal, "m1", pal, "hello");
  WriteCloud("UnreadMessages/" + Me() + "/" + pal, "1");
  cloud().faults().Set(DatabaseOperation::Update, cloud::Fault::Fail("injected", 1));
  Answer<RemoveFriendCallback> keep;
  friends->RemoveFromFriend(pal, keep.fn());
  Settle();
  EXPECT_FALSE(keep.record.IsSuccess);
  EXPECT_TRUE(ReadCloud("UserFriends/" + Me() + "/" + pal).exists() && ReadCloud("UserFriends/" + pal + "/" + Me()).exists())
      << "a failed removal leaves both";

  Answer<RemoveFriendCallback> removed;
  friends->RemoveFromFriend(pal, removed.fn());
  Settle();
  EXPECT_TRUE(removed.record.IsSuccess);
  EXPECT_EQ(removed.record.RemovedUserId, pal);
  EXPECT_FALSE(ReadCloud("UserFriends/" + Me() + "/" + pal).exists());
  EXPECT_FALSE(ReadCloud("UserFriends/" + pal + "/" + Me()).exists());
  EXPECT_TRUE(ReadCloud("UserMessages/" + Pair(Me(), pal) + "/m1").exists()) << "messages stay";
  EXPECT_TRUE(ReadCloud("UnreadMessages/" + Me() + "/" + pal).exists()) << "the counter stays";
}

TEST_F(FriendsTest, UnreadCountersRiseByOneRestartAfterAClearAndTheBadgeCountsEverySender) {
  const std::string pal = Peer('5');
  auto counter = [&] { return ReadCloud("UnreadMessages/" + pal + "/" + Me()); };
  friends->IncreaseUnreadMessageCount(pal);
  friends->IncreaseUnreadMessageCount(pal);  // in quick succession: both count
  Settle();
  EXPECT_EQ(counter().value().int64Value(), 2);
  WriteCloud("UnreadMessages/" + pal + "/" + Me(), "null");  // the receiver opened the chat
  friends->IncreaseUnreadMessageCount(pal);
  Settle();
  EXPECT_EQ(counter().value().int64Value(), 1);
  WriteCloud("UnreadMessages/" + pal + "/" + Me(), "\"x\"");  // not a number: counts as 0
  friends->IncreaseUnreadMessageCount(pal);
  Settle();
  EXPECT_EQ(counter().value().int64Value(), 1);

  // Received counts: two senders, one of them no friend; one value that is no whole number.
  std::vector<OnBadgeUpdatedCallback> badges;
  auto h = friends->AddOnBadgeCountUpdatedAction([&](const OnBadgeUpdatedCallback& b) { badges.push_back(b); });
  WriteCloud("UnreadMessages/" + Me(), R"({")" + Peer('1') + R"(": 2, ")" + Peer('2') + R"(": 3, ")" + Peer('3') + R"(": "4"})");
  Settle();
  ASSERT_FALSE(badges.empty());
  EXPECT_EQ(badges.back().AllCount, 5);
  EXPECT_EQ(badges.back().MessagesCount, 5);
  EXPECT_EQ(badges.back().FriendsCount, 0);
  Answer<GetUnreadCountMessageCallback> one;
  friends->GetUnreadCountMessageWithUser(Peer('2'), one.fn());
  EXPECT_TRUE(one.done && one.record.IsSuccess) << "delivered at once";
  EXPECT_EQ(one.record.Count, 3);
  WriteCloud("UnreadMessages/" + Me(), "null");
  Settle();
  EXPECT_EQ(badges.back().AllCount, 0) << "the whole node removed";
  EXPECT_TRUE(data().UnreadMessagesList.empty());
  friends->RemoveOnBadgeCountUpdatedAction(h);
}

TEST_F(FriendsTest, LoadsGiveEveryStoredMessageOnceCachedAndDropForgedSenders) {
  const std::string pal = Peer('4'), stranger = Peer('9');
  Answer<MessagesCallback> none;
  friends->GetMessagesAt(MessagesQuery{pal}, none.fn());
  Answer<GetMessageCallback> noLast;
  friends->GetLastMessageWithUser(pal, noLast.fn());
  Settle();
  EXPECT_TRUE(none.record.IsSuccess);
  EXPECT_TRUE(none.record.messages.empty());
  EXPECT_TRUE(noLast.done && !noLast.record.IsSuccess && !noLast.record.MSG);

  StoreMessage(pal, "k1", Me(), "mine");
  StoreMessage(pal, "k2", stranger, "<b>forged</b>");  // written by no one of the pair
  StoreMessage(pal, "k3", pal, "theirs");
  WriteCloud("UserMessages/" + Pair(Me(), pal) + "/k4", R"({"Content": 5})");  // not a message
  Answer<MessagesCallback> all;
  friends->GetMessagesAt(MessagesQuery{pal}, all.fn());
  Settle();
  ASSERT_TRUE(all.record.IsSuccess);
  ASSERT_EQ(all.record.messages.size(), 2u);
  EXPECT_EQ(all.record.messages[0].Content, "mine");
  EXPECT_EQ(all.record.messages[1].Content, "theirs");
  Conversation& c = data().Conversations[Pair(Me(), pal)];
  EXPECT_EQ(c.LastKey, "k3");
  EXPECT_EQ(c.Messages.size(), 2u);

  // Loading again returns everything; LastKey stays on what was cached.
  c.LastKey = "marker";
  Answer<MessagesCallback> again;
  friends->GetMessagesAt(MessagesQuery{pal}, again.fn());
  Settle();
  EXPECT_EQ(again.record.messages.size(), 2u);
  EXPECT_EQ(c.LastKey, "marker");

  StoreMessage(pal, "k5", stranger, "forged last");
  Answer<GetMessageCallback> last;
  friends->GetLastMessageWithUser(pal, last.fn());
  Settle();
  EXPECT_FALSE(last.record.IsSuccess) << "the last message is a forged one: nothing to show";
}

TEST_F(FriendsTest, AGroupLoadsItsLastTenOldestFirstAndItsListenerReportsNewOnes) {
  const std::string group = "20261227100000-" + Me();
  for (int i = 0; i < 25; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "g%02d", i);
    WriteCloud("GroupMessages/" + group + "/" + key, MessageJson(Peer('1' + char(i % 3)), "m" + std::to_string(i)));
  }
  Answer<MessagesCallback> loaded;
  friends->GetGroupMessagesAt(MessagesQuery{group}, loaded.fn());
  Settle();
  ASSERT_EQ(loaded.record.messages.size(), 10u);
  EXPECT_EQ(loaded.record.messages.front().Content, "m15");
  EXPECT_EQ(loaded.record.messages.back().Content, "m24");

  sync().AddGroupMessageListner(group);
  Settle();
  EXPECT_EQ(data().GroupConversations[group].Messages.size(), 10u) << "the listener's first ten were cached already";
  WriteCloud("GroupMessages/" + group + "/g99", MessageJson(Peer('2'), "new"));
  WriteCloud("GroupMessages/" + group + "/g98x", MessageJson("not-a-device", "forged"));
  Settle();
  EXPECT_EQ(data().GroupConversations[group].Messages.count("g99"), 1u);
  EXPECT_EQ(data().GroupConversations[group].Messages.count("g98x"), 0u);
  sync().RemoveGroupMessageListner(group);
}

TEST_F(FriendsTest, TheLiveSyncLearnsFriendsAndConversationsAndCachesOnlyOpenChats) {
  const std::string a = Peer('a'), b = Peer('b');
  Befriend(a);
  WriteCloud("Users/" + a + "/OnlineStatus", R"({"IsOnline": true, "LastOnline": 1000})");
  WriteCloud("UserMessagesList/" + Me() + "/" + a, "200");
  int listEvents = 0;
  static int key;
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnConversationListUpdated, Listener<>(&key, [&] { ++listEvents; }));

  sync().AddFriendsListListner();
  sync().AddConversationListListner();
  Settle();
  EXPECT_TRUE(Has(data().FriendsList, a));
  ASSERT_TRUE(data().FriendsOnlineStatus.count(a)) << "the presence is kept under the friend's id";
  EXPECT_TRUE(data().FriendsOnlineStatus[a].IsOnline);
  EXPECT_EQ(data().ConversationList[a], 200);
  EXPECT_EQ(listEvents, 1);

  // A friend added by the other device; one removed; a key that is no device id.
  Befriend(b);
  WriteCloud("UserFriends/" + Me() + "/not-a-device", "0");
  WriteCloud("UserFriends/" + Me() + "/" + a, "null");
  WriteCloud("UserMessagesList/" + Me() + "/" + a, "300");
  Settle();
  EXPECT_TRUE(Has(data().FriendsList, b));
  EXPECT_FALSE(Has(data().FriendsList, a));
  EXPECT_FALSE(Has(data().FriendsList, "not-a-device"));
  EXPECT_EQ(data().ConversationList[a], 300);
  EXPECT_EQ(listEvents, 2);

  // A message of a chat that is not open reaches neither the cache nor the window.
  StoreMessage(b, "p1", b, "unseen");
  Settle();
  EXPECT_FALSE(data().Conversations.count(Pair(Me(), b)));
  sync().AddMessageListner(b);
  Settle();
  EXPECT_EQ(data().Conversations[Pair(Me(), b)].Messages.size(), 1u);
  StoreMessage(b, "p2", Peer('c'), "forged");
  Settle();
  EXPECT_EQ(data().Conversations[Pair(Me(), b)].Messages.size(), 1u) << "a sender outside the pair is dropped";

  sync().RemoveFriendsListListner();
  sync().RemoveConversationListListner();
  sync().RemoveMessageListner(b);
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnConversationListUpdated,
                                                                              Listener<>(&key, [] {}));
}

TEST(FriendsMessages, AMessageIsCappedAndOnlyAWellFormedRecordReads) {
  std::string longText(600, 'x');
  Message m;
  m.Content = longText;
  m.Sender = std::string(32, '1');
  auto back = Message::FromJson(m.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Content.size(), std::size_t(BuddyLoom::MaxMessageLength));
  // Characters, not bytes: a cut never splits one.
  std::string wide;
  for (int i = 0; i < 501; ++i) wide += "\xE5\xA5\xBD";
  EXPECT_EQ(BuddyLoom::CapMessage(wide).size(), 500u * 3);
  for (const char* bad : {"", "null", "[]", R"({"Content": "x"})", R"({"Content": 1, "DateCreated": "", "Sender": ""})"})
    EXPECT_FALSE(Message::FromJson(bad)) << bad;
}

}  // namespace
