#pragma once
// The ad service wrapper: the interstitial after a round, the banner and the rewarded video.
#include <functional>

#include "platform/ads/AdListener.h"
#include "platform/engine/Component.h"

class AdIronSourcesManager : public engine::Component, public ads::AdListener {
 public:
  static AdIronSourcesManager* instance;

  /// With ads bought off runs the action at once and shows nothing; else shows an interstitial
  /// and runs the action when it closes.
  void ShowInterstitial(std::function<void()> callback);
  /// Shows the loaded banner, or starts loading one (shown whatever the no-ads switch says).
  void ShowBanner();
  void HideBanner();
  /// Plays a rewarded video; `callBack` gets true for the reward, false at once when none is
  /// loaded or later when showing fails, and nothing when the video is closed early.
  void ShowRewardVedio(std::function<void(bool)> callBack);
  bool IsBannerLoaded() const { return _isBannerLoaded; }

  bool _isBannerLoaded = false;
  bool _isBannerShowing = false;
  bool _isBannerLoading = false;
  std::function<void(bool)> rewardVideoCallBack;
  /// A rewarded video is available.
  bool _rewardedVideoLoaded = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnInterstitialAdClosed() override;
  void OnInterstitialAdShowFailed(const ads::AdError& error) override;
  void OnBannerAdLoaded() override;
  void OnBannerAdLoadFailed(const ads::AdError& error) override;
  void OnRewardedVideoAvailabilityChanged(bool available) override;
  void OnRewardedVideoAdRewarded(const ads::Placement& placement) override;
  void OnRewardedVideoAdShowFailed(const ads::AdError& error) override;

 private:
  void LoadBanner();
  std::function<void()> interstitialClosed_;
};
