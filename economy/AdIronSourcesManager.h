#pragma once
// The ad service wrapper. Only the interstitial after a round is here so far.
#include <functional>

#include "platform/ads/AdListener.h"
#include "platform/engine/Component.h"

class AdIronSourcesManager : public engine::Component, public ads::AdListener {
 public:
  static AdIronSourcesManager* instance;

  /// With ads bought off runs the action at once and shows nothing; else shows an interstitial
  /// and runs the action when it closes.
  void ShowInterstitial(std::function<void()> callback);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnInterstitialAdClosed() override;
  void OnInterstitialAdShowFailed(const ads::AdError& error) override;

 private:
  std::function<void()> interstitialClosed_;
};
