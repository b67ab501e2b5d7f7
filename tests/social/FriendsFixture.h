#pragma once
// A signed-in device with the friends module on the game's start-up object, and helpers that
// write other players' records straight into the cloud.
#include <string>

#include "platform/cloud/Database.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomSolution.h"
#include "social/FriendsSystemData.h"
#include "social/Message.h"
#include "tests/social/SocialFixture.h"

class FriendsTest : public SocialTest {
 protected:
  void SetUp() override {
    withStartupObject = true;
    SocialTest::SetUp();
    SignIn();
    friends = BuddyLoomManager::Instance();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(friends->FirebaseController->FirebaseIsInited);
  }
  /// A device id of the grammar, made from one digit: "1111...1".
  static std::string Peer(char digit) { return std::string(32, digit); }
  FriendsSystemData& data() { return friends->FirebaseController->FRIENDS_SYSTEM_DATA(); }
  BuddyLoomSolution& sync() { return *friends->SolutionController; }
  static std::string Pair(const std::string& a, const std::string& b) {
    return BuddyLoomFirebaseController::GetUserMessageKey(a, b);
  }
  static std::string MessageJson(const std::string& sender, const std::string& content,
                                 const std::string& date = "2026/12/27 10:00:00") {
    Message m;
    m.Sender = sender;
    m.Content = content;
    m.DateCreated = date;
    return m.ToJson();
  }
  /// Both edges of a friendship, as the other device's add would write them.
  void Befriend(const std::string& peer) {
    WriteCloud("UserFriends/" + Me() + "/" + peer, "0");
    WriteCloud("UserFriends/" + peer + "/" + Me(), "0");
  }
  /// A message stored under `key` of the pair of me and `peer`.
  void StoreMessage(const std::string& peer, const std::string& key, const std::string& sender, const std::string& content) {
    WriteCloud("UserMessages/" + Pair(Me(), peer) + "/" + key, MessageJson(sender, content));
  }

  BuddyLoomManager* friends = nullptr;
};
