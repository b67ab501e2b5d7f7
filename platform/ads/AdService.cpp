/*
 * Plays the part of an ad network on the device: loads are settled by a random draw against a fill
 * rate, and shows by an outcome from the settings or the presenter. Init comes first, then a load,
 * then a show. Answers are posted to the main thread and reach listeners through Emit.
 * Interstitials and rewarded videos share one showing flag, so only one of them is up at a time,
 * and showing one uses it up. Videos are reloaded by the service itself, while interstitials and
 * banners wait for a load call.
 */
#include "platform/ads/AdService.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/HookGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/net/ServiceSettings.h"

namespace ads {
namespace {
// None for unknown text, which leaves the default outcome in place.
std::optional<ShowOutcome> ParseOutcome(const std::string& s) {
  if (s == "completed") return ShowOutcome::Completed;
  if (s == "closed_early") return ShowOutcome::ClosedEarly;
  if (s == "show_failed") return ShowOutcome::Failed;
  return std::nullopt;
}
const char* UnitName(AdUnit u) {
  switch (u) {
    case AdUnit::RewardedVideo: return "rewarded video";
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::Banner: return "banner";
  }
  return "?";
}
}  // namespace

AdService::AdService() : AdService(Options{}) {}

AdService::AdService(Options options) {
  net::Json s = options.settings ? *options.settings : net::ServiceSettings::Section("ads");
  appKeySetting_ = net::TextAt(s, {"appKey"});
  if (s.contains("fillRate") && s["fillRate"].is_number()) fillRate_ = std::clamp(s["fillRate"].get<double>(), 0.0, 1.0);
  // With a fixed seed the same order of loads gives the same fills on every run.
  random_.seed(s.contains("seed") && s["seed"].is_number_integer() ? s["seed"].get<unsigned>() : 1u);
  if (auto f = net::TextAt(s, {"loadFailure"}); !f.empty()) loadFailure_ = f;
  if (auto o = ParseOutcome(net::TextAt(s, {"rewardedOutcome"}))) rewardedOutcome_ = *o;
  if (auto o = ParseOutcome(net::TextAt(s, {"interstitialOutcome"}))) interstitialOutcome_ = *o;
  // The default presenter draws nothing and answers at once; Present still posts that answer.
  presenter_ = [this](AdUnit unit, std::function<void(ShowOutcome)> done) {
    done(unit == AdUnit::RewardedVideo ? rewardedOutcome_ : interstitialOutcome_);
  };
}

AdService::~AdService() { *alive_ = false; }

namespace {
std::unique_ptr<AdService>& Shared() {
  static std::unique_ptr<AdService> instance;
  return instance;
}
// A fresh run of the engine starts with a fresh service.
const bool kReset = engine::Engine::AddResetHook([] { Shared().reset(); });
}  // namespace

AdService& AdService::Instance() {
  // Made on first use and again after an engine reset, so a reference must not be kept across a
  // reset.
  if (!Shared()) Shared() = std::make_unique<AdService>();
  return *Shared();
}

// The weak pointer lets a call still queued when the service goes be dropped, as `fn` usually
// captures `this`.
void AdService::Later(std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  engine::MainThread::Post([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

// Walks a copy because a listener may add or remove listeners while it is called. One removed
// meanwhile is skipped, and one added meanwhile waits for the next event. The pointer is called
// through only after both checks.
void AdService::Emit(const std::function<void(AdListener&)>& call) {
  auto copy = listeners_;
  for (const auto& e : copy) {
    bool still = std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& x) { return x.listener == e.listener; });
    if (!still || (e.slot && !e.slot->alive)) continue;
    engine::GuardCall("ad event", [&] { call(*e.listener); });
  }
}

void AdService::AddListener(AdListener& listener) {
  // An engine object brings a slot that tells when it is destroyed; other listeners get none. A
  // listener added twice hears each event twice, and RemoveListener drops both entries.
  auto* object = dynamic_cast<engine::Object*>(&listener);
  listeners_.push_back({&listener, object ? object->slot() : nullptr});
}

void AdService::RemoveListener(AdListener& listener) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.listener == &listener; });
}

// The draw lies in [0, 1) and the test is strict, so a rate of 0 fills nothing and a rate of 1
// fills every load.
bool AdService::Fills() { return std::uniform_real_distribution<double>(0, 1)(random_) < fillRate_; }

std::optional<AdError> AdService::NotReady() const {
  if (!initialized_) return AdError{510, "Ad service not initialised"};
  if (!keyValid_) return AdError{505, "Invalid app key"};
  return std::nullopt;
}

void AdService::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
  if (initialized_) return;
  // Set before the key is checked, so only the first Init counts, even when its key is refused.
  initialized_ = true;
  units_ = units;
  keyValid_ = !appKey.empty() &&
              std::all_of(appKey.begin(), appKey.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  if (!keyValid_) {
    engine::Log::Error("ads: invalid app key; no ad will load");
    return;
  }
  // Only videos are loaded ahead.
  if (std::find(units_.begin(), units_.end(), AdUnit::RewardedVideo) != units_.end()) LoadVideo();
}

void AdService::ValidateIntegration() {
  for (AdUnit u : units_) engine::Log::Info(std::string("ads: ") + UnitName(u) + " unit - VERIFIED");
  if (!keyValid_) engine::Log::Warning("ads: app key - NOT VERIFIED");
}

void AdService::OnApplicationPause(bool paused) {
  paused_ = paused;
  // Back from the background the service looks for a video again.
  if (!paused && !videoAvailable_ && initialized_ && keyValid_) LoadVideo();
}

