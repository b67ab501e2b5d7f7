#pragma once
// The leaderboard window: a global and a country tab of "total_level", the best three on a podium,
// places 4 and below in reused rows, and the player's own row.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "lobby/PlayerScore.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine
class LeaderBoardItem;

enum class LeaderBoardType { UnKnown = 0, Global = 1, SelfCountry = 2 };

class LeaderBoard : public UIBaseWindow {
 public:
  static engine::Ref<LeaderBoard> Instance;
  /// Rows below the podium are made at most up to this page position.
  static constexpr int MaxShownEntries = 101;

  engine::Ref<engine::ui::Button> _closeBtn, _globalLeaderBoardBtn, _selfCountryLeaderBoardBtn;
  engine::Ref<engine::GameObject> _leaderBoardItemParent, _nullLeaderboardTips, _downLoadLeaderBoardTips,
      _topLeaderBoardItemParent, _selfRankItem, _transformParent;
  engine::Ref<engine::ui::Text> _playerNameTxt, _rankItemCountTxt;
  std::vector<engine::Ref<LeaderBoardItem>> _topLeaderItemList, _allLeaderBoardItemList;
  std::vector<PlayerScore> _leaderBoardInfoList;
  LeaderBoardType _currentLeaderBoardType = LeaderBoardType::UnKnown;
  bool _ishasOwnCountryLeaderboard = true;
  int eachPageNum = 10;

  void OnEnableShowGlobalLeaderBoard() { OnChooseGlobalLeaderBoard(); }
  void OnChooseGlobalLeaderBoard();
  void OnChooseSelfCountryLeaderBoard();
  void OnLeaderBoardInfosChanged();
  void UpdateGlobalLeaderBoard();
  void UpdateSelfCountryLeaderBoard();
  void UpdateLeaderBoardType(bool isEmpty);
  void UpdateLeaderItemInfo();
  void CreateLeaderBoardItem(int count);
  void ClearItemInfo();
  void ShowLoadingAnimation();
  void ShowSelfRank();
  void UpdateLeaderTypeBtnState();
  void SetPosition();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Choose(LeaderBoardType type);
  void Request(bool country);
  tween::Tweener _loadingTweener;
};
