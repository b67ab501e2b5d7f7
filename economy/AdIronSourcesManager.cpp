#include "economy/AdIronSourcesManager.h"

#include "data/GamePlayData.h"
#include "platform/ads/AdService.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

AdIronSourcesManager* AdIronSourcesManager::instance = nullptr;

void AdIronSourcesManager::Awake() {
  instance = this;
  ads::AdService::Instance().AddListener(*this);
}

void AdIronSourcesManager::Start() {
  auto& service = ads::AdService::Instance();
  service.Init(service.appKeySetting(), {ads::AdUnit::RewardedVideo, ads::AdUnit::Interstitial, ads::AdUnit::Banner});
  service.LoadInterstitial();
  LoadBanner();
}

void AdIronSourcesManager::OnDestroy() {
  ads::AdService::Instance().RemoveListener(*this);
  if (instance == this) instance = nullptr;
}

void AdIronSourcesManager::ShowInterstitial(std::function<void()> callback) {
  if (GamePlayData::Instance().IsNoAds()) {
    if (callback) callback();
    return;
  }
  interstitialClosed_ = std::move(callback);
  engine::Log::Info("Show ironsource interstitial");
  ads::AdService::Instance().ShowInterstitial();
}

void AdIronSourcesManager::OnInterstitialAdClosed() {
  auto cb = std::move(interstitialClosed_);
  interstitialClosed_ = nullptr;
  if (cb) cb();
  ads::AdService::Instance().LoadInterstitial();
}

void AdIronSourcesManager::OnInterstitialAdShowFailed(const ads::AdError& error) {
  engine::Log::Warning("Interstitial not shown: " + error.description);
  ads::AdService::Instance().LoadInterstitial();
}

void AdIronSourcesManager::ShowRewardVedio(std::function<void(bool)> callBack) {
  rewardVideoCallBack_ = std::move(callBack);
  if (_rewardedVideoLoaded) {
    _rewardedVideoLoaded = false;
    ads::AdService::Instance().ShowRewardedVideo();
    return;
  }
  auto cb = std::move(rewardVideoCallBack_);
  rewardVideoCallBack_ = nullptr;
  if (cb) cb(false);
}

void AdIronSourcesManager::OnRewardedVideoAvailabilityChanged(bool available) {
  engine::Log::Info(std::string("IronSource Video Loaded:") + (available ? "True" : "False"));
  _rewardedVideoLoaded = available;
}

void AdIronSourcesManager::OnRewardedVideoAdRewarded(const ads::Placement&) {
  engine::Log::Info("IronSource Video Rewarded;");
  auto cb = std::move(rewardVideoCallBack_);
  rewardVideoCallBack_ = nullptr;
  if (cb) cb(true);
  _rewardedVideoLoaded = ads::AdService::Instance().IsRewardedVideoAvailable();
}

void AdIronSourcesManager::OnRewardedVideoAdShowFailed(const ads::AdError& error) {
  engine::Log::Info("IronSource Video Fail: " + error.description);
  auto cb = std::move(rewardVideoCallBack_);
  rewardVideoCallBack_ = nullptr;
  if (cb) cb(false);
}

void AdIronSourcesManager::ShowBanner() {
  engine::Log::Info("Show ironsource banner!");
  if (_isBannerLoaded) {
    ads::AdService::Instance().DisplayBanner();
    _isBannerShowing = true;
  } else {
    _isBannerShowing = false;
    LoadBanner();
  }
}

void AdIronSourcesManager::HideBanner() {
  if (!_isBannerShowing) return;
  ads::AdService::Instance().HideBanner();
  _isBannerShowing = false;
}

// A banner is always loaded hidden; showing it is the caller's business.
void AdIronSourcesManager::LoadBanner() {
  if (_isBannerLoaded || _isBannerShowing || _isBannerLoading) return;
  _isBannerLoading = true;
  auto& service = ads::AdService::Instance();
  service.DestroyBanner();
  service.LoadBanner(ads::BannerSize::Banner, ads::BannerPosition::Top);
  service.HideBanner();
}

void AdIronSourcesManager::OnBannerAdLoaded() {
  engine::Log::Info("IS Banner Loaded.");
  ads::AdService::Instance().HideBanner();
  _isBannerLoading = false;
  _isBannerLoaded = true;
  _isBannerShowing = false;
}

void AdIronSourcesManager::OnBannerAdLoadFailed(const ads::AdError& error) {
  engine::Log::Info("IS Banner Error:" + error.description);
  _isBannerLoading = false;
  _isBannerLoaded = false;
  _isBannerShowing = false;
}

ENGINE_REGISTER_COMPONENT(AdIronSourcesManager, [](auto& t) { t.template Base<engine::Component>(); });
