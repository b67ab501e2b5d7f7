// Challenge links: which links the game reads, the invite page's app link, a launch link that
// signs a new player in and opens the acceptance window, who gets befriended, and a link acting
// once.
#include <gtest/gtest.h>

#include "match/AcceptChallenge.h"
#include "match/ChallengeData.h"
#include "match/ChallengeLink.h"
#include "match/DeeplinkManager.h"
#include "platform/cloud/Fault.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Text.h"
#include "platform/os/InvitePage.h"
#include "social/BuddyLoomConstants.h"
#include "tests/match/challenges/ChallengeFixture.h"

namespace {

// The same id that PeerMatch() builds: the stamp, a hyphen, then the creator's device id, which is
// kDevice.
const std::string kId = "20260305120000-0123456789abcdef0123456789abcdef";
const std::string kDevice = "0123456789abcdef0123456789abcdef";

// Each row gives a link, whether it is read at all, and the two values expected from it. A bad id
// refuses the whole link, while a malformed "from" only leaves the challenger empty. Text after a
// second "?" changes nothing: the row ending in "?id=other" still yields kId and kDevice.
TEST(ChallengeLinkGrammarTest, OnlyIdThenFromIsReadAndBadIdsAreIgnored) {
  struct Case {
    std::string url;
    bool read;
    std::string id, challenger;
  } cases[] = {
      {"longshot://challenge?id=" + kId + "&from=" + kDevice, true, kId, kDevice},
      {"longshot://challenge?id=" + kId, true, kId, ""},
      {"longshot://challenge?from=" + kDevice + "&id=" + kId, false, "", ""},  // the order matters
      {"longshot://challenge?id=default-home&from=" + kDevice, true, "default-home", kDevice},
      {"longshot://challenge?id=" + kId + "&from=" + kDevice + "?id=other", true, kId, kDevice},
      {"longshot://challenge?id=" + kId + "&from=a=b", true, kId, ""},  // a part has exactly one "="
      {"longshot://challenge?id==" + kId, false, "", ""},
      {"longshot://challenge?id", false, "", ""},
      {"longshot://challenge", false, "", ""},
      {"longshot://challenge?id=20260305120000", false, "", ""},       // digits only, no "-"
      {"longshot://challenge?id=30260305120000-x", false, "", ""},     // not starting with "2"
      {"longshot://challenge?id=2-x/../../Users", false, "", ""},       // "/" would address other nodes
      {"longshot://challenge?id=2-x#y", false, "", ""},
      {"longshot://challenge?id=2-x.y", false, "", ""},
      {"longshot://challenge?id=" + std::string(129, '2') + "-", false, "", ""},
  };
  // The ASSERT on has_value keeps the two comparisons from touching an empty optional; rows that
  // expect no link stop at the `continue`.
  for (const Case& c : cases) {
    auto link = match::ParseChallengeLink(c.url);
    ASSERT_EQ(link.has_value(), c.read) << c.url;
    if (!link) continue;
    EXPECT_EQ(link->id, c.id) << c.url;
    EXPECT_EQ(link->challenger, c.challenger) << c.url;
  }
  // The creator is the part of the id after the stamp. A global challenge has no creating device,
  // so its id gives an empty string.
  EXPECT_EQ(match::ChallengeCreator(kId), kDevice);
  EXPECT_EQ(match::ChallengeCreator("20260305120000-global-3"), "");
}

// The last two underscores divide the parts: "2_x-y_7_dev" gives the id "2_x-y", the points 7,
// which the app link drops, and the device "dev". Input that does not fit, such as points of "25x"
// or an extra query, has to come back unchanged, character for character.
TEST(InvitePageTest, AnInviteLinkBecomesTheAppLinkAndNothingElseIsTouched) {
  const std::string prefix = GamePlayData::matchUrlPrefix;
  const struct {
    std::string in, out;
  } cases[] = {
      {prefix + kId + "_250_" + kDevice, "longshot://challenge?id=" + kId + "&from=" + kDevice},
      {"http://example.invalid/a/invite/2_x-y_7_dev", "longshot://challenge?id=2_x-y&from=dev"},  // ids may hold "_"
      {prefix + kId + "_25x_" + kDevice, prefix + kId + "_25x_" + kDevice},                        // points are a number
      {prefix + kId + "_250_" + kDevice + "&from=" + kDevice, prefix + kId + "_250_" + kDevice + "&from=" + kDevice},
      {prefix + kId + "_250_" + kDevice + "?id=x", prefix + kId + "_250_" + kDevice + "?id=x"},
      {prefix + kId, prefix + kId},
      {"longshot://challenge?id=" + kId, "longshot://challenge?id=" + kId},
      {"ftp://h/invite/2-a_1_b", "ftp://h/invite/2-a_1_b"},
  };
  for (const auto& c : cases) EXPECT_EQ(os::InvitePage::ToAppLink(c.in), c.out) << c.in;
  // The launch link is what the game sees, already turned.
  os::DeepLinks::Reset();
  // The third slot is filled in below, once the invite string exists; that string must outlive the
  // parse because argv only points into it.
  const char* argv[] = {"longshot", "--url", nullptr};
  const std::string invite = prefix + kId + "_250_" + kDevice;
  argv[2] = invite.c_str();
  os::DeepLinks::ParseCommandLine(3, argv);
  EXPECT_EQ(os::DeepLinks::absoluteURL(), "longshot://challenge?id=" + kId + "&from=" + kDevice);
  // This is a plain TEST without the fixture's clean-up, so it clears the shared link itself.
  os::DeepLinks::Reset();
}

class ChallengeLinkTest : public ChallengeTest {
 protected:
  // The name carries markup on purpose, so that the tests can see whether a player's name is able
  // to style the window's text.
  void SeedPeerChallenge(int level = 7, const std::string& deadline = "2026/03/05 12:00:00") {
    SeedMatch(PeerMatch(), "level-" + std::to_string(level), 1200, deadline, {{kPeer, Entry(120.91, 1200)}});
    WriteProfile(kPeer, "<b>Deadeye</b>");
  }
  // Gives null both when the window does not exist and when it is inactive, so the same call
  // serves to wait for its opening and to check that it stayed closed.
  static AcceptChallenge* Acceptance() {
    auto* go = engine::GameObject::Find("AcceptChallenge");
    return go && go->activeInHierarchy() ? go->GetComponent<AcceptChallenge>() : nullptr;
  }
  bool Befriended(const std::string& id) { return !Read("UserFriends/" + Me() + "/" + id).isNull(); }
  // The id is fixed and names kPeer as creator, so any other `from` contradicts it.
  std::string Link(const std::string& from) const { return "longshot://challenge?id=" + PeerMatch() + "&from=" + from; }
};

TEST_F(ChallengeLinkTest, ALaunchLinkSignsANewPlayerInOpensTheAcceptanceAndBefriendsTheCreatorOnce) {
  SeedPeerChallenge();
  // A player below the online levels who never chose online play.
  os::DeepLinks::SetLaunchUrl(std::string(GamePlayData::matchUrlPrefix) + PeerMatch() + "_120_" + kPeer);
  // Link and progress are both set before the game starts, since the link has to act as a launch
  // link.
  SetProgress(3);
  ASSERT_TRUE(StartInLobby());
  ASSERT_TRUE(StepUntil([] { return Acceptance() != nullptr; })) << "the acceptance window never opened";
  EXPECT_EQ(engine::Prefs::GetInt("DeservedOnline", 0), 1);
  AcceptChallenge* window = Acceptance();
  EXPECT_FALSE(Befriended(kPeer)) << "the friend is added 2 s later";
  // The window is up before its sentence is filled in, so the texts are compared only after this
  // wait.
  ASSERT_TRUE(StepUntil([&] { return !window->_challengeText->text().empty(); }));
  EXPECT_EQ(window->_challengerDisplayName->text(), "<b>Deadeye</b>");
  EXPECT_FALSE(window->_challengerDisplayName->supportRichText());
  // The sentence allows markup, so each "<" of the name becomes "&lt;" there. The separate name
  // field has rich text off and can show the name as it is.
  EXPECT_EQ(window->_challengeText->text(), AppTextOf(71) + "&lt;b>Deadeye&lt;/b>" + AppTextOf(72) + "7" +
                                                AppTextOf(73) + "1200" + AppTextOf(74));
  // The level comes from the match name "level-7". With the window merely open the challenge is
  // held but not yet being played.
  auto challenge = GamePlayData::Instance().GetChallengeData();
  EXPECT_EQ(challenge->challengeLevelIndex, 7);
  EXPECT_FALSE(challenge->isInChallenge);
  EXPECT_EQ(challenge->challenger, kPeer);

  // Passes the 2 s delay; the wait after it covers the cloud write that follows.
  harness->Advance(2.5f);
  ASSERT_TRUE(StepUntil([&] { return Befriended(kPeer); }));

  // Closing forgets the challenge; a later sign-in of the run does not open the link again.
  window->OnClickCloseBtn();
  Settle();
  EXPECT_EQ(GamePlayData::Instance().challengeData, nullptr);
  EXPECT_TRUE(DeeplinkManager::Instance->deepLinkUrl.empty());
  // Reports a second sign-in in the same run. The emptied deepLinkUrl is what leaves it nothing to
  // open.
  PersonaLoomManager::Instance()->ReportLogin(Profile{Me(), "Player", "", "US"});
  Settle(200);
  EXPECT_EQ(Acceptance(), nullptr);
}

TEST_F(ChallengeLinkTest, ForgedHomeAndIgnoredLinksBefriendNobodyAndReadNothing) {
  SeedPeerChallenge();
  ASSERT_TRUE(SignedInLobby());
  const std::string ignored[] = {
      "longshot://challenge?from=" + std::string(kPeer) + "&id=" + PeerMatch(),
      "longshot://challenge?id=20260305120000&from=" + std::string(kPeer),
      "longshot://challenge?id=2-x/../../ChallengeMatch&from=" + std::string(kPeer),
      "longshot://challenge?id=2-x#y&from=" + std::string(kPeer),
  };
  // Not one read is made for these: the one failing read stays for the probe.
  cloud::Database::DefaultInstance()->faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Fail("probe", 1));
  // The fault was set after sign-in, so the reads made while signing in cannot use it up.
  for (const std::string& url : ignored) DeeplinkManager::Instance->OnDeepLinkActivated(url);
  Settle();
  // The probe must fail. Had one of the links caused a read, that read would have taken the single
  // failure and this one would succeed. It also uses the fault up, so the reads further down work
  // normally.
  auto probe = Ref("ChallengeMatch").GetValueAsync();
  ASSERT_TRUE(StepUntil([&] { return probe->isDone(); }));
  EXPECT_FALSE(probe->isCompletedSuccessfully()) << "an ignored link read the cloud";

