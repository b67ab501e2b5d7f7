#pragma once
// Words shared by the ad service and its listeners.
#include <string>

namespace ads {

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerSize { Banner };
enum class BannerPosition { Top, Bottom };

struct AdError {
  int code = 0;
  std::string description;
};

/// The reward of a watched video.
struct Placement {
  std::string name = "DefaultRewardedVideo";
  std::string rewardName = "Virtual Item";
  int rewardAmount = 1;
};

/// How a shown ad ended.
enum class ShowOutcome {
  Completed,    ///< watched to the end (a video pays its reward), then closed
  ClosedEarly,  ///< closed before the end: no reward
  Failed        ///< could not be shown
};

}  // namespace ads
