/*
 * Keeps ads loading in the background and turns the ad service's events into answers for callers.
 * Start initialises the service and registers this object as listener; from then on Update asks
 * for an interstitial and a banner on each frame while online. The loading flags and failure times
 * hold back repeated requests, and the listener events reset them. Callers' callbacks are stored
 * until the matching event arrives.
 */
#include "economy/AdIronSourcesManager.h"

#include "data/GamePlayData.h"
#include "platform/ads/AdService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

AdIronSourcesManager* AdIronSourcesManager::instance = nullptr;

namespace {
ads::AdService& Service() { return ads::AdService::Instance(); }
bool Online() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }
double Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

void AdIronSourcesManager::Awake() { instance = this; }

void AdIronSourcesManager::Start() {
  engine::Log::Info("Initialize IronSource");
  auto& service = Service();
  // A key set on the component wins over the service setting.
  service.Init(appKey.empty() ? service.appKeySetting() : appKey,
               {ads::AdUnit::RewardedVideo, ads::AdUnit::Interstitial, ads::AdUnit::Banner});
  service.ValidateIntegration();
  service.SetUserId(engine::Application::deviceUniqueIdentifier());
  service.ShouldTrackNetworkState(true);
  service.AddListener(*this);
  LoadBanner();
  // Update does nothing until this is set, so its requests come after Init and AddListener.
  _initialized = true;
}

void AdIronSourcesManager::OnDestroy() {
  // The service must not keep a listener that is being destroyed.
  Service().RemoveListener(*this);
  if (instance == this) instance = nullptr;
}

void AdIronSourcesManager::OnApplicationPause(bool paused) { Service().OnApplicationPause(paused); }

void AdIronSourcesManager::Update() {
  if (!_initialized || !Online()) return;
  LoadInterstitial();
  LoadBanner();
}

void AdIronSourcesManager::LoadInterstitial() {
  if (!Online() || _intersitialLoading || Service().IsInterstitialReady()) return;
  // After a failure at 100 s, calls return here until 120 s, when the next request goes out.
  // Without this wait Update would ask again on the next frame.
  if (_lastInterstitialFailed > 0 && Now() < _lastInterstitialFailed + kRetryDelay) return;
  // Set before the request, so that a result delivered during the call clears the flag instead of
  // being overwritten by it.
  _intersitialLoading = true;
  Service().LoadInterstitial();
}

// A banner is always loaded hidden; showing it is the caller's business.
void AdIronSourcesManager::LoadBanner() {
  // One banner at a time: a loaded, displayed or requested one blocks a new load, which would
  // begin by destroying it.
  if (_isBannerLoaded || _isBannerShowing || _isBannerLoading) return;
  if (_bannerLastFailed > -1 && Now() < _bannerLastFailed + kRetryDelay) return;
  _isBannerLoaded = false;
  _isBannerLoading = true;
  auto& service = Service();
  service.DestroyBanner();
  service.LoadBanner(ads::BannerSize::Banner, ads::BannerPosition::Top);
  // Hidden at once, and again in OnBannerAdLoaded, so that only ShowBanner brings it on screen.
  service.HideBanner();
}

void AdIronSourcesManager::ShowInterstitial(std::function<void()> callBack) {
  // Here the callback runs before this method returns, so callers must be ready for both an
  // immediate and a later call.
  if (GamePlayData::Instance().IsNoAds()) {
    if (callBack) callBack();
    return;
  }
  engine::Log::Info("Show ironsource interstitial");
  InterstitialCallBack = std::move(callBack);
  Service().ShowInterstitial();
}

void AdIronSourcesManager::OnInterstitialAdReady() {
  engine::Log::Info("IronSource intersitial ready");
  _lastInterstitialFailed = -1;
  _intersitialLoading = false;
}

void AdIronSourcesManager::OnInterstitialAdLoadFailed(const ads::AdError& error) {
  engine::Log::Info("IS interstitial load failed:" + error.description);
  _intersitialLoading = false;
  _lastInterstitialFailed = Now();
}

void AdIronSourcesManager::OnInterstitialAdClosed() {
  engine::Log::Info("IS interstitial Closed");
  if (auto cb = InterstitialCallBack) cb();
  // Asks for the next interstitial without waiting for Update; the checks on network, loading and
  // retry time still apply.
  LoadInterstitial();
}

void AdIronSourcesManager::ShowRewardVedio(std::function<void(bool)> callBack) {
  rewardVideoCallBack = std::move(callBack);
  if (_rewardedVideoLoaded) {
    Service().ShowRewardedVideo();
    _rewardedVideoLoaded = false;
    return;
  }
  // Answered now; a later stray event must not answer again.
  auto cb = std::move(rewardVideoCallBack);
  rewardVideoCallBack = nullptr;
  if (cb) cb(false);
}

void AdIronSourcesManager::OnRewardedVideoAvailabilityChanged(bool available) {
  engine::Log::Info(std::string("IronSource Video Loaded:") + (available ? "True" : "False"));
  _rewardedVideoLoaded = available;
}

void AdIronSourcesManager::OnRewardedVideoAdRewarded(const ads::Placement&) {
  engine::Log::Info("IronSource Video Rewarded;");
  // The callback is taken out and the member cleared before the call. The callback can therefore
  // start another video without its new callback being wiped, and a later failure event has
  // nothing left to answer.
  if (auto cb = std::move(rewardVideoCallBack)) {
    rewardVideoCallBack = nullptr;
    cb(true);
  }
  // Showing the video dropped the flag, so the service is asked whether another one is ready.
  _rewardedVideoLoaded = Service().IsRewardedVideoAvailable();
}

void AdIronSourcesManager::OnRewardedVideoAdShowFailed(const ads::AdError& error) {
  engine::Log::Info("IronSource Video Fail: " + error.description);
  if (auto cb = std::move(rewardVideoCallBack)) {
    rewardVideoCallBack = nullptr;
    cb(false);
  }
}

void AdIronSourcesManager::ShowBanner() {
  engine::Log::Info("Show ironsource banner!");
  // A banner that is not loaded yet stays hidden after it arrives, so the caller has to call again
  // once IsBannerLoaded is true.
  if (_isBannerLoaded) {
    Service().DisplayBanner();
    _isBannerShowing = true;
  } else {
    _isBannerShowing = false;
    LoadBanner();
  }
}

void AdIronSourcesManager::HideBanner() {
  // A banner that is loaded but not displayed is already hidden and needs no call.
  if (!_isBannerShowing) return;
  Service().HideBanner();
  _isBannerShowing = false;
}

void AdIronSourcesManager::OnBannerAdLoaded() {
  engine::Log::Info("IS Banner Loaded.");
  Service().HideBanner();
  _bannerLastFailed = -1;
  _isBannerLoading = false;
  _isBannerLoaded = true;
  _isBannerShowing = false;
}

void AdIronSourcesManager::OnBannerAdLoadFailed(const ads::AdError& error) {
  engine::Log::Info("IS Banner Error:" + error.description);
  // Starts the 20 s wait; with the loading flag cleared, Update requests a new banner once it is
  // over.
  _bannerLastFailed = Now();
  _isBannerLoading = false;
  _isBannerLoaded = false;
  _isBannerShowing = false;
}

ENGINE_REGISTER_COMPONENT(AdIronSourcesManager, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("appKey", &AdIronSourcesManager::appKey);
});
