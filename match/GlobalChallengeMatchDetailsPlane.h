#pragma once
// The details window of one global challenge. So far it keeps the challenge it was opened with
// (the summary and the name to show) for its screen to fill itself from.
#include <memory>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

class MatchSummary;

class GlobalChallengeMatchDetailsPlane : public UIBaseWindow {
 public:
  /// The live details window; none outside the lobby.
  static engine::Ref<GlobalChallengeMatchDetailsPlane> instance;

  std::shared_ptr<MatchSummary> matchSummaryData;
  std::string matchName;

  /// Opens the window on one challenge.
  void Init(std::shared_ptr<MatchSummary> summary, const std::string& name);

  void Awake() override;
  void OnDestroy() override;
};
