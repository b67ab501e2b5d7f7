/*
 * Runs a row of cards paged by two arrows. Awake finds and sorts the cards, OnEnable restores the
 * stored page and fills the cards from the level table, and DoMove shifts the row one page at a
 * time. index is the 1-based current card, and the row's resting x has to agree with it:
 * -doBlendMoveValue * (index - 1). ChooseCurrentItem goes on to matchmaking or offers the shop,
 * depending on the coins.
 */
#include "lobby/ClassicLevelChoose.h"

#include <algorithm>
#include <string>

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "lobby/LevelChooseItem.h"
#include "lobby/LobbyNotice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/ComponentTweens.h"

engine::Ref<ClassicLevelChoose> ClassicLevelChoose::instance;

void ClassicLevelChoose::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  _levelChooseItemPartent = GameUtility::FindDeepChild<engine::ui::RectTransform>(go, "LevelScrollRect");
  _goLeftBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_GoLeft");
  _goRightBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_GoRight");
  if (_levelChooseItemPartent)
    for (int c = 0; c < _levelChooseItemPartent->childCount(); ++c)
      if (auto* card = _levelChooseItemPartent->GetChild(c)->gameObject()->GetComponent<LevelChooseItem>()) {
        card->AddBtnListener();
        _levelChooseItemList.emplace_back(card);
      }
  // The order matters because OnEnable pairs card p with table row p. Names compare as text, so a
  // name ending in "10" sorts before the same name ending in "2".
  std::stable_sort(_levelChooseItemList.begin(), _levelChooseItemList.end(),
                   [](const auto& a, const auto& b) { return a->gameObject()->name() < b->gameObject()->name(); });
  _classicLevelInfoList = GamePlayData::Instance().classicLevelInfoList;
  EventTriggerListener::OnClickAddListener(_goLeftBtn.get(), [this] { DoMove(index, true); }, true);
  EventTriggerListener::OnClickAddListener(_goRightBtn.get(), [this] { DoMove(index, false); }, true);
}

void ClassicLevelChoose::OnDestroy() {
  // Cleared only while it still points here, so destroying an old carousel does not unregister a
  // newer one.
  if (instance == this) instance.reset();
}

void ClassicLevelChoose::SetCurrentIndex(int i) {
  index = i;
  const int cards = int(_levelChooseItemList.size());
  // Hides the arrow that has nowhere to go: with 4 cards, the right one at index 4 and the left
  // one at index 1.
  if (_goRightBtn) _goRightBtn->gameObject()->SetActive(index != cards);
  if (_goLeftBtn) _goLeftBtn->gameObject()->SetActive(index != 1);
}

void ClassicLevelChoose::OnEnable() {
  GamePlayData& d = GamePlayData::Instance();
  d.IsNetworkPlayerLeavedTheGame = false;
  _classicLevelInfoList = d.classicLevelInfoList;
  const int rows = int(_classicLevelInfoList.size());
  int stored = ArchiveData::GetInstance().GetClassicLevelIndex();
  // The upper bound comes first so that an empty table still ends at 1: a stored 3 becomes 0 and
  // is then raised. With 4 rows, a stored 9 becomes 4.
  if (stored > rows) stored = rows;
  if (stored < 2) stored = 1;
  SetCurrentIndex(stored);
  // Placed at once, without a tween: index 3 with a page of 520 puts the row at -1040.
  if (_levelChooseItemPartent) _levelChooseItemPartent->SetAnchoredPosition({-doBlendMoveValue * float(index - 1), 0});
  // The table must hold a row for every card; a card without one stays as it is.
  for (std::size_t p = 0; p < _levelChooseItemList.size() && p < _classicLevelInfoList.size(); ++p) {
    LevelChooseItem* card = _levelChooseItemList[p].get();
    card->Init(_classicLevelInfoList[p], int(p) + 1);
    card->CurrentItemOn(int(p) + 1 == index);
  }
}

void ClassicLevelChoose::OnWindowExit() {
  UIBaseWindow::OnWindowExit();
  engine::Log::Error("ClassicMatch To OnWindowExit");
}

void ClassicLevelChoose::DoMove(int itemIndex, bool isRight) {
  (void)itemIndex;
  const int cards = int(_levelChooseItemList.size());
  if ((isRight && index == 1) || (!isRight && index == cards)) return;
  engine::Log::Info(std::string(isRight ? "GoRight" : "GoLeft") + " _currentIndex   " + std::to_string(index));
  // OnEnable bounds index by the table's rows, not by the number of cards, so it is checked before
  // each use as a list position.
  if (index >= 1 && index <= cards) _levelChooseItemList[std::size_t(index - 1)]->DoAnimation(false, doBlendMoveDuration);
  SetCurrentIndex(isRight ? index - 1 : index + 1);
  if (index >= 1 && index <= cards) _levelChooseItemList[std::size_t(index - 1)]->DoAnimation(true, doBlendMoveDuration);
  // Relative and blendable, so a click during a running move adds a whole page instead of
  // replacing the rest of it: two quick steps forward from 0 end at -1040.
  if (_levelChooseItemPartent)
    tween::AnchorPosX(_levelChooseItemPartent.get(), isRight ? doBlendMoveValue : -doBlendMoveValue, doBlendMoveDuration)
        .SetRelative()
        .SetBlendable();
}

void ClassicLevelChoose::DoMove(int itemIndex) {
  // Moves one page at most, however far the target is: a call with 4 while index is 1 goes to 2.
  // The current index does nothing.
  if (itemIndex < index && index > 1) DoMove(itemIndex, true);
  else if (itemIndex > index) DoMove(itemIndex, false);
}

void ClassicLevelChoose::ChooseCurrentItem(const ClassicLevelInfo& cli) {
  _currentClassicLevelInfo = cli;
  engine::Log::Info("ChooseCurrentItem ChooseCurrentItem   ");
  GamePlayData& d = GamePlayData::Instance();
  UIMainController* main = UIMainController::instance;
  if (!main) return;
  // Having exactly the cost is enough. No coins are deducted here; the level is put in the shared
  // data before the matchmaking window is pushed, and only an affordable choice is stored as the
  // page to restore.
  if (cli.costNum <= d.GetCurrentCoinNum()) {
    d.currentClassicLevelInfo = cli;
    main->HttpPush(UIType::AutoMatch);
    ArchiveData::GetInstance().SetClassicLevelIndex(cli.index);
    return;
  }
  // The callback looks the controller up again rather than keeping `main`, which may be gone by
  // the time the dialog is answered.
  ShowLobbyNotice(28, false, [] {
    if (UIMainController::instance) UIMainController::instance->Push(UIType::ShopPlane);
  });
}

ENGINE_REGISTER_COMPONENT(ClassicLevelChoose, [](auto& t) {
  t.template Base<UIBaseWindow>()
      .Field("doBlendMoveValue", &ClassicLevelChoose::doBlendMoveValue)
      .Field("doBlendMoveDuration", &ClassicLevelChoose::doBlendMoveDuration);
});
