#pragma once
// The challenge list window of the lobby: the open global challenges on one tab, the joined
// challenges on the other, one cell each, cells kept and reused.
#include <string>
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}
class GlobalChallengeMatchItem;

class GlobalChallengeMatchPlane : public UIBaseWindow {
 public:
  enum class ButtonTypes { NoFinished = 0, Finished = 1 };
  /// The live window; none outside the lobby.
  static engine::Ref<GlobalChallengeMatchPlane> instance;

  ButtonTypes currentTypes = ButtonTypes::NoFinished;
  engine::Ref<engine::GameObject> loadingImage, matchItemListParent, noGlobalMatch, noJoinedMatch, noFinishEffect,
      finishEffect;
  engine::Ref<engine::ui::Button> unFinishedBtn, finishedBtn;
  std::vector<engine::Ref<GlobalChallengeMatchItem>> globalChallengeMatchItemList;

  void LoadGlobalMatchList();
  void LoadJoinedMatchList();
  void OnClickNoFinishBtn();
  void OnClickFinishBtn();
  /// A cell's challenge was claimed: the empty notice shows when no joined challenge is left.
  void MatchItemRemoved();
  void OnGlobalMatchListUpdated();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnWindowEnter() override;

 private:
  /// `count` cells shown in order: the first ones reused, a new set made when there are too few.
  std::vector<GlobalChallengeMatchItem*> Cells(std::size_t count);
  void MarkTabs();
  /// Answers of an earlier global load are not used once another load started.
  int loadTicket_ = 0;
};
