#pragma once
// The challenge list window of the lobby: the open global challenges on one tab, the joined
// challenges on the other, one entry each. Cells are built only for the entries in view and a
// margin around it, and are handed on to the entries that scroll in.
#include <string>
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"
#include "platform/listview/IListViewDataSource.h"

namespace engine::ui {
class Button;
}
namespace listview {
class ListView;
}
class GlobalChallengeMatchItem;

class GlobalChallengeMatchPlane : public UIBaseWindow, public listview::IListViewDataSource {
 public:
  enum class ButtonTypes { NoFinished = 0, Finished = 1 };
  /// The live window; none outside the lobby.
  static engine::Ref<GlobalChallengeMatchPlane> instance;

  ButtonTypes currentTypes = ButtonTypes::NoFinished;
  engine::Ref<engine::GameObject> loadingImage, matchItemListParent, noGlobalMatch, noJoinedMatch, noFinishEffect,
      finishEffect;
  engine::Ref<engine::ui::Button> unFinishedBtn, finishedBtn;
  /// Every cell the window has made, in the order made; the ones showing an entry are active.
  std::vector<engine::Ref<GlobalChallengeMatchItem>> globalChallengeMatchItemList;
  /// The scrolling list of "ScrollView" that places the cells under "MatchItemContent".
  engine::Ref<listview::ListView> matchList;

  void LoadGlobalMatchList();
  void LoadJoinedMatchList();
  void OnClickNoFinishBtn();
  void OnClickFinishBtn();
  /// A cell's challenge was claimed: its entry leaves the list, and the empty notice shows when no
  /// joined challenge is left.
  void MatchItemRemoved(const std::string& matchId);
  void OnGlobalMatchListUpdated();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnWindowEnter() override;

  int GetNumberOfCells(listview::ListView& view) override;
  float GetCellViewSize(listview::ListView& view, int dataIndex) override;
  listview::CellView* GetCellView(listview::ListView& view, int dataIndex, int cellIndex) override;

 private:
  /// The entries listed: the ids, whether they are the joined tab's; the list starts at its top.
  void ShowEntries(std::vector<std::string> ids, bool joined);
  void MarkTabs();
  std::vector<std::string> entries_;
  bool entriesJoined_ = false;
  /// Answers of an earlier global load are not used once another load started.
  int loadTicket_ = 0;
};
