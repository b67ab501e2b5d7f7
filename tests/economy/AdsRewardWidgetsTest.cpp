// The ad wrapper's pacing and answers, the no-ads switch, the reward pop-up, and the currency and
// prop widgets of the lobby.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "data/GamePlayDataManager.h"
#include "economy/AdIronSourcesManager.h"
#include "economy/AssetItem.h"
#include "economy/PackPropItem.h"
#include "economy/RecieveReward.h"
#include "economy/ShopPlane.h"
#include "platform/ads/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/economy/EconomyFixture.h"

namespace {

// Drives the started lobby through harness frames and reads the results from live singletons,
// widgets and the captured log. The ad tests change the fill rate, the no-ads switch or the
// manager's own fields and then watch what its callbacks deliver. The pop-up tests put the reward
// window on the dialog stack and step past its timed sequence before clicking. The widget tests
// change a balance in GamePlayData, run a frame so the text catches up, then click through to the
// window it leads to. The test bodies start or rely on the lobby first, since the manager and
// window instances they use are dereferenced without a null check.
GamePlayData& Data() { return GamePlayData::Instance(); }
ads::AdService& Service() { return ads::AdService::Instance(); }

// Compares whole lines, so a message with anything added before or after it is not counted.
long Count(const std::string& line) {
  const auto& lines = engine::Log::Captured();
  return std::count_if(lines.begin(), lines.end(), [&](const auto& e) { return e.text == line; });
}

using AdsTest = EconomyTest;

TEST_F(AdsTest, AFailedInterstitialIsRetriedOnlyAfterTwentySecondsOfRealTime) {
  // The fill rate drops to zero before the lobby starts, so that the first load already finds no
  // ad.
  Service().SetFillRate(0);
  ASSERT_TRUE(StartInLobby());
  const std::string failed = "IS interstitial load failed:No ads to show";
  ASSERT_TRUE(StepUntil([&] { return Count(failed) == 1; }));
  AdIronSourcesManager* ads = AdIronSourcesManager::instance;
  // The back-off is measured from this stored moment, on the real-time clock, so the loop below
  // compares against the same clock.
  const double at = ads->_lastInterstitialFailed;
  EXPECT_GT(at, 0);
  while (engine::Time::realtimeSinceStartup() < at + 19.95) harness->Step();
  // The loop leaves at the first frame at or past 19.95 s. With frames shorter than 0.05 s that is
  // still inside the 20 s, so a second failure line here would mean an early retry.
  EXPECT_EQ(Count(failed), 1) << "no load inside the back-off";
  Service().SetFillRate(1);
  // From about 19.95 s this carries the clock to about 20.15 s, just past the limit. The fill rate
  // was restored first, so this retry succeeds.
  harness->Advance(0.2);
  EXPECT_TRUE(Service().IsInterstitialReady()) << "the first frame after 20 s loads again";
  // -1 stands for no failure waiting, which is why the stored time had to be above 0 earlier.
  EXPECT_EQ(ads->_lastInterstitialFailed, -1);
}

TEST_F(AdsTest, NoAdsCallsBackAtOnceTheBannerStillShowsAndAVideoWithNoneLoadedAnswersFalse) {
  ASSERT_TRUE(StartInLobby());
  AdIronSourcesManager* ads = AdIronSourcesManager::instance;
  // Both ads must be loaded before the switch is set; otherwise an interstitial that was never
  // ready would look the same as one left unused.
  ASSERT_TRUE(StepUntil([&] { return ads->_isBannerLoaded && Service().IsInterstitialReady(); }));
  Data().SetIsNoAds(true);
  int closed = 0;
  ads->ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 1) << "at once, nothing shown";
  // A few more frames would reveal a second, delayed call of the same callback.
  harness->Step(3);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Service().IsInterstitialReady()) << "the loaded interstitial was not used";
  ads->ShowBanner();
  EXPECT_TRUE(Service().bannerVisible()) << "banners show whatever the switch says";
  ads->HideBanner();
  EXPECT_FALSE(Service().bannerVisible());

  // Clearing the flag by hand makes the no-video case certain, whatever the service has loaded by
  // now.
  ads->_rewardedVideoLoaded = false;
  std::vector<bool> answers;
  // Answers are collected in a list rather than a single flag, so a second answer fails the
  // comparison as surely as a wrong one.
  ads->ShowRewardVedio([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, std::vector<bool>{false}) << "false at once";
  // A reward event without a show of its own calls nobody.
  ads->OnRewardedVideoAdRewarded(ads::Placement{});
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdsTest, SwitchingAdsOffTwiceRaisesTheSaveVersionOnce) {
  ASSERT_TRUE(StartInLobby());
  // Reads the stored number afresh at each call; a key not yet written counts as 0.
  auto version = [] { return engine::Prefs::GetInt(GamePlayDataManager::DataVersionSaveKey, 0); };
  const int before = version();
  Data().NoAdsInGame();
  Data().NoAdsInGame();
  // The second call finds the switch already on and must leave the version alone: from 4, say, two
  // calls give 5 and not 6.
  EXPECT_EQ(version(), before + 1);
  EXPECT_TRUE(Data().IsNoAds());
  EXPECT_EQ(engine::Prefs::GetInt("IsNoAdsInGame", 0), 1);
}

class RewardPopupTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ASSERT_TRUE(StartInLobby());
  }
  // HttpPush places the window on the dialog stack, which is the one DialogTop reads, and leaves
  // the main stack as it is.
  RecieveReward* Push() {
    UIMainController::instance->HttpPush(UIType::RecieveRewardPlane);
    return Window<RecieveReward>(UIType::RecieveRewardPlane);
  }
  // Counts since the last ClearPlayed, so a test clears after pushing the window and before Init.
  static long Sounds() {
    auto p = Played();
    return std::count(p.begin(), p.end(), "Sound_GetCoin");
  }
};

TEST_F(RewardPopupTest, OneRewardGrowsInWithItsSoundThenItsButtonClosesTheDialog) {
  RecieveReward* popup = Push();
  ASSERT_NE(popup, nullptr);
  ClearPlayed();
  popup->Init(500, ShopBeSoldType::Coin, nullptr, true);
  EXPECT_EQ(popup->_numTxt->text(), "500");
  EXPECT_FALSE(popup->_sureBtn->gameObject()->activeSelf());
  // The three advances land at 0.25, 0.35 and 0.45 s after Init, on either side of the sound at
  // 0.3 s and the button at 0.4 s.
  harness->Advance(0.25);
  EXPECT_EQ(Sounds(), 0);
  harness->Advance(0.1);
  EXPECT_EQ(Sounds(), 1) << "the sound comes at 0.3 s";
  EXPECT_FALSE(popup->_sureBtn->gameObject()->activeSelf());
  harness->Advance(0.1);
  EXPECT_TRUE(popup->_sureBtn->gameObject()->activeSelf()) << "the button at 0.4 s";
  ASSERT_TRUE(Click(popup->_sureBtn->gameObject()));
  EXPECT_NE(DialogTop(), UIType::RecieveRewardPlane);
}

TEST_F(RewardPopupTest, AListShowsEachRewardInTurnAndRunsItsCallbackOnceAfterTheLast) {
  // A row holds the rewards handed in and the amounts expected on screen, in the same order.
  const struct {
    std::vector<RewardTyeAndNum> list;
    std::vector<std::string> texts;
  } cases[] = {
      {{{ShopBeSoldType::Coin, 300}, {ShopBeSoldType::Prop_NoWind, 2}, {ShopBeSoldType::Diamond, 5}}, {"300", "2", "5"}},
      {{{ShopBeSoldType::Prop_AddBullet, 4}}, {"4"}},
      {{}, {}},  // nothing to show: the callback runs and the window closes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.size());
    RecieveReward* popup = Push();
    ClearPlayed();
    int calls = 0;
    // Init empties the list it is given, so it works on a copy and the row keeps its rewards.
    std::vector<RewardTyeAndNum> list = c.list;
    popup->Init(list, [&] { ++calls; });
    // The callback count stays at 0 while a reward is on show. A click moves on to the next
    // amount, and the click on the last one runs the callback and closes the window.
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(DialogTop(), UIType::RecieveRewardPlane);
      EXPECT_EQ(popup->_numTxt->text(), c.texts[i]);
      EXPECT_EQ(calls, 0);
      // Half a second outlasts the 0.4 s before the button appears, so the click has something to
      // hit.
      harness->Advance(0.5);
      ASSERT_TRUE(Click(popup->_sureBtn->gameObject()));
    }
    EXPECT_EQ(calls, 1);
    // One sound belongs to one reward: three for the first row and none for the empty list.
    EXPECT_EQ(Sounds(), long(c.texts.size()));
    EXPECT_NE(DialogTop(), UIType::RecieveRewardPlane);
    EXPECT_TRUE(list.empty()) << "the list is consumed";
  }
}

class WidgetsTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ASSERT_TRUE(StartInLobby());
  }
  // Returns the first match that is active together with its parents, so a widget in a hidden
  // window is passed over; null when nothing fits.
  template <class T, class Pred>
  T* Find(Pred pred) {
    for (T* w : engine::FindObjectsOfType<T>())
      if (w->gameObject()->activeInHierarchy() && pred(*w)) return w;
    return nullptr;
  }
  // The vertical offset of the shop's content shows which section it was scrolled to. The shop
  // must be open, as the window is not checked for null.
  float ShopY() { return Window<ShopPlane>(UIType::ShopPlane)->_parentTrans->anchoredPosition().y; }
};

TEST_F(WidgetsTest, TheBalancesFollowTheirChangesAndTheirAddButtonsOpenTheShopAtTheirSection) {
  const struct {
    AssetType type;
    float y;
  } cases[] = {{AssetType::Coin, ShopPlane::kCoinY}, {AssetType::Diamond, ShopPlane::kDiamondY}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    AssetItem* widget = Find<AssetItem>([&](const AssetItem& w) { return w._assetType == c.type; });
    ASSERT_NE(widget, nullptr);
    if (c.type == AssetType::Coin)
      Data().AddCoinNum(250);
    else
      Data().AddDiamondNum(7);
    // The text is compared after a frame, not straight after the balance changes.
    harness->Step();
    const int balance = c.type == AssetType::Coin ? Data().GetCurrentCoinNum() : Data().GetCurrentDiamondNum();
    EXPECT_EQ(widget->_numTxt->text(), std::to_string(balance));
    ASSERT_TRUE(Click(widget->_addBtn->gameObject()));
    harness->Step();
    // An assertion rather than an expectation, because ShopY below needs the shop to exist.
    ASSERT_EQ(MainTop(), UIType::ShopPlane);
    EXPECT_FLOAT_EQ(ShopY(), c.y);
    UIMainController::instance->Pop();
    harness->Step();
  }
}

// The counter changes its target between 1 and 2 props, so both sides of that boundary are
// clicked.
TEST_F(WidgetsTest, APropCounterLeadsToTheShopWithOnePropOrNoneAndToALevelWithMore) {
  PackPropItem* counter = Find<PackPropItem>([](const PackPropItem& w) { return w._itemType == ShopBeSoldType::Prop_NoWind; });
  ASSERT_NE(counter, nullptr);
  Data().SetNoWindPropNum(1);
  harness->Step();
  EXPECT_EQ(counter->_numTxt->text(), "1");
  ASSERT_TRUE(Click(counter->gameObject()));
  harness->Step();
  ASSERT_EQ(MainTop(), UIType::ShopPlane);
  EXPECT_FLOAT_EQ(ShopY(), ShopPlane::kPropY);
  UIMainController::instance->Pop();
  harness->Step();

  Data().SetNoWindPropNum(2);
  harness->Step();
  EXPECT_EQ(counter->_numTxt->text(), "2");
  ASSERT_TRUE(Click(counter->gameObject()));
  harness->Step();
  // With two props the click raises a question on the dialog stack instead of opening the shop;
  // its confirm button is what leads on to the level.
  ASSERT_EQ(DialogTop(), UIType::CommonSecondLevelMenu);
  EXPECT_EQ(DialogText(), AppTextOf(36));
  auto* dialog = Window<CommonSecondLevelMenu>(UIType::CommonSecondLevelMenu);
  EXPECT_EQ(dialog->_txt_Title->text(), AppTextOf(3));
  ASSERT_TRUE(Click(dialog->_sureBtn->gameObject()));
  harness->Step();
  EXPECT_EQ(MainTop(), UIType::SingeGameLevel) << "plenty of props: go and play";
}

}  // namespace
