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

ENGINE_REGISTER_COMPONENT(AdIronSourcesManager, [](auto& t) { t.template Base<engine::Component>(); });
