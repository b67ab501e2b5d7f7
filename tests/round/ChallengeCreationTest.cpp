// Turning a result into a challenge: the stake, the confirm window, the refund when the cloud write
// fails (even once the window is gone), the shared link, and taps during the creation.
#include <gtest/gtest.h>

#include "app/windows/UIGameController.h"
#include "data/GamePlayData.h"
#include "match/TwiceChallengePlane.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/Fault.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/share/ShareSheet.h"
#include "round/GameManager.h"
#include "round/Settlement.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

// Brings a player to the result screen of level 7 with a known number of coins, from where each
// test asks for a challenge. The helpers can hold or refuse the cloud calls, so a test decides at
// which moment the creation fails or goes on.
class ChallengeCreationTest : public RoundTest {
 protected:
  /// Level 7 played to its end by a signed-in player holding `coins`; the result window is up.
  void FinishLevel7With(int coins) {
    // The stored values are set before EnterLevel, so that the level starts with them.
    engine::Prefs::SetInt("DeservedOnline", 1);
    engine::Prefs::SetString("SingleLevelStarState", "1_1_1_1_1_1");
    engine::Prefs::SetInt("LocalLevelIndex", 7);
    EnterLevel(7);
    while (player->game() && player->game()->CurrentGameState() != GameState::End) ASSERT_TRUE(player->ShootRing(10));
    ASSERT_TRUE(player->WaitResultScreen());
    GamePlayData& data = GamePlayData::Instance();
    // Adds the difference, so the total is exact whatever the level itself paid: with 300 held and
    // 1200 wanted it adds 900. The difference may be negative.
    data.AddCoinNum(coins - data.GetCurrentCoinNum());
    // Sharing recorded so far is forgotten, so later checks count the challenge's own sheets only.
    share::ShareSheet::ClearRecords();
  }
  // Gives null when the window is absent, hidden or without its component, so a test can use it as
  // a yes or no.
  TwiceChallengePlane* Confirm() const {
    auto* w = engine::GameObject::Find("ChallengeTwicePlane");
    return w && w->activeInHierarchy() ? w->GetComponent<TwiceChallengePlane>() : nullptr;
  }
  int Coins() const { return GamePlayData::Instance().GetCurrentCoinNum(); }
  /// Level 7 finished with 5000 coins and its challenge confirmed while the cloud holds the
  /// creation's first look for a free id: the bet is paid and the creation waits.
  void ConfirmWithTheCloudHeld() {
    FinishLevel7With(5000);
    auto db = cloud::Database::DefaultInstance();
    // Holds one Get and lets later ones through. The held count of 1 below proves that the
    // creation has reached its look-up.
    db->faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Hang(1));
    ASSERT_TRUE(player->Click("Button_Challenge"));
    harness->Step();
    ASSERT_TRUE(player->Click("Button_Sure"));
    harness->Step();
    ASSERT_EQ(db->heldCount(), 1u);
    // 5000 coins less the bet of 1200: it is paid while the cloud has not yet answered.
    EXPECT_EQ(Coins(), 3800);
  }
  static void RefuseEveryWrite() {
    // Get is refused too, as the creation begins with a look-up and may fail there before it
    // writes anything.
    auto db = cloud::Database::DefaultInstance();
    for (auto op : {cloud::DatabaseOperation::Set, cloud::DatabaseOperation::Update, cloud::DatabaseOperation::Transaction,
                    cloud::DatabaseOperation::Get})
      db->faults().Set(op, cloud::Fault::Fail("write refused"));
  }
};

TEST(ChallengeScoreTest, TheTimeGoesIntoTheFractionOnlyForScoredGamesUnderAThousandSeconds) {
  const struct {
    int points;
    // 80 seconds of 1000 leave 0.92, so 250 points become 250.92, and 12 points in no time become
    // 13. Without points the time adds nothing, and neither does a time of 1000 seconds. At
    // 999.9999 seconds the tiny remainder has to vanish as well, since 250.0000001 would fail the
    // comparison.
    double seconds, score;
  } cases[] = {{250, 80, 250.92}, {0, 80, 0}, {250, 1000, 250}, {250, 999.9999, 250.0}, {12, 0, 13}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Settlement::ChallengeScore(c.points, c.seconds), c.score) << c.points << " in " << c.seconds;
}

