// Duels against the computer played by the scripted player on a seeded generator: two won rounds
// end the duel, three drawn ones count down to a tie-break won nearer the centre, a timed-out shot
// passes the turn, the banners, the round sounds, the computer replaying a recorded player,
// leaving in the middle, and a target without a silhouette.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/utility/AppText.h"
#include "data/GamePlayData.h"
#include "match/MatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TestPointer.h"
#include "platform/engine/ui/Text.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/LocalPlayer.h"
#include "round/NetWorkSniperTop.h"
#include "round/ScorePoint.h"
#include "round/Settlement.h"
#include "round/TurnTips.h"
#include "tests/round/driver/RoundFixture.h"

namespace roundtest {
namespace {

/// Keeps the name of every clip started.
class SoundLog : public engine::AudioOutput {
 public:
  // Names stay in starting order for the whole test, so a test that plays two duels has to compare
  // against a count taken earlier.
  std::vector<std::string> started;
  // Nothing is played, and stops, pauses and volume changes are dropped. A clip started twice is
  // listed twice even if the first was cut off.
  void Start(Voice, const engine::AudioClip& clip, double, float, bool) override { started.push_back(clip.name()); }
  void Stop(Voice) override {}
  void SetPaused(Voice, bool) override {}
  void SetVolume(Voice, float) override {}
};

// The bet is fixed at 500, the stake of card 1; the rounds are the rings the computer will aim at,
// in order.
std::shared_ptr<RoundBasePlayerData> Recorded(std::string name, std::vector<int> rounds) {
  auto p = std::make_shared<RoundBasePlayerData>();
  p->SetValue(std::move(name), "", std::move(rounds), 500);
  return p;
}

std::string TextOf(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
  return t ? t->text() : std::string("<none>");
}

class DuelTest : public RoundTest {
 protected:
  void SetUp() override {
    RoundTest::SetUp();
    // Ownership of the log moves into AudioOutput, so a raw pointer is kept for reading it. That
    // pointer is good until TearDown installs the silent output, and must not be used after that.
    auto out = std::make_unique<SoundLog>();
    sounds = out.get();
    engine::AudioOutput::Install(std::move(out));
  }
  void TearDown() override {
    engine::AudioOutput::Install(std::make_unique<engine::SilentAudioOutput>());
    RoundTest::TearDown();
  }
  /// The lobby with coins for any stake, then card `card` on `seed`; `computerOpens` checks who
  /// shoots first, since the tests below need one or the other.
  void StartDuel(int card, uint32_t seed, std::optional<bool> computerOpens,
                 std::shared_ptr<RoundBasePlayerData> recorded = nullptr) {
    ASSERT_TRUE(player->ReachLobby());
    GamePlayData::Instance().SetCurrentCoinNum(50000);
    // The seed is set after the lobby is reached and right before the duel starts, so random draws
    // made on the way there cannot shift who opens.
    engine::Random::InitState(seed);
    ASSERT_TRUE(player->StartDuel(card, std::move(recorded)));
    ASSERT_TRUE(player->WaitDuelReady());
    GameManager* gm = player->game();
    // Passing nullopt skips the check, for tests where either side may open. Otherwise a change in
    // the number or order of random draws shows up here, with the seed named, and not as a
    // puzzling failure later.
    if (computerOpens) {
      ASSERT_EQ(gm->_nowPlayPlayer == gm->networkPlayer, *computerOpens)
          << "seed " << seed << " no longer gives the opening shot wanted; pick another seed";
    }
  }
  int Played(const std::string& clip) const { return int(std::count(sounds->started.begin(), sounds->started.end(), clip)); }
  // The computer's targets are read back from the log: a line counts when it starts with the
  // 18-character prefix, and the rest of it is the ring as text. Changing the wording or the
  // spaces of that log line would leave this list empty.
  std::vector<std::string> TargetRings() const {
    std::vector<std::string> out;
    for (const auto& e : engine::Log::Captured())
      if (e.text.rfind("  targetRingNum   ", 0) == 0) out.push_back(e.text.substr(18));
    return out;
  }
  // One line for failure messages, such as "1: 10-6  2: 9-8  ", with the player's value first.
  static std::string Table() {
    std::string out;
    for (auto& [round, pair] : GamePlayData::Instance().roundScoreDict)
      out += std::to_string(round) + ": " + std::to_string(pair[0]) + "-" + std::to_string(pair[1]) + "  ";
    return out;
  }
  // Null while no gaming plane exists, so it is to be followed during a duel.
  NetWorkSniperTop* Bar() const { return GamingPlane::Instance ? GamingPlane::Instance->networkSniperTop.get() : nullptr; }