void AdService::LoadInterstitial() {
  if (auto err = NotReady()) {
    Later([this, e = *err] { Emit([&](AdListener& l) { l.OnInterstitialAdLoadFailed(e); }); });
    return;
  }
  if (interstitialLoading_) return;  // the load under way answers
  // An ad on hand is announced again without a new draw.
  if (interstitialReady_) {
    Later([this] { Emit([](AdListener& l) { l.OnInterstitialAdReady(); }); });
    return;
  }
  interstitialLoading_ = true;
  // Drawn at the call, not at delivery, so the draws follow the order of the load calls.
  bool fill = Fills();
  Later([this, fill] {
    interstitialLoading_ = false;
    interstitialReady_ = fill;
    if (fill) Emit([](AdListener& l) { l.OnInterstitialAdReady(); });
    else Emit([e = LoadError()](AdListener& l) { l.OnInterstitialAdLoadFailed(e); });
  });
}

// The presenter may answer at once, late or repeatedly: the shared flag lets only the first answer
// through, and `done` is posted. A presenter must answer, or the showing flag stays set and later
// shows are refused.
void AdService::Present(AdUnit unit, std::function<void(ShowOutcome)> done) {
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  presenter_(unit, [alive, answered, done = std::move(done)](ShowOutcome outcome) {
    if (*answered) return;
    *answered = true;
    engine::MainThread::Post([alive, done, outcome] {
      if (!alive.expired()) done(outcome);
    });
  });
}

void AdService::ShowInterstitial() {
  // Needs no NotReady test, since the ready flag is set only by a load that passed it.
  if (!interstitialReady_ || showing_) {
    Later([this] { Emit([](AdListener& l) { l.OnInterstitialAdShowFailed({509, "No ads to show"}); }); });
    return;
  }
  interstitialReady_ = false;
  showing_ = true;
  Present(AdUnit::Interstitial, [this](ShowOutcome outcome) {
    // Cleared before the events, so a listener can start the next show from its callback.
    showing_ = false;
    if (outcome == ShowOutcome::Failed) {
      Emit([](AdListener& l) { l.OnInterstitialAdShowFailed({520, "Show failed"}); });
      return;
    }
    // Opened and closed are reported together, once the outcome is known.
    Emit([](AdListener& l) { l.OnInterstitialAdOpened(); });
    Emit([](AdListener& l) { l.OnInterstitialAdClosed(); });
  });
}

void AdService::LoadVideo() {
  if (videoLoading_) return;
  videoLoading_ = true;
  bool fill = Fills();
  Later([this, fill] {
    videoLoading_ = false;
    bool changed = videoAvailable_ != fill;
    videoAvailable_ = fill;
    // A fill is always announced, a miss only when a video was on hand before.
    if (changed || fill) Emit([fill](AdListener& l) { l.OnRewardedVideoAvailabilityChanged(fill); });
  });
}

void AdService::ShowRewardedVideo() {
  if (auto err = NotReady()) {
    Later([this, e = *err] { Emit([&](AdListener& l) { l.OnRewardedVideoAdShowFailed(e); }); });
    return;
  }
  if (!videoAvailable_ || showing_) {
    Later([this] { Emit([](AdListener& l) { l.OnRewardedVideoAdShowFailed({509, "No ads to show"}); }); });
    // During a show no load is started here, because the end of that show starts one.
    if (!showing_) LoadVideo();
    return;
  }
  videoAvailable_ = false;
  showing_ = true;
  Present(AdUnit::RewardedVideo, [this](ShowOutcome outcome) {
    showing_ = false;
    if (outcome == ShowOutcome::Failed) {
      Emit([](AdListener& l) { l.OnRewardedVideoAdShowFailed({520, "Show failed"}); });
    } else {
      Emit([](AdListener& l) { l.OnRewardedVideoAdOpened(); });
      Emit([](AdListener& l) { l.OnRewardedVideoAvailabilityChanged(false); });
      // The reward comes before the close, so a listener can settle up on closing. An ad closed
      // early skips this step.
      if (outcome == ShowOutcome::Completed) Emit([](AdListener& l) { l.OnRewardedVideoAdRewarded(Placement{}); });
      Emit([](AdListener& l) { l.OnRewardedVideoAdClosed(); });
    }
    // Runs after a failed show too, as the video was used up when the show began.
    LoadVideo();
  });
}

void AdService::LoadBanner(BannerSize, BannerPosition position) {
  if (auto err = NotReady()) {
    Later([this, e = *err] { Emit([&](AdListener& l) { l.OnBannerAdLoadFailed(e); }); });
    return;
  }
  // A second call during a load is dropped, along with its position.
  if (bannerLoading_) return;
  bannerLoading_ = true;
  bannerPosition_ = position;
  bool fill = Fills();
  Later([this, fill] {
    bannerLoading_ = false;
    bannerLoaded_ = fill;
    if (fill) Emit([](AdListener& l) { l.OnBannerAdLoaded(); });
    else Emit([e = LoadError()](AdListener& l) { l.OnBannerAdLoadFailed(e); });
  });
}

void AdService::DisplayBanner() {
  // A request made before the banner has loaded is not remembered; display it after
  // OnBannerAdLoaded.
  if (!bannerLoaded_ || bannerVisible_) return;
  bannerVisible_ = true;
  if (bannerView_) bannerView_(true, bannerPosition_);
}

void AdService::HideBanner() {
  if (!bannerVisible_) return;
  // The banner stays loaded, so DisplayBanner can bring it back without a new load.
  bannerVisible_ = false;
  if (bannerView_) bannerView_(false, bannerPosition_);
}

void AdService::DestroyBanner() {
  // Hiding comes first so that the view is told to go; after this a new LoadBanner is needed.
  HideBanner();
  bannerLoaded_ = false;
}

}  // namespace ads