  // A "from" that is not the challenge's creator, and the home link: nothing opens, nobody is added.
  const std::string noFriend[] = {Link(kStranger), Link("not-a-device"),
                                  "longshot://challenge?id=default-home&from=" + std::string(kPeer)};
  for (const std::string& url : noFriend) DeeplinkManager::Instance->OnDeepLinkActivated(url);
  // Longer than the 2 s befriending delay, so a friend about to be added would be there by now.
  harness->Advance(3.f);
  Settle(100);
  EXPECT_EQ(Acceptance(), nullptr);
  EXPECT_FALSE(Befriended(kStranger));
  EXPECT_FALSE(Befriended(kPeer));
  // Looks at the stranger's side too, since a friendship is stored under each player's own node.
  EXPECT_TRUE(Read("UserFriends/" + std::string(kStranger)).isNull());

  // The player's own link opens the acceptance and adds nobody.
  SeedMatch("20260305120000-" + Me(), "level-7", 1200, "2026/03/05 12:00:00", {{Me(), Entry(50, 1200)}});
  // Here `from` does match the creator in the id, so the link is a genuine one; only the creator
  // being the player keeps the friend list empty.
  DeeplinkManager::Instance->OnDeepLinkActivated("longshot://challenge?id=20260305120000-" + Me() + "&from=" + Me());
  ASSERT_TRUE(StepUntil([] { return Acceptance() != nullptr; }));
  harness->Advance(3.f);
  Settle(100);
  EXPECT_TRUE(Read("UserFriends/" + Me()).isNull());
}

}  // namespace
