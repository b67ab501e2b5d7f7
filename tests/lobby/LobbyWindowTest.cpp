// The lobby window: the online locks and their dialogs, the pop-up it schedules, the progress
// text, the video that pays coins, the gift button's animation and the sun's fade cycle.
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "economy/RecieveReward.h"
#include "lobby/GameLobby.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
template <class T>
bool Shown(const engine::Ref<T>& c) {
  return c && c->gameObject()->activeSelf();
}
}  // namespace

// Level 5 online, 6 offline, 3 offline and 1 online: what is locked, which buttons show, and what
// a locked tap says; the duel button opens at any level.
TEST_F(LobbyTest, OnlineFeaturesLockByLevelAndConnection) {
  struct Row {
    int level;
    bool offline;
    bool locked, reconnect;
    int lockText;
  } rows[] = {{5, false, true, false, 54}, {6, true, true, true, 55}, {3, true, true, false, 54}, {1, false, true, false, 54},
              {8, false, false, false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    TearDown();
    SetUp();
    SetProgress(r.level);
    ASSERT_TRUE(StartInLobby());
    // Offline means no network, so that the lobby's own sign-in at level 6 cannot bring it online.
    if (r.offline)
      engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    GamePlayData::Instance().SetIsOffline(r.offline);
    UIMainController::instance->Pop();  // the lobby shown again with this connection
    GameLobby* lobby = GameLobby::Instance();
    ASSERT_NE(lobby, nullptr);
    auto* rank = lobby->_rankBtn->GetComponent<engine::ui::Image>();
    EXPECT_EQ(rank->material() != nullptr, r.locked) << "grey rank image";
    EXPECT_EQ(Shown(lobby->_lockleagueMask), r.locked);
    EXPECT_EQ(Shown(lobby->_wifiLoginBtn), r.reconnect);
    EXPECT_EQ(Shown(lobby->_facebookLoginBtn), !r.offline && r.level >= 6);
    if (r.locked) {
      ASSERT_TRUE(Click(lobby->_rankBtn->gameObject()));
      EXPECT_EQ(DialogText(), AppTextOf(r.lockText));
      UIMainController::instance->HttpPop();
      ASSERT_TRUE(Click(lobby->_leagueModeBtn->gameObject()));
      EXPECT_EQ(DialogText(), AppTextOf(r.lockText));
      EXPECT_EQ(MainTop(), UIType::GameLobby);
      UIMainController::instance->HttpPop();
    }
    if (!r.offline) {
      ASSERT_TRUE(Click(lobby->_networkFightBtn->gameObject()));
      EXPECT_EQ(MainTop(), UIType::ClassicLevelChoose) << "the duels open at any level";
    }
  }
}

namespace {
// The clock fixed at noon, so "today" stays today however long the test runs.
void FixTheClock() {
  engine::Clock::SetUtcOffsetMinutes(0);
  engine::Clock::Set(engine::DateTime(2024, 5, 14, 12, 0, 0, 0, engine::DateTimeKind::Utc));
}
void SignedInToday() { engine::Prefs::SetString("GetSignInDateTime", ArchiveData::DateText(engine::Clock::Now())); }
}  // namespace

TEST_F(LobbyTest, NotSignedInTodayTheSignInOpensOneAndAHalfSecondsLater) {
  FixTheClock();
  ASSERT_TRUE(StartInLobby());
  harness->Advance(1.4);
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
  harness->Advance(0.15);
  EXPECT_EQ(DialogTop(), UIType::SignIn);
}

TEST_F(LobbyTest, AWindowOpenedMeanwhileCancelsThePopUp) {
  FixTheClock();
  ASSERT_TRUE(StartInLobby());
  harness->Advance(1.0);
  UIMainController::instance->Push(UIType::SingeGameLevel);
  harness->Advance(1.0);
  EXPECT_EQ(DialogTop(), UIType::UnKnown);
}

// The gift box's date is written only by the inbox, so the offer comes back on every enable.
TEST_F(LobbyTest, SignedInTodayTheGiftBoxIsOfferedOnEveryEnable) {
  FixTheClock();
  SignedInToday();
  ASSERT_TRUE(StartInLobby());
  for (int enable = 0; enable < 2; ++enable) {
    SCOPED_TRACE(enable);
    harness->Advance(1.6);
    ASSERT_EQ(DialogTop(), UIType::GiftBox);
    UIMainController::instance->HttpPop();
    UIMainController::instance->Pop();  // the lobby is shown again
  }
  GamePlayData::Instance().SetIsBuyGiftBox(true);
  UIMainController::instance->Pop();
  harness->Advance(2);
  EXPECT_EQ(DialogTop(), UIType::UnKnown) << "nothing once the gift box is bought";
  EXPECT_FALSE(Shown(GameLobby::Instance()->_giftBoxBtn));
}

TEST_F(LobbyTest, ProgressShowsTheCurrentLevelOfTheTable) {
  struct Row {
    const char* medals;
    int stored;
    const char* shown;
  } rows[] = {{"1_1_1_1_1_1", 7, "(7/60)"}, {"", 0, "(1/60)"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shown);
    TearDown();
    SetUp();
    engine::Prefs::SetInt("LocalLevelIndex", r.stored);
    engine::Prefs::SetString("SingleLevelStarState", r.medals);
    ASSERT_TRUE(StartInLobby());
    EXPECT_EQ(GameLobby::Instance()->_singleLocalProgress->text(), r.shown);
  }
}

TEST_F(LobbyTest, TheVideoPaysFiveHundredCoinsOnceOrSaysThereIsNone) {
  FixTheClock();
  SignedInToday();
  GamePlayData::Instance().SetIsBuyGiftBox(false);
  ASSERT_TRUE(StartInLobby());
  ASSERT_TRUE(StepUntil([] { return AdIronSourcesManager::instance && AdIronSourcesManager::instance->_rewardedVideoLoaded; }));
  GameLobby* lobby = GameLobby::Instance();
  const int before = GamePlayData::Instance().GetCurrentCoinNum();
  ASSERT_TRUE(Click(lobby->_freeCoinBtn->gameObject()));
  ASSERT_TRUE(StepUntil([&] { return DialogTop() == UIType::RecieveRewardPlane; }));
  harness->Advance(1);
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), before + 500);
  EXPECT_EQ(Window<RecieveReward>(UIType::RecieveRewardPlane)->_numTxt->text(), "500");
  UIMainController::instance->HttpPop();
  // No video loaded: the dialog says so and nothing is paid.
  AdIronSourcesManager::instance->_rewardedVideoLoaded = false;
  ASSERT_TRUE(Click(lobby->_freeCoinBtn->gameObject()));
  EXPECT_EQ(DialogText(), AppTextOf(4));
  EXPECT_EQ(Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu)->_txt_Title->text(), AppTextOf(3));
  harness->Advance(1);
  EXPECT_EQ(GamePlayData::Instance().GetCurrentCoinNum(), before + 500);
}

