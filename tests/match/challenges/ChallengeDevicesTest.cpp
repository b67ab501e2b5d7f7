// Challenges between devices on one local cloud server with its access rules: each device is the
// whole game in a process of its own (challenge_device). A challenges B by link, B accepts and
// beats A, both see the podium, the server's clock passes the deadline, each claims once; a forged
// link befriends nobody; a third player joining a second challenge opens its group chat to all.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/MatchValues.h"
#include "tests/devices/LocalCloud.h"

namespace {

/// One device: the game in a process of its own, its input and output piped to the test.
using Device = std::unique_ptr<cloudtest::Peer>;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

class ChallengeDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world_.running()); }
  /// A new device; its id.
  std::string Start(Device& d, const std::string& name, const std::string& link = "") {
    std::vector<std::string> args = {"--data-dir", world_.folder() + "/" + name, "--cloud", world_.url()};
    if (!link.empty()) args.insert(args.end(), {"--url", link});
    d = std::make_unique<cloudtest::Peer>(CHALLENGE_DEVICE, args);
    EXPECT_TRUE(d->started());
    auto w = Words(d->Line(120));
    return w.size() == 2 && w[0] == "ready" ? w[1] : "";
  }
  /// The match id of an invite link ".../invite/<id>_<points>_<device>".
  static std::string IdOf(const std::string& link) {
    auto at = link.rfind("/invite/");
    std::string rest = link.substr(at + 8);
    rest = rest.substr(0, rest.rfind('_'));
    return rest.substr(0, rest.rfind('_'));
  }
  /// Moves every clock, the server's and the devices', past the match's deadline.
  void PassDeadline(const std::string& id, std::vector<Device*> devices) {
    const std::string stamp = id.substr(0, 14);
    auto deadline = match::ParseDeadline(stamp.substr(0, 4) + "/" + stamp.substr(4, 2) + "/" + stamp.substr(6, 2) + " " +
                                         stamp.substr(8, 2) + ":" + stamp.substr(10, 2) + ":" + stamp.substr(12, 2));
    ASSERT_TRUE(deadline);
    const int64_t ms = int64_t(deadline->AddSeconds(90).SecondsSince1970() * 1000.0);
    world_.server().SetClock(ms);
    for (Device* d : devices) EXPECT_EQ((*d)->Ask("clock " + std::to_string(ms), 120), "clock");
  }
  // The devices (the test's own) stop with the test body, before the server.
  devtest::LocalCloud world_{"challenges", {"--rules", LONGSHOT_SOURCE_DIR "/assets/cloud/rules.json"}};
};

TEST_F(ChallengeDevicesTest, ALinkChallengeIsAcceptedPlayedSeenLiveAndPaidOnceOnEachSide) {
  Device a, b, forged;
  const std::string idA = Start(a, "a");
  ASSERT_FALSE(idA.empty()) << "device A did not get ready";
  auto created = Words(a->Ask("create 8", 120));
  ASSERT_EQ(created.size(), 3u) << "A's challenge was not created";
  EXPECT_EQ(created[1], "1200") << "A paid the stake of level 7";
  const std::string link = created[2], match = IdOf(link);

  const std::string idB = Start(b, "b", link);
  ASSERT_FALSE(idB.empty());
  auto accepted = Words(b->Ask("accept 10", 240));
  ASSERT_EQ(accepted.size(), 3u) << "B did not accept and play";
  EXPECT_EQ(accepted[2], "3800") << "one stake under two taps";

  // Both see both, B ahead, live.
  const std::string podiumA = a->Ask("podium " + match, 120), podiumB = b->Ask("podium " + match, 120);
  for (const std::string& p : {podiumA, podiumB}) {
    EXPECT_NE(p.find(idA + "="), std::string::npos) << p;
    EXPECT_NE(p.find(idB + "="), std::string::npos) << p;
  }
  EXPECT_EQ(a->Ask("notifications", 120), "notifications 1");
  EXPECT_EQ(b->Ask("notifications", 120), "notifications 1");
  EXPECT_NE(b->Ask("friends", 120).find(idA), std::string::npos) << "B befriended the challenger";
  EXPECT_NE(a->Ask("friends", 120).find(idB), std::string::npos);

  // After the deadline: the better score takes 0.7 of the pot of 2400, the other 0.3, each once.
  PassDeadline(match, {&a, &b});
  EXPECT_EQ(b->Ask("claim " + match, 120), "claim 1680");
  EXPECT_EQ(a->Ask("claim " + match, 120), "claim 720");
  EXPECT_EQ(b->Ask("claimdetails " + match, 120), "claim 0");
  EXPECT_EQ(a->Ask("claimdetails " + match, 120), "claim 0");

  // A link naming a third device as "from" makes nobody a friend.
  const std::string forgedLink = "longshot://challenge?id=" + match + "&from=" + std::string(32, 'e');
  const std::string idF = Start(forged, "forged", forgedLink);
  ASSERT_FALSE(idF.empty());
  EXPECT_EQ(forged->Ask("friends", 120), "friends");
}

TEST_F(ChallengeDevicesTest, AThirdPlayerOpensTheGroupChatAndAMessageReachesTheOtherTwo) {
  Device a, b, c;
  const std::string idA = Start(a, "a");
  ASSERT_FALSE(idA.empty());
  auto created = Words(a->Ask("create 8", 120));
  ASSERT_EQ(created.size(), 3u);
  const std::string match = IdOf(created[2]);
  ASSERT_FALSE(Start(b, "b", created[2]).empty());
  ASSERT_EQ(Words(b->Ask("accept 9", 240)).size(), 3u);
  EXPECT_EQ(a->Ask("groupchat " + match, 120), "groupchat 0") << "two players: no group chat yet";
  const std::string idC = Start(c, "c");
  ASSERT_FALSE(idC.empty());
  ASSERT_EQ(Words(c->Ask("join " + match + " 10", 240)).size(), 2u) << "C did not join before the deadline";
  EXPECT_EQ(a->Ask("groupchat " + match, 120), "groupchat 1");
  EXPECT_EQ(b->Ask("groupchat " + match, 120), "groupchat 1");
  EXPECT_EQ(c->Ask("groupsend " + match + " nice shot everyone", 120), "groupsent");
  EXPECT_NE(a->Ask("groupread " + match, 120).find(idC + ":nice"), std::string::npos);
  EXPECT_NE(b->Ask("groupread " + match, 120).find(idC + ":nice"), std::string::npos);
}

}  // namespace
