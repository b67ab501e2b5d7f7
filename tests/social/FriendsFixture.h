#pragma once
// A signed-in device with the friends module on the game's start-up object, and helpers that
// write other players' records straight into the cloud.
#include <string>

#include "platform/cloud/Database.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextLayout.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/BuddyLoomSolution.h"
#include "social/FriendsSystemData.h"
#include "social/Message.h"
#include "tests/social/SocialFixture.h"

/// The screen point on the middle of the first glyph of link `link` of a text; far off when none.
inline engine::Vector2 LinkPoint(const engine::ui::Text& text, int link) {
  auto* rt = dynamic_cast<const engine::ui::RectTransform*>(text.transform());
  for (const auto& g : text.layout()->glyphs())
    if (g.link == link && rt) {
      engine::Vector3 at = text.transform()->TransformPoint(
          {rt->rect().x + (g.box.xMin + g.box.xMax) / 2, rt->rect().y + (g.box.yMin + g.box.yMax) / 2, 0});
      return {at.x, at.y};
    }
  return {-10000, -10000};
}

class FriendsTest : public SocialTest {
 protected:
  void SetUp() override {
    withStartupObject = true;
    SocialTest::SetUp();
    if (inLobby) LoadTables();
    SignIn();
    friends = BuddyLoomManager::Instance();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(friends->FirebaseController->FirebaseIsInited);
    if (inLobby) {
      ASSERT_TRUE(harness->LoadScene("Lobby"));
      harness->Step(2);
    }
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

  /// Set before SetUp: the tables are read and the lobby is open.
  bool inLobby = false;
  BuddyLoomManager* friends = nullptr;
};
