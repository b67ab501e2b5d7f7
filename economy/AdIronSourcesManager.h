#pragma once
// The ad service wrapper: the banner of the level card and the result screen, the interstitial
// after a round, and rewarded videos with a yes/no answer.
#include <functional>

#include "platform/ads/AdListener.h"
#include "platform/engine/Component.h"

class AdIronSourcesManager : public engine::Component, public ads::AdListener {
 public:
  static AdIronSourcesManager* instance;

  /// A rewarded video is available (callers read it to decide whether to offer one).
  bool _rewardedVideoLoaded = false;
  bool _isBannerLoaded = false;
  bool _isBannerShowing = false;
  bool _isBannerLoading = false;

  /// Displays the loaded banner, or starts loading one; shown whatever the no-ads switch says.
  void ShowBanner();
  /// Hides the banner when it is displayed.
  void HideBanner();
  bool IsBannerLoaded() const { return _isBannerLoaded; }
  /// With ads bought off runs the action at once and shows nothing; else shows an interstitial
  /// and runs the action when it closes.
  void ShowInterstitial(std::function<void()> callback);
  /// Shows a rewarded video: true when it paid its reward, false at once when none is loaded or
  /// later when showing fails; a video closed early answers nothing.
  void ShowRewardVedio(std::function<void(bool)> callBack);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnInterstitialAdClosed() override;
  void OnInterstitialAdShowFailed(const ads::AdError& error) override;
  void OnRewardedVideoAvailabilityChanged(bool available) override;
  void OnRewardedVideoAdRewarded(const ads::Placement& placement) override;
  void OnRewardedVideoAdShowFailed(const ads::AdError& error) override;
  void OnBannerAdLoaded() override;
  void OnBannerAdLoadFailed(const ads::AdError& error) override;

 private:
  void LoadBanner();
  std::function<void()> interstitialClosed_;
  std::function<void(bool)> rewardVideoCallBack_;
};