// The gift button shakes 2 s after the lobby shows, then every 4 s.
TEST_F(LobbyTest, TheGiftButtonShakesAtTwoSixAndTenSeconds) {
  FixTheClock();
  SignedInToday();
  ASSERT_TRUE(StartInLobby());
  auto* animator = GameLobby::Instance()->_giftBoxBtn->GetComponentInChildren<engine::Animator>(true);
  ASSERT_NE(animator, nullptr);
  auto shaking = [&] { return animator->GetCurrentAnimatorStateInfo(0).IsName("LockBtnAnimation"); };
  double at = 0;
  auto to = [&](double t) {
    harness->Advance(t - at);
    at = t;
  };
  for (double start : {2.0, 6.0, 10.0}) {
    SCOPED_TRACE(start);
    to(start - 0.1);
    EXPECT_FALSE(shaking());
    to(start + 0.1);
    EXPECT_TRUE(shaking());
  }
}

// The sun's light fades in over (D - 0.5) / 2, holds 0.5 s and fades out again: one cycle per D,
// D being its own turning time (8 s in the lobby).
TEST_F(LobbyTest, TheSunLightFadesInAndOutOncePerTurn) {
  FixTheClock();
  SignedInToday();
  ASSERT_TRUE(StartInLobby());
  engine::ui::Image* sun = GameLobby::Instance()->_sunLightImage.get();
  ASSERT_NE(sun, nullptr);
  const float base = GameLobby::Instance()->_sunLightOldColor.a - 1;
  double at = 0;
  auto alphaAt = [&](double t) {
    harness->Advance(t - at);
    at = t;
    return sun->color().a;
  };
  EXPECT_NEAR(alphaAt(1.875), (base + 1) / 2, 0.05f) << "half way in";
  EXPECT_NEAR(alphaAt(3.8), 1, 0.02f);
  EXPECT_NEAR(alphaAt(4.2), 1, 0.02f) << "held";
  EXPECT_NEAR(alphaAt(6.125), 0.5f, 0.05f) << "half way out";
  EXPECT_NEAR(alphaAt(8 + 1.875), (base + 1) / 2, 0.05f) << "the next cycle";
}
