/*
 * Checks the ad service by the exact order of the events its listener hears. Recorder turns each
 * callback into a short string, and Take runs the main thread's queue and hands over what was
 * logged since the last Take. Most tests follow one pattern: build a service from settings with
 * Make, call Init, act, then compare a whole log. State such as readiness is asked directly, often
 * before the drain, to separate what changes at once from what is only reported later.
 */
#include "platform/ads/AdService.h"

#include <gtest/gtest.h>

#include "platform/engine/MainThread.h"

using namespace ads;

namespace {

const std::vector<AdUnit> kUnits = {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner};

class Recorder : public AdListener {
 public:
  void OnInterstitialAdReady() override { log.push_back("IS ready"); }
  void OnInterstitialAdLoadFailed(const AdError& e) override { log.push_back("IS load failed:" + e.description); }
  void OnInterstitialAdOpened() override { log.push_back("IS opened"); }
  void OnInterstitialAdShowFailed(const AdError& e) override { log.push_back("IS show failed:" + e.description); }
  void OnInterstitialAdClosed() override { log.push_back("IS closed"); }
  void OnRewardedVideoAvailabilityChanged(bool a) override { log.push_back(a ? "RV available" : "RV unavailable"); }
  void OnRewardedVideoAdOpened() override { log.push_back("RV opened"); }
  void OnRewardedVideoAdShowFailed(const AdError& e) override { log.push_back("RV show failed:" + e.description); }
  void OnRewardedVideoAdRewarded(const Placement& p) override {
    log.push_back("RV rewarded:" + p.rewardName + "x" + std::to_string(p.rewardAmount));
  }
  void OnRewardedVideoAdClosed() override { log.push_back("RV closed"); }
  void OnBannerAdLoaded() override { log.push_back("banner loaded"); }
  void OnBannerAdLoadFailed(const AdError& e) override { log.push_back("banner failed:" + e.description); }
  // Draining comes first because events are delivered through the queue. The log is emptied as it
  // is handed over, so every expectation covers only new events. A follow-up event can need
  // another Take, as the reload of a rewarded video does.
  std::vector<std::string> Take() {
    engine::MainThread::Drain();
    return std::exchange(log, {});
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class AdServiceTest : public ::testing::Test {
 protected:
  // Work left in the shared queue by an earlier test would otherwise run in this one's first Take.
  void SetUp() override { engine::MainThread::Clear(); }
  // Registers the fixture's recorder, which outlives the service because a test's locals are
  // destroyed before the fixture. Services made in one test write to the same log.
  std::unique_ptr<AdService> Make(net::Json settings = {{"appKey", "85460dcd"}}) {
    auto s = std::make_unique<AdService>(AdService::Options{settings});
    s->AddListener(r);
    return s;
  }
  Recorder r;
};

TEST_F(AdServiceTest, RewardedVideoSequences) {
  struct Case {
    ShowOutcome outcome;
    Log events;
  } cases[] = {
      {ShowOutcome::Completed, {"RV opened", "RV unavailable", "RV rewarded:Virtual Itemx1", "RV closed"}},
      {ShowOutcome::ClosedEarly, {"RV opened", "RV unavailable", "RV closed"}},
      {ShowOutcome::Failed, {"RV show failed:Show failed"}},
  };
  // Each case gets a new service but shares the recorder, so the Takes must leave the log empty
  // for the next case.
  for (const auto& c : cases) {
    auto s = Make();
    s->Init(s->appKeySetting(), kUnits);
    EXPECT_FALSE(s->IsRewardedVideoAvailable());
    EXPECT_EQ(r.Take(), (Log{"RV available"}));
    EXPECT_TRUE(s->IsRewardedVideoAvailable());
    s->SetRewardedOutcome(c.outcome);
    s->ShowRewardedVideo();
    // Showing uses up the video at once, before any event is delivered, and does so even when the
    // outcome is Failed, whose log has no "RV unavailable".
    EXPECT_FALSE(s->IsRewardedVideoAvailable());
    EXPECT_EQ(r.Take(), c.events);
    EXPECT_EQ(r.Take(), (Log{"RV available"}));  // the next video loads by itself
  }
}

TEST_F(AdServiceTest, ShowingWithNothingReadyOnlyFails) {
  auto s = Make({{"appKey", "85460dcd"}, {"fillRate", 0}});
  s->Init(s->appKeySetting(), kUnits);
  // A rewarded video that finds no fill after Init is silent; the lack of an ad is reported only
  // when one is shown.
  EXPECT_EQ(r.Take(), Log{});
  s->ShowRewardedVideo();
  s->ShowInterstitial();
  EXPECT_EQ(r.Take(), (Log{"RV show failed:No ads to show", "IS show failed:No ads to show"}));
}

TEST_F(AdServiceTest, InterstitialLoadsOnceAndClosesAfterShowing) {
  auto s = Make();
  // Only interstitials are set up, so no rewarded video events mix into these logs.
  s->Init(s->appKeySetting(), {AdUnit::Interstitial});
  s->LoadInterstitial();
  s->LoadInterstitial();  // under way: answered by the first
  EXPECT_FALSE(s->IsInterstitialReady());
  EXPECT_EQ(r.Take(), (Log{"IS ready"}));
  EXPECT_TRUE(s->IsInterstitialReady());
  s->ShowInterstitial();
  EXPECT_EQ(r.Take(), (Log{"IS opened", "IS closed"}));
  // An interstitial is good for one showing and, unlike a rewarded video, is not loaded again by
  // itself.
  EXPECT_FALSE(s->IsInterstitialReady());
  s->ShowInterstitial();
  EXPECT_EQ(r.Take(), (Log{"IS show failed:No ads to show"}));
  s->SetInterstitialOutcome(ShowOutcome::Failed);
  s->LoadInterstitial();
  r.Take();
  s->ShowInterstitial();
  EXPECT_EQ(r.Take(), (Log{"IS show failed:Show failed"}));
}

TEST_F(AdServiceTest, EveryLoadEndsInExactlyOneEventAtTheFillRate) {
  // Plays 200 rounds on a new service with the given seed, each loading one interstitial and one
  // banner, and returns all 400 events for comparison between runs.
  auto run = [&](unsigned seed) {
    auto s = Make({{"appKey", "85460dcd"}, {"fillRate", 0.5}, {"seed", seed}, {"loadFailure", "no fill"}});
    s->Init(s->appKeySetting(), {AdUnit::Interstitial, AdUnit::Banner});
    Log all;
    for (int i = 0; i < 200; ++i) {
      s->LoadInterstitial();
      s->LoadBanner(BannerSize::Banner, BannerPosition::Top);
      Log events = r.Take();
      EXPECT_EQ(events.size(), 2u);
      // A filled ad is shown and the banner destroyed, so that the next round's loads start with
      // nothing held.
      if (s->IsInterstitialReady()) {
        s->ShowInterstitial();
        r.Take();
      }
      s->DestroyBanner();
      all.insert(all.end(), events.begin(), events.end());
    }
    return all;
  };
  Log a = run(7);
  auto filled = std::count(a.begin(), a.end(), "IS ready");
  EXPECT_EQ(std::count(a.begin(), a.end(), "IS load failed:no fill"), 200 - filled);
  // At a rate of 0.5 about 100 of 200 loads fill, with a standard deviation of about 7, so the
  // limits of 60 and 140 leave more than five deviations on either side.
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
  EXPECT_EQ(run(7), a);
  EXPECT_NE(run(8), a);
}

TEST_F(AdServiceTest, BannerLoadsHiddenAndShowsOnlyWhenLoaded) {
  auto s = Make();
  std::vector<std::string> strip;
  s->SetBannerView([&](bool visible, BannerPosition p) {
    strip.push_back(std::string(visible ? "show" : "hide") + (p == BannerPosition::Top ? " top" : " bottom"));
  });
  s->Init(s->appKeySetting(), kUnits);
  r.Take();
  // Asking for a banner before it is loaded has no effect and is not remembered: it is still
  // hidden after the load below.
  s->DisplayBanner();
  EXPECT_FALSE(s->bannerVisible());
  s->LoadBanner(BannerSize::Banner, BannerPosition::Top);
  EXPECT_EQ(r.Take(), (Log{"banner loaded"}));
  EXPECT_TRUE(s->bannerLoaded());
  EXPECT_FALSE(s->bannerVisible());
  s->DisplayBanner();
  s->DisplayBanner();
  s->HideBanner();
  s->HideBanner();
  s->DisplayBanner();
  s->DestroyBanner();
  EXPECT_FALSE(s->bannerLoaded());
  // Six calls after the load give four view changes: the repeated display and the repeated hide
  // add nothing, and destroying the visible banner hides it.
  EXPECT_EQ(strip, (std::vector<std::string>{"show top", "hide top", "show top", "hide top"}));
}

TEST_F(AdServiceTest, LoadsFailBeforeInitAndWithoutAKey) {
  auto s = Make();
  s->LoadInterstitial();
  s->LoadBanner(BannerSize::Banner, BannerPosition::Top);
  EXPECT_EQ(r.Take(),
            (Log{"IS load failed:Ad service not initialised", "banner failed:Ad service not initialised"}));
  // Without a key Init adds no event of its own; the calls after it fail, with a different reason
  // than before Init.
  auto keyless = Make(net::Json::object());
  EXPECT_EQ(keyless->appKeySetting(), "");
  keyless->Init(keyless->appKeySetting(), kUnits);
  keyless->LoadInterstitial();
  keyless->ShowRewardedVideo();
  EXPECT_EQ(r.Take(), (Log{"IS load failed:Invalid app key", "RV show failed:Invalid app key"}));
}

TEST_F(AdServiceTest, PauseIsForwardedAndResumeLooksForAVideo) {
  auto s = Make({{"appKey", "85460dcd"}, {"fillRate", 0}});
  s->Init(s->appKeySetting(), kUnits);
  r.Take();
  s->OnApplicationPause(true);
  EXPECT_TRUE(s->paused());
  // The rate is raised while paused, so the one "RV available" below can come only from the search
  // made on resuming.
  s->SetFillRate(1);
  s->OnApplicationPause(false);
  EXPECT_FALSE(s->paused());
  EXPECT_EQ(r.Take(), (Log{"RV available"}));
}

TEST_F(AdServiceTest, ThePresenterEndsTheAdOnce) {
  auto s = Make();
  std::function<void(ShowOutcome)> close;
  // Starts as a unit this test never shows, so the check below proves that the presenter was
  // called.
  AdUnit shown = AdUnit::Banner;
  s->SetPresenter([&](AdUnit unit, std::function<void(ShowOutcome)> done) {
    shown = unit;
    close = std::move(done);
  });
  s->Init(s->appKeySetting(), kUnits);
  r.Take();
  s->ShowRewardedVideo();
  EXPECT_EQ(shown, AdUnit::RewardedVideo);
  EXPECT_EQ(r.Take(), Log{});
  s->ShowRewardedVideo();  // one at a time
  EXPECT_EQ(r.Take(), (Log{"RV show failed:No ads to show"}));
  close(ShowOutcome::ClosedEarly);
  // The first outcome stands: this second call adds no event, so the log has no reward. The "RV
  // opened" event, too, comes only once the presenter reports its end.
  close(ShowOutcome::Completed);
  EXPECT_EQ(r.Take(), (Log{"RV opened", "RV unavailable", "RV closed"}));
}

// A listener that is also an engine object, so the test can destroy it without removing it first;
// the plain recorder is removed by hand.
class ObjectRecorder : public engine::Object, public Recorder {};

TEST_F(AdServiceTest, RemovedOrDestroyedListenersHearNothing) {
  auto s = Make();
  auto gone = std::make_unique<ObjectRecorder>();
  s->AddListener(*gone);
  s->Init(s->appKeySetting(), kUnits);
  // Both listeners go after Init but before the drain, so events already on their way must not
  // reach them either.
  gone.reset();
  s->RemoveListener(r);
  engine::MainThread::Drain();
  EXPECT_TRUE(r.log.empty());
  s.reset();
  // Drains once more with the service gone, so work it may have left in the queue has to cope
  // without it.
  engine::MainThread::Drain();
}

}  // namespace