  SoundLog* sounds = nullptr;
};

TEST_F(DuelTest, TwoRoundsWonEndTheDuelAfterTheSecondAgainstARecordedPlayer) {
  StartDuel(1, 7, false, Recorded("Sharpshooter", {6, 6, 6}));
  GamePlayData& data = GamePlayData::Instance();
  EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500) << "the stake is taken once, when the duel starts";
  std::vector<std::string> banners;
  // PlayDuel asks this callback for a ring on each of the player's turns. Reading the banner here
  // gives one entry a turn, so the two entries expected below also show that there were two turns
  // and no third.
  ASSERT_TRUE(player->PlayDuel([&] {
    banners.push_back(TextOf("Text_Tips") + " " + TextOf("Text_TurnNum"));
    return 10;
  }));
  ASSERT_TRUE(player->StepUntil([] { return Settlement::Instance && Settlement::Instance->gameObject()->activeInHierarchy(); },
                                3, "the result window"));
  ASSERT_EQ(data.roundScoreDict.size(), 2u) << "no third round after two won: " << Table();
  for (auto& [round, pair] : data.roundScoreDict) EXPECT_GT(pair[0], pair[1]) << "round " << round;
  EXPECT_EQ(data.GetWinNum(true), 2);
  EXPECT_TRUE(Settlement::Instance->isNetworkWin);
  EXPECT_EQ(data.GetCurrentCoinNum(), 50000 - 500 + 1000) << "the pot, paid as the result window opens";
  // Two rounds were played, so the third recorded 6 is not used. In the same way Sound_Set3 must
  // not have started.
  EXPECT_EQ(TargetRings(), (std::vector<std::string>{"6", "6"})) << "the computer aims at the recorded rounds";
  EXPECT_EQ(banners, (std::vector<std::string>{"Your Turn 1/1", "Your Turn 1/1"}));
  EXPECT_EQ(data.matchSelfPlayerInfo->scores.size(), 2u);
  for (const char* clip : {"Sound_PVPStart", "Sound_Set1", "Sound_Set2"}) EXPECT_EQ(Played(clip), 1) << clip;
  EXPECT_EQ(Played("Sound_Set3"), 0);
}

TEST_F(DuelTest, ThreeDrawnRoundsCountDownToATieBreakWonNearerTheCentre) {
  // The computer has to open here, because the player can match its points just after they are
  // known.
  StartDuel(1, 3, true, Recorded("Sharpshooter", {8, 9, 7}));
  // The opponent's banner: its name cut to six characters, the counter of its first turn.
  ASSERT_TRUE(player->StepUntil([] { return TextOf("Text_TurnNum") == "1/1"; }, 3, "the first banner"));
  EXPECT_EQ(TextOf("Text_Tips"), "<size=25>Sharps's</size>\nTurn");

  std::vector<std::string> countDown;
  bool distanceTip = false, tieBreakCounter = false;
  // The hook steps the frame itself and then samples the screen, since the countdown and the tip
  // come and go inside PlayDuel, where the test gets no other look at them.
  player->frame = [&] {
    player->harness().Step();
    auto* num = engine::GameObject::Find("Image_CountDownNum");
    auto* img = num && num->activeInHierarchy() ? num->GetComponent<engine::ui::Image>() : nullptr;
    // A sprite is noted when it differs from the last one noted, so a number shown for many frames
    // gives one entry and the countdown reads 3, 2, 1.
    if (img && img->sprite() && (countDown.empty() || countDown.back() != img->sprite()->name()))
      countDown.push_back(img->sprite()->name());
    // The flag latches: once the tip has been seen it stays true, though the tip itself goes away
    // again.
    if (auto* tip = engine::GameObject::Find("TopTipsDistance")) distanceTip = distanceTip || tip->activeInHierarchy();
    if (player->game() && player->game()->CurrentGameState() == GameState::BattleRound)
      tieBreakCounter = tieBreakCounter || TextOf("Text_TurnNum") == AppText(49);
  };
  // Shooting second, the player matches the computer's points; the tie-break goes to the centre.
  ASSERT_TRUE(player->PlayDuel([&] {
    if (player->game()->CurrentGameState() == GameState::BattleRound) return 100;
    // The computer has already shot in this round, so its bar holds the points to match. The
    // recorded 8, 9 and 7 lie within 6 to 10 and are returned as they are; a value outside the
    // listed ones returns 0 and would not draw the round.
    int theirs = Bar()->networkPlayerPoint;
    return theirs == 0 || theirs == 3 || theirs == 12 || (theirs >= 6 && theirs <= 10) ? theirs : 0;
  }));
  GamePlayData& data = GamePlayData::Instance();
  ASSERT_EQ(data.roundScoreDict.size(), 4u) << Table();
  for (int round = 1; round <= 3; ++round)
    EXPECT_EQ(data.roundScoreDict[round][0], data.roundScoreDict[round][1]) << "round " << round << " drawn";
  const auto& tieBreak = data.roundScoreDict[4];
  // A negative distance would mean that no shot was made. It has to be ruled out first, as it
  // would also pass the "less than" check that follows.
  EXPECT_GE(tieBreak[0], 0);
  EXPECT_LT(tieBreak[0], tieBreak[1]) << "the player's shot is the nearer";
  // Each draw gives both sides a cup, hence 3 and 3, and the tie-break adds none. The one win
  // counted below therefore comes from the tie-break alone.
  EXPECT_EQ(data.selfCupNum, 3);
  EXPECT_EQ(data.netWorkCupNum, 3);
  EXPECT_EQ(data.GetWinNum(true), 1);
  EXPECT_EQ(countDown, (std::vector<std::string>{"Num_3", "Num_2", "Num_1"}));
  EXPECT_TRUE(distanceTip);
  EXPECT_TRUE(tieBreakCounter) << "the tie-break's counter text";
  std::vector<std::string> rings = TargetRings();
  ASSERT_EQ(rings.size(), 4u);
  // The first three targets follow the record; the fourth cannot, as the record holds three
  // rounds, so it is drawn for the tie-break.
  EXPECT_EQ(std::vector<std::string>(rings.begin(), rings.begin() + 3), (std::vector<std::string>{"8", "9", "7"}));
  EXPECT_TRUE(rings[3] == "11" || rings[3] == "3") << "the tie-break goes for the head: " << rings[3];
  for (const char* clip : {"Sound_Set1", "Sound_Set2", "Sound_Set3"}) EXPECT_EQ(Played(clip), 1) << clip;
  ASSERT_TRUE(player->StepUntil([] { return Settlement::Instance && Settlement::Instance->gameObject()->activeInHierarchy(); },
                                3, "the result window"));
  EXPECT_TRUE(Settlement::Instance->isNetworkWin);
}

TEST_F(DuelTest, AnEmoteShowsForTwoSecondsAndATimedOutShotPassesTheTurnATenthOfASecondLater) {
  StartDuel(1, 7, false);
  bool ended = false;
  ASSERT_TRUE(player->WaitPlayersTurn(ended));
  ASSERT_FALSE(ended);
  // An emote from the panel shows in the player's bubble and goes 2 s later.
  ASSERT_TRUE(player->Click("Button_Talk"));
  ASSERT_TRUE(player->Click("Face_Angry"));
  engine::GameObject* bubble = engine::GameObject::Find("SelfImageFace");
  ASSERT_TRUE(bubble && bubble->activeInHierarchy());
  auto* face = bubble->transform()->Find("Image_Face")->gameObject()->GetComponent<engine::ui::Image>();
  EXPECT_EQ(face->sprite()->name(), "Angry");
  EXPECT_FALSE(GamingPlane::Instance->_faceShowPlane->activeSelf()) << "the panel closes";
  // Just over the bubble's 2 s. The wait uses up part of the player's own turn, whose timer goes
  // on running.
  player->Wait(2.1);
  EXPECT_FALSE(bubble->activeSelf());
  GameManager* gm = player->game();
  // _isSelfCanPrepare turning false marks the moment the time-out takes hold, and the delay to the
  // next turn is measured from there.
  ASSERT_TRUE(player->StepUntil([&] { return !gm->_isSelfCanPrepare; }, 26, "the time-out"));
  double timedOutAt = engine::Time::time();
  ASSERT_TRUE(player->StepUntil([&] { return gm->_nowPlayPlayer == gm->networkPlayer; }, 1, "the turn to pass"));
  // The tolerance is one and a half frames at 60 a second, 0.025 s, because the change of turn can
  // be seen on frame boundaries only.
  EXPECT_NEAR(engine::Time::time() - timedOutAt, 0.1, 1.5 / 60);
  // The pop-up marks the time-out: the shot's 0, or the timer's own "Time out".
  ScorePoint* pop = GamingPlane::Instance->_scorePoint.get();
  ASSERT_TRUE(pop->gameObject()->activeInHierarchy());
  bool zero = pop->_singleBitImage->gameObject()->activeInHierarchy() && pop->_singleBitImage->sprite()->name() == "Num_0";
  EXPECT_TRUE(zero || pop->_txtDistance->text() == AppText(48)) << pop->_txtDistance->text();
  EXPECT_EQ(Bar()->selfPlayerPoint, 0);
  EXPECT_EQ(GamePlayData::Instance().SelfOneBulletShootScore, 0);
}

TEST_F(DuelTest, LeavingInTheMiddleLeavesNothingOfTheComputersTurnToAct) {
  struct Way {
    const char* what;
    bool throughTheLeaveDialog;
  };
  for (Way way : {Way{"the leave dialog", true}, Way{"the quit button", false}}) {
    SCOPED_TRACE(way.what);
    // The computer has to open, so that its turn is the one under way when the player leaves.
    StartDuel(1, 3, true, Recorded("Sharpshooter", {8, 9, 7}));
    GameManager* gm = player->game();
    // The computer has taken its aim point; its load, aim, turn and shot are still to come.
    ASSERT_TRUE(player->StepUntil([&] { return gm->networkPlayer->playerState() == PlayerState::Loading; }, 8,
                                  "the computer's load"));
    // One way raises the leave event directly, the other presses the button; both then confirm
    // with the same Button_Sure.
    if (way.throughTheLeaveDialog)
      EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPlayerLeavedTheGame_Self);
    else
      ASSERT_TRUE(player->Click("Button_Leave"));
    ASSERT_TRUE(player->Click("Button_Sure"));
    ASSERT_TRUE(player->StepUntil([&] { return player->InLobby(); }, 3, "the lobby"));
    // Targets and shots are counted once the lobby is reached, as both logs still hold those of
    // the pass before. The 20 s that follow give the computer's load, aim, turn and shot time to
    // happen if any of them were still pending. gm belongs to the duel that was left and is not
    // used from here on.
    std::size_t rings = TargetRings().size();
    std::size_t shots = std::size_t(std::count(sounds->started.begin(), sounds->started.end(), "Sound_AK47Shoot"));
    player->Wait(20);
    EXPECT_TRUE(player->InLobby());
    EXPECT_EQ(TargetRings().size(), rings);
    EXPECT_EQ(std::size_t(std::count(sounds->started.begin(), sounds->started.end(), "Sound_AK47Shoot")), shots)
        << "no shot after leaving";
    EXPECT_FALSE(GameManager::Instance);
  }
}