TEST_F(ChallengeCreationTest, ExactlyTheBetOpensTheConfirmAndTheLinkCarriesIdPointsAndDevice) {
  // The coins equal the bet, the lowest amount that may open the confirm window.
  FinishLevel7With(1200);
  EXPECT_EQ(Settlement::Instance->GetLevelChallengeBet(), 1200);
  ASSERT_TRUE(player->Click("Button_Challenge"));
  harness->Step();
  TwiceChallengePlane* confirm = Confirm();
  ASSERT_TRUE(confirm) << "exactly the bet is enough";
  EXPECT_EQ(confirm->_levelName->text(), "level-7");
  EXPECT_EQ(confirm->_ticketText->text(), "1200");
  ASSERT_TRUE(confirm->_headRawImg) << "the player's picture has its place";
  EXPECT_NE(confirm->_headRawImg->texture(), nullptr) << "and shows";
  ASSERT_TRUE(player->Click("Button_Sure"));
  harness->Step();
  EXPECT_EQ(Coins(), 0) << "the bet is paid before the write";
  ASSERT_TRUE(player->StepUntil([] { return !share::ShareSheet::shared().empty(); }, 5, "the share sheet"));
  const auto records = share::ShareSheet::shared();
  const auto& sheet = records.front();
  const int points = player->game()->TotalHittedRingNumber();
  // The link is the prefix, the id, the points and the device, with underscores before the last
  // two. The tail is built from known values, so what lies between it and the prefix must be the
  // id.
  const std::string tail = "_" + std::to_string(points) + "_" + engine::Application::deviceUniqueIdentifier();
  const std::string prefix = GamePlayData::matchUrlPrefix;
  // Other text may stand before the link, but the link must run to the end.
  auto at = sheet.text.find(prefix);
  ASSERT_NE(at, std::string::npos) << sheet.text;
  const std::string link = sheet.text.substr(at);
  EXPECT_EQ(link.substr(link.size() - tail.size()), tail) << link;
  // With a prefix of 10 characters, a link of 60 and a tail of 20, the id is the 30 characters
  // from position 10.
  const std::string id = link.substr(prefix.size(), link.size() - prefix.size() - tail.size());
  EXPECT_EQ(id.substr(id.size() - engine::Application::deviceUniqueIdentifier().size() - 1),
            "-" + engine::Application::deviceUniqueIdentifier());
  EXPECT_EQ(id[0], '2');
  EXPECT_EQ(sheet.targets, (std::vector<std::string>{"com.facebook.katana", "com.twitter.android", "com.tencent.mobileqq"}));
  EXPECT_FALSE(Settlement::Instance->_challengeBtn->gameObject()->activeInHierarchy());
  EXPECT_EQ(Coins(), 0);
}

TEST_F(ChallengeCreationTest, OneCoinShortOpensTheNotEnoughDialogAndPaysNothing) {
  // One coin under the bet of 1200.
  FinishLevel7With(1199);
  ASSERT_TRUE(player->Click("Button_Challenge"));
  harness->Step();
  EXPECT_FALSE(Confirm());
  EXPECT_EQ(UIGameController::instance->GetCurrentUIType(), UIType::CommonSecondLevelMenu);
  EXPECT_EQ(Coins(), 1199);
}

TEST_F(ChallengeCreationTest, AFailedWriteGivesTheBetBack) {
  FinishLevel7With(5000);
  // Set once the level is over, so that playing it is not disturbed by the refusals.
  RefuseEveryWrite();
  ASSERT_TRUE(player->Click("Button_Challenge"));
  harness->Step();
  ASSERT_TRUE(player->Click("Button_Sure"));
  // The bet takes the coins to 3800, and the refund brings them back to 5000.
  ASSERT_TRUE(player->StepUntil([&] { return Coins() == 5000; }, 5, "the refund"));
  EXPECT_FALSE(Settlement::Instance->_challengeBtn->gameObject()->activeInHierarchy()) << "one attempt per result";
  EXPECT_TRUE(share::ShareSheet::shared().empty());
}

TEST_F(ChallengeCreationTest, TapsWhileTheCreationIsOnItsWayPayNothingMore) {
  auto db = cloud::Database::DefaultInstance();
  // A failed ASSERT inside the helper only leaves the helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(ConfirmWithTheCloudHeld());
  for (int tap = 0; tap < 2; ++tap) {
    // The button may refuse the tap or take it without effect. Either is fine, as long as no
    // confirm window opens.
    if (player->Click("Button_Challenge")) harness->Step();
    EXPECT_FALSE(Confirm()) << "no second confirm while the first creation is on its way";
    // If one did open, it is confirmed too, so that a second bet would show in the coins as 2600.
    if (Confirm()) {
      ASSERT_TRUE(player->Click("Button_Sure"));
    }
    harness->Step();
  }
  EXPECT_EQ(Coins(), 3800) << "one result pays one bet";
  db->ReleaseHeld();
  ASSERT_TRUE(player->StepUntil([] { return !share::ShareSheet::shared().empty(); }, 5, "the share sheet"));
  // Leaves another second for a second share sheet or payment to turn up.
  harness->Advance(1);
  EXPECT_EQ(share::ShareSheet::shared().size(), 1u);
  EXPECT_EQ(Coins(), 3800);
  EXPECT_FALSE(Settlement::Instance->_challengeBtn->gameObject()->activeInHierarchy());
}

TEST_F(ChallengeCreationTest, AWriteThatFailsAfterTheResultScreenIsGoneStillGivesTheBetBack) {
  auto db = cloud::Database::DefaultInstance();
  ASSERT_NO_FATAL_FAILURE(ConfirmWithTheCloudHeld());
  // Leaves the result screen while the look-up is still held, so the creation has to finish
  // without it.
  ASSERT_TRUE(player->Click("Button_Return"));
  ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 10, "the lobby"));
  EXPECT_FALSE(Settlement::Instance) << "the result screen is gone";
  // The refusals are in place before the held call is released; the other way round, the creation
  // could go on to write successfully.
  RefuseEveryWrite();
  db->ReleaseHeld();
  ASSERT_TRUE(player->StepUntil([&] { return Coins() == 5000; }, 5, "the refund"));
  // A second refund would raise the coins to 6200 within this extra second.
  harness->Advance(1);
  EXPECT_EQ(Coins(), 5000) << "refunded once";
  EXPECT_TRUE(share::ShareSheet::shared().empty());
}

}  // namespace
}  // namespace roundtest
