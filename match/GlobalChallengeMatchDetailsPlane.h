#pragma once
// The details window of one challenge: its content item shows the challenge in full; after a claim
// a notice says the challenge is gone.
#include <memory>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

class MatchSummary;
class GlobalChallengeMatchDetailsItem;

class GlobalChallengeMatchDetailsPlane : public UIBaseWindow {
 public:
  /// The live details window; none outside the lobby.
  static engine::Ref<GlobalChallengeMatchDetailsPlane> instance;

  engine::Ref<GlobalChallengeMatchDetailsItem> challengeDetailItem;
  engine::Ref<engine::GameObject> gameRemoved;
  /// The challenge it was opened with, and the name shown.
  std::shared_ptr<MatchSummary> matchSummaryData;
  std::string matchName;

  /// Opens the window on one challenge.
  void Init(std::shared_ptr<MatchSummary> summary, const std::string& name);
  /// The challenge was claimed and forgotten: the notice shows.
  void MatchItemRemoved();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