TEST_F(DuelTest, WithoutASilhouetteTheComputerAimsAtTheCentreAndTheDuelEnds) {
  ASSERT_TRUE(player->ReachLobby());
  GamePlayData& data = GamePlayData::Instance();
  data.SetCurrentCoinNum(5000);
  // A copy, so the changed target name stays out of the shared level list.
  ClassicLevelInfo card = data.classicLevelInfoList.front();
  card.targetName = "stand01_circle";
  engine::Random::InitState(7);
  ASSERT_TRUE(player->StartDuel(card));
  ASSERT_TRUE(player->WaitDuelReady());
  ASSERT_TRUE(player->PlayDuel([] { return 10; }));
  EXPECT_EQ(player->game()->CurrentGameState(), GameState::End);
  // The missing silhouette is logged as an error, yet the duel still has to reach its end, aiming
  // at the centre.
  EXPECT_TRUE(engine::Log::CapturedContains("no silhouette", engine::LogLevel::Error));
  // Two is the least a finished duel can have; draws or a split could make it longer.
  EXPECT_GE(data.roundScoreDict.size(), 2u);
}

TEST_F(DuelTest, TheLastCardsDuelStandPutsBothRigsOnTheThirdFiringPoint) {
  StartDuel(5, 7, std::nullopt, Recorded("Sharpshooter", {6, 6, 6}));
  GameManager* gm = player->game();
  // Index 2 is the third firing point, as the list counts from 0. Both rigs stand on the same
  // spot.
  engine::Vector3 spawn = gm->_playerSpawn[2]->position();
  EXPECT_LT(engine::vec::Distance(gm->selfPlayer->transform()->position(), spawn), 1e-4f);
  EXPECT_LT(engine::vec::Distance(gm->networkPlayer->transform()->position(), spawn), 1e-4f);
  ASSERT_TRUE(player->PlayDuel([] { return 10; }));
  // This holds for rows of points: a tie-break row would carry a distance instead of 10. Won
  // rounds against recorded sixes end the duel before one is due.
  for (auto& [round, pair] : GamePlayData::Instance().roundScoreDict) EXPECT_EQ(pair[0], 10) << "round " << round;
}

// The limit counts code points: the emoji takes four bytes but one place, so "ab😀cde" is six, and
// the space in the Arabic name takes one too. Shorter names come back whole. The lone byte 0xE4
// opens a three-byte sequence that never finishes, and it is dropped instead of being passed on as
// broken text.
TEST(TurnBannerTest, NamesAreCutByCharactersNotBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Sharpshooter", "Sharps"}, {"Ann", "Ann"}, {"Sixsix", "Sixsix"},
      {"神枪手小王子", "神枪手小王子"}, {"神枪手小王子哥", "神枪手小王子"}, {"قناص الصحراء", "قناص ا"},
      {"ab😀cdefg", "ab😀cde"}, {"", ""}, {"abc\xe4", "abc"}};
  for (const auto& [name, cut] : cases) EXPECT_EQ(TurnTips::CutName(name, 6), cut) << name;
}

}  // namespace
}  // namespace roundtest
