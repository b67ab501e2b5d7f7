#pragma once
// The joined-challenge window: the player's challenges on a running and a finished tab, one
// expandable cell each with the ranking, join again, the claim and the group chat.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}
class ChallengeMatchItem;

class ChallengeMatchPlane : public UIBaseWindow {
 public:
  enum class ButtonTypes { NoFinished = 0, Finished = 1 };
  /// The live window; none outside the lobby.
  static engine::Ref<ChallengeMatchPlane> instance;

  ButtonTypes currentTypes = ButtonTypes::NoFinished;
  engine::Ref<engine::GameObject> noJoinedMatch, matchItemListParent, noFinishEffect, finishEffect;
  engine::Ref<engine::ui::Button> startPlayBtn, finishedBtn, unFinishedBtn;
  std::vector<engine::Ref<ChallengeMatchItem>> challengeMatchItemList;

  void Refresh();
  void OnClickNoFinishBtn();
  void OnClickFinishBtn();
  void OnClickStartPlayBtn();
  /// "NullMatchTips" shows once no joined challenge is left.
  void MatchItemRemoved();
  /// Lays the list out again at once (a cell opened or closed).
  void RefreshGridPosition();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnWindowEnter() override;
};
