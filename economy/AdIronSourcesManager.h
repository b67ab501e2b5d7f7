#pragma once
// The ad service wrapper: the banner of the level card and the result screen, the interstitial
// after a round, and rewarded videos with a yes/no answer. One interstitial and one banner are kept
// loaded in the background, with a 20 s (real time) pause after a failed load.
#include <functional>
#include <string>

#include "platform/ads/AdListener.h"
#include "platform/engine/Behaviour.h"

class AdIronSourcesManager : public engine::Behaviour, public ads::AdListener {
 public:
  static AdIronSourcesManager* instance;
  /// Seconds of real time before a failed load is tried again.
  static constexpr double kRetryDelay = 20;

  /// The ad account's application key; the "ads.appKey" service setting when left empty.
  std::string appKey;
  bool _initialized = false;
  bool _isBannerLoaded = false;
  bool _isBannerShowing = false;
  bool _isBannerLoading = false;
  /// Real time of the last failed banner load; -1 for none.
  double _bannerLastFailed = -1;
  std::function<void()> InterstitialCallBack;
  bool _intersitialLoading = false;
  /// Real time of the last failed interstitial load; -1 for none.
  double _lastInterstitialFailed = -1;
  std::function<void(bool)> rewardVideoCallBack;
  /// A rewarded video is available (callers read it to decide whether to offer one).
  bool _rewardedVideoLoaded = false;

  /// Displays the loaded banner, or starts loading one; shown whatever the no-ads switch says.
  void ShowBanner();
  /// Hides the banner when it is displayed.
  void HideBanner();
  bool IsBannerLoaded() const { return _isBannerLoaded; }
  /// With ads bought off runs the action at once and shows nothing; else shows an interstitial
  /// and runs the action when it closes.
  void ShowInterstitial(std::function<void()> callBack);
  /// Shows a rewarded video: true when it paid its reward, false at once when none is loaded or
  /// later when showing fails; a video closed early answers nothing.
  void ShowRewardVedio(std::function<void(bool)> callBack);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void OnInterstitialAdReady() override;
  void OnInterstitialAdLoadFailed(const ads::AdError& error) override;
  void OnInterstitialAdClosed() override;
  void OnRewardedVideoAvailabilityChanged(bool available) override;
  void OnRewardedVideoAdRewarded(const ads::Placement& placement) override;
  void OnRewardedVideoAdShowFailed(const ads::AdError& error) override;
  void OnBannerAdLoaded() override;
  void OnBannerAdLoadFailed(const ads::AdError& error) override;

 private:
  void LoadInterstitial();
  void LoadBanner();
};
