#pragma once
// What the game overrides to hear the ad service. Every call comes on the main thread.
#include "platform/ads/AdTypes.h"

namespace ads {

/// When the listener is also an engine object it is skipped once destroyed; any other listener
/// must be removed before it goes.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnInterstitialAdReady() {}
  virtual void OnInterstitialAdLoadFailed(const AdError&) {}
  virtual void OnInterstitialAdOpened() {}
  virtual void OnInterstitialAdShowFailed(const AdError&) {}
  virtual void OnInterstitialAdClosed() {}
  virtual void OnRewardedVideoAvailabilityChanged(bool) {}
  virtual void OnRewardedVideoAdOpened() {}
  virtual void OnRewardedVideoAdShowFailed(const AdError&) {}
  virtual void OnRewardedVideoAdRewarded(const Placement&) {}
  virtual void OnRewardedVideoAdClosed() {}
  virtual void OnBannerAdLoaded() {}
  virtual void OnBannerAdLoadFailed(const AdError&) {}
};

}  // namespace ads
