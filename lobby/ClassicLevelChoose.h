#pragma once
// The duel carousel: one card per duel level, a page each; the centred card with enough coins
// goes to matchmaking, without enough coins a dialog offers the shop.
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "data/ClassicLevelInfo.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
class LevelChooseItem;

class ClassicLevelChoose : public UIBaseWindow {
 public:
  static engine::Ref<ClassicLevelChoose> instance;

  /// Page width and page move time.
  float doBlendMoveValue = 520;
  float doBlendMoveDuration = 0.2f;
  engine::Ref<engine::ui::RectTransform> _levelChooseItemPartent;
  /// The cards, by object name.
  std::vector<engine::Ref<LevelChooseItem>> _levelChooseItemList;
  std::vector<ClassicLevelInfo> _classicLevelInfoList;
  engine::Ref<engine::ui::Button> _goLeftBtn, _goRightBtn;
  ClassicLevelInfo _currentClassicLevelInfo;

  int CurrentIndex() const { return index; }
  /// Centres card `i` (1-based) for the arrows; the row itself moves in DoMove.
  void SetCurrentIndex(int i);
  /// Enters the duel of `cli` when the coins allow it, else offers the shop.
  void ChooseCurrentItem(const ClassicLevelInfo& cli);
  /// One page: `isRight` shows the previous card, else the next.
  void DoMove(int itemIndex, bool isRight);
  /// One page towards the card at `itemIndex`.
  void DoMove(int itemIndex);

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnWindowExit() override;

 private:
  int index = 1;
};
