// The acceptance window a challenge link opens: what it says for ended, unplayable and playable
// challenges, one join and one stake under two taps, the level started as a challenge, and coins
// checked before the stake.
#include <gtest/gtest.h>

#include "data/GameMode.h"
#include "platform/cloud/Fault.h"
#include "match/AcceptChallenge.h"
#include "match/ChallengeData.h"
#include "match/DeeplinkManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/match/challenges/ChallengeFixture.h"

namespace {

class AcceptChallengeTest : public ChallengeTest {
 protected:
  void SetUp() override {
    ChallengeTest::SetUp();
    WriteProfile(kPeer, "Deadeye");
  }
  /// Opens the acceptance of a peer's challenge on `name` through its link; the filled window.
  AcceptChallenge* Open(int second, const std::string& name, const std::string& deadline = "2026/03/05 12:00:00") {
    SeedMatch(PeerMatch(second), name, 1200, deadline, {{kPeer, Entry(120.91, 1200)}});
    DeeplinkManager::Instance->OnDeepLinkActivated("longshot://challenge?id=" + PeerMatch(second) + "&from=" + kPeer);
    AcceptChallenge* w = nullptr;
    StepUntil([&] {
      auto* go = engine::GameObject::Find("AcceptChallenge");
      w = go && go->activeInHierarchy() ? go->GetComponent<AcceptChallenge>() : nullptr;
      return w && !w->_challengeText->text().empty();
    });
    return w;
  }
};

TEST_F(AcceptChallengeTest, TheInvitationTellsEndedUnplayableAndPlayableChallenges) {
  ASSERT_TRUE(SignedInLobby());
  const int levels = int(GamePlayData::Instance().level2LevelInfo.size());
  const struct {
    std::string name, deadline;
    int text;  // 0: the invitation
  } cases[] = {
      {"level-7", "2026/03/04 11:59:59", 68},
      {"level-" + std::to_string(levels), "2026/03/05 12:00:00", 0},  // the highest level can be played
      {"level-" + std::to_string(levels + 1), "2026/03/05 12:00:00", 67},
      {"level-0", "2026/03/05 12:00:00", 67},
      {"level-x", "2026/03/05 12:00:00", 67},
  };
  int second = 0;
  for (const auto& c : cases) {
    AcceptChallenge* w = Open(second++, c.name, c.deadline);
    ASSERT_TRUE(w) << c.name;
    const std::string invitation = AppTextOf(71) + "Deadeye" + AppTextOf(72) + c.name.substr(6) + AppTextOf(73) +
                                   "1200" + AppTextOf(74);
    EXPECT_EQ(w->_challengeText->text(), c.text ? AppTextOf(c.text) : invitation) << c.name;
    EXPECT_EQ(w->_acceptBtn->interactable(), c.text == 0) << c.name;
    // A tap on an unplayable challenge stakes nothing, whatever the button shows.
    SetCoins(5000);
    if (c.text) {
      w->OnClickAcceptBtn();
      Settle();
      EXPECT_EQ(Coins(), 5000) << c.name;
      EXPECT_EQ(Read("ChallengeMatch/" + PeerMatch(second - 1) + "/TotalPlayer").int64Value(), 1) << c.name;
    }
    w->OnClickCloseBtn();
    Settle();
    EXPECT_EQ(GamePlayData::Instance().challengeData, nullptr) << "closing forgets the challenge";
  }
}

TEST_F(AcceptChallengeTest, TwoTapsJoinOnceTakeTheStakeOnceAndStartTheLevelAsAChallenge) {
  ASSERT_TRUE(SignedInLobby());
  // The lobby's daily pop-up comes first; the link's window opens over it once its challenge is read.
  harness->Advance(2.f);
  while (DialogTop() != UIType::UnKnown) UIMainController::instance->HttpPop();
  engine::Ref<AcceptChallenge> w = Open(0, "level-7");
  ASSERT_TRUE(w);
  harness->Advance(0.6f);  // popped in
  EXPECT_EQ(DialogTop(), UIType::AcceptChallenge);
  SetCoins(1199);
  ASSERT_TRUE(Click(w->_acceptBtn->gameObject()));
  Settle();
  EXPECT_EQ(w->_challengeText->text(), AppTextOf(70));
  EXPECT_EQ(Coins(), 1199);
  EXPECT_EQ(Read("ChallengeMatch/" + PeerMatch() + "/TotalPlayer").int64Value(), 1);

  // The second tap comes while the first join is still on its way.
  SetCoins(3000);
  auto db = cloud::Database::DefaultInstance();
  db->faults().Set(cloud::DatabaseOperation::Update, cloud::Fault::Hang());
  ASSERT_TRUE(Click(w->_acceptBtn->gameObject()));
  harness->Step(2);
  ASSERT_TRUE(Click(w->_acceptBtn->gameObject()));
  harness->Step(2);
  db->faults().Clear(cloud::DatabaseOperation::Update);
  db->ReleaseHeld();
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name != "Lobby"; }, 600));
  EXPECT_EQ(Coins(), 1800);
  EXPECT_EQ(Read("ChallengeMatch/" + PeerMatch() + "/TotalPlayer").int64Value(), 2);
  EXPECT_EQ(Read("ChallengeMatch/" + PeerMatch() + "/TotalBet").int64Value(), 2400);
  EXPECT_EQ(Read("MatchData/" + PeerMatch() + "/" + Me() + "/Bet").int64Value(), 1200);
  GamePlayData& data = GamePlayData::Instance();
  EXPECT_TRUE(data.IsInChallenge(7));
  EXPECT_EQ(data.TargetLocalLevelIndex(), 7);
  EXPECT_EQ(data.GetGameMode(), GameMode::ChallengeMode);
  ASSERT_NE(data.backChallengeMatch, nullptr);
  EXPECT_EQ(data.backChallengeMatch->MatchId, PeerMatch());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, data.level2LevelInfo[7].sceneName);
}

}  // namespace
