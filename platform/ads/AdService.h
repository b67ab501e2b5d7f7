#pragma once
// The ad-mediation stand-in: banner, interstitial and rewarded video.
//
// Headless, loads fill at the configured rate and shown ads end with the configured outcome;
// the desktop UI installs a presenter (a placeholder the player closes) and a banner strip.
// Every load ends in exactly one loaded/ready or failed event; every event comes on a later drain.
//
// Settings (section "ads" of services.json, or Options::settings):
//   "appKey":               the ad account's application key (8 hex digits)
//   "fillRate":             0..1, share of loads that fill (default 1)
//   "seed":                 seed of the fill draws (default 1)
//   "loadFailure":          description of a failed load (default "No ads to show")
//   "rewardedOutcome":      "completed" (default) | "closed_early" | "show_failed"
//   "interstitialOutcome":  "completed" (default) | "show_failed"
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdListener.h"
#include "platform/engine/Object.h"
#include "platform/net/Json.h"

namespace ads {

class AdService {
 public:
  struct Options {
    /// The "ads" settings; unset means the section of services.json.
    std::optional<net::Json> settings;
  };
  /// Shows a full-screen ad and calls `done` once when it ends.
  using Presenter = std::function<void(AdUnit unit, std::function<void(ShowOutcome)> done)>;
  /// Shows or hides the banner strip.
  using BannerView = std::function<void(bool visible, BannerPosition position)>;

  AdService();
  explicit AdService(Options options);
  ~AdService();
  static AdService& Instance();

  /// The configured application key ("" when unset).
  const std::string& appKeySetting() const { return appKeySetting_; }

  void Init(const std::string& appKey, const std::vector<AdUnit>& units);
  bool initialized() const { return initialized_; }
  void ValidateIntegration();
  void SetUserId(const std::string& id) { userId_ = id; }
  const std::string& userId() const { return userId_; }
  void ShouldTrackNetworkState(bool on) { trackNetwork_ = on; }
  bool tracksNetworkState() const { return trackNetwork_; }
  /// Passed on from the app's pause and resume.
  void OnApplicationPause(bool paused);
  bool paused() const { return paused_; }

  void AddListener(AdListener& listener);
  void RemoveListener(AdListener& listener);

  bool IsInterstitialReady() const { return interstitialReady_; }
  void LoadInterstitial();
  void ShowInterstitial();

  bool IsRewardedVideoAvailable() const { return videoAvailable_; }
  void ShowRewardedVideo();

  void LoadBanner(BannerSize size, BannerPosition position);
  void DisplayBanner();
  void HideBanner();
  void DestroyBanner();
  bool bannerLoaded() const { return bannerLoaded_; }
  bool bannerVisible() const { return bannerVisible_; }

  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
  void SetBannerView(BannerView view) { bannerView_ = std::move(view); }
  /// Headless configuration.
  void SetFillRate(double rate) { fillRate_ = rate; }
  void SetRewardedOutcome(ShowOutcome outcome) { rewardedOutcome_ = outcome; }
  void SetInterstitialOutcome(ShowOutcome outcome) { interstitialOutcome_ = outcome; }

 private:
  struct Entry {
    AdListener* listener;
    std::shared_ptr<engine::ObjectSlot> slot;
  };
  void Later(std::function<void()> fn);
  void Emit(const std::function<void(AdListener&)>& call);
  bool Fills();
  std::optional<AdError> NotReady() const;
  void LoadVideo();
  void Present(AdUnit unit, std::function<void(ShowOutcome)> done);
  AdError LoadError() const { return {509, loadFailure_}; }

  std::string appKeySetting_;
  std::string loadFailure_ = "No ads to show";
  double fillRate_ = 1;
  std::mt19937 random_;
  ShowOutcome rewardedOutcome_ = ShowOutcome::Completed;
  ShowOutcome interstitialOutcome_ = ShowOutcome::Completed;
  Presenter presenter_;
  BannerView bannerView_;
  std::vector<Entry> listeners_;

  bool initialized_ = false;
  bool keyValid_ = false;
  std::vector<AdUnit> units_;
  std::string userId_;
  bool trackNetwork_ = false;
  bool paused_ = false;
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  bool videoLoading_ = false;
  bool videoAvailable_ = false;
  bool showing_ = false;
  bool bannerLoading_ = false;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Top;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ads
