/*
 * Shows one page of ranked scores, either global or for the player's own country. Choosing a tab
 * clears the rows, starts the spinner and asks LeaderboardManager for the page; the reply is
 * copied and fills the rows, or brings up the empty tip. Enabling the window requests nothing by
 * itself: a request comes from a tab choice or from the update event. Places 1 to 3 use fixed
 * items found in Awake, while later places use a pool of rows that grows on demand and is reused.
 */
#include "lobby/LeaderBoard.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "lobby/LeaderBoardItem.h"
#include "lobby/LeaderboardManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "social/PersonaLoomManager.h"

engine::Ref<LeaderBoard> LeaderBoard::Instance;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
engine::GameObject* ChildObject(engine::GameObject* root, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}
void SetWidth(engine::GameObject* go, float width) {
  if (auto* rt = go ? dynamic_cast<engine::ui::RectTransform*>(go->transform()) : nullptr)
    rt->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, width);
}
// The highlight is the image on the tab's first child, so that child must stay first in the
// template; a tab without children is left alone.
void Highlight(engine::ui::Button* tab, bool on) {
  if (!tab || tab->transform()->childCount() == 0) return;
  if (auto* mark = tab->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Image>()) mark->SetEnabled(on);
}
}  // namespace

void LeaderBoard::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _globalLeaderBoardBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "GlobalImage");
  _selfCountryLeaderBoardBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "CountryImage");
  _leaderBoardItemParent = ChildObject(go, "LeadBoardItemPatentContent");
  _nullLeaderboardTips = ChildObject(go, "Image_NullLeaderBoardTips");
  _downLoadLeaderBoardTips = ChildObject(go, "Image_DownLoadLeaderBoardTips");
  _topLeaderBoardItemParent = ChildObject(go, "TopRankItem");
  _playerNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_DisplayName_Self");
  // Display names are free text, so markup in one is shown as typed and cannot change the label's
  // look.
  if (_playerNameTxt) _playerNameTxt->SetSupportRichText(false);
  _rankItemCountTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_RankItemCount_Self");
  _selfRankItem = ChildObject(go, "SelfRankItem");
  _transformParent = ChildObject(go, "Image_Rank");
  // The order of the children decides the places: the first one with an item becomes place 1.
  if (_topLeaderBoardItemParent)
    for (engine::Transform* c : _topLeaderBoardItemParent->transform()->children())
      if (auto* item = c->gameObject()->GetComponent<LeaderBoardItem>()) _topLeaderItemList.emplace_back(item);
  // The close button only clicks; the window is left through the lobby's back navigation.
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [] {}, true);
  EventTriggerListener::OnClickAddListener(_globalLeaderBoardBtn.get(), [this] { OnChooseGlobalLeaderBoard(); }, true);
  EventTriggerListener::OnClickAddListener(_selfCountryLeaderBoardBtn.get(), [this] { OnChooseSelfCountryLeaderBoard(); }, true);
}

void LeaderBoard::OnDestroy() {
  _loadingTweener.Kill();
  if (Instance == this) Instance.reset();
}

void LeaderBoard::OnEnable() {
  SetPosition();
  if (_selfRankItem) _selfRankItem->SetActive(false);
  // Read once for each showing; a change while the window is open has no effect on the country tab
  // until the next one.
  _ishasOwnCountryLeaderboard = GamePlayData::Instance().IsHasCountryLeaderboard;
  Bus().AddEventListener("ON_LEADERBOARD_UPDATED", this, &LeaderBoard::OnLeaderBoardInfosChanged);
}

void LeaderBoard::OnDisable() {
  if (LeaderboardManager* m = LeaderboardManager::Instance()) m->RemoveAllLeaderboardListner();
  Bus().RemoveEventListener("ON_LEADERBOARD_UPDATED", this, &LeaderBoard::OnLeaderBoardInfosChanged);
}

void LeaderBoard::SetPosition() {
  const float w = GameConfig::realScreenWidth();
  // Each tab gets half the screen plus 15, so at a width of 1080 both are 555 wide, together 30
  // more than the screen. A list cell is then 1090 wide and the rank frame 1060.
  SetWidth(_globalLeaderBoardBtn ? _globalLeaderBoardBtn->gameObject() : nullptr, w * 0.5f + 15);
  SetWidth(_selfCountryLeaderBoardBtn ? _selfCountryLeaderBoardBtn->gameObject() : nullptr, w * 0.5f + 15);
  if (auto* grid = _leaderBoardItemParent ? _leaderBoardItemParent->GetComponent<engine::ui::GridLayoutGroup>() : nullptr)
    grid->SetCellSize({w + 10, 96});
  SetWidth(_transformParent.get(), w - 20);
}

void LeaderBoard::OnChooseGlobalLeaderBoard() { Choose(LeaderBoardType::Global); }

void LeaderBoard::OnChooseSelfCountryLeaderBoard() {
  // Without a country board the tap is ignored and the current tab stays as it is.
  if (_ishasOwnCountryLeaderboard) Choose(LeaderBoardType::SelfCountry);
}

// The old rows go before the request is sent, so scores of one tab are not shown under the other
// while loading. The player's own row is hidden and comes back with fresh values in ShowSelfRank,
// without waiting for the reply.
void LeaderBoard::Choose(LeaderBoardType type) {
  if (_selfRankItem) _selfRankItem->SetActive(false);
  _currentLeaderBoardType = type;
  UpdateLeaderTypeBtnState();
  ClearItemInfo();
  if (_downLoadLeaderBoardTips) _downLoadLeaderBoardTips->SetActive(true);
  ShowLoadingAnimation();
  ShowSelfRank();
  Request(type == LeaderBoardType::SelfCountry);
}

void LeaderBoard::Request(bool country) {
  LeaderboardManager* m = LeaderboardManager::Instance();
  // Without a manager no reply would come, so the empty state is shown at once and the spinner
  // stops.
  if (!m) return UpdateLeaderBoardType(true);
  engine::Ref<LeaderBoard> self(this);
  m->GetLeaderboard(LeaderboardManager::TOTAL_LEVEL_LEADERBOARD, country, 0, LeaderboardManager::LEADERBOARD_PAGE_SIZE,
                    [self](const std::vector<PlayerScore>* page) {
                      if (!self) return;
                      // A null page and a page with no entries are handled alike. The stored list
                      // then keeps its old entries, but the rows are cleared, so they are not
                      // shown.
                      const bool empty = !page || page->empty();
                      if (!empty) self->_leaderBoardInfoList = *page;
                      self->UpdateLeaderBoardType(empty);
                    });
}

void LeaderBoard::UpdateLeaderTypeBtnState() {
  Highlight(_selfCountryLeaderBoardBtn.get(), _currentLeaderBoardType == LeaderBoardType::SelfCountry);
  Highlight(_globalLeaderBoardBtn.get(), _currentLeaderBoardType == LeaderBoardType::Global);
}

void LeaderBoard::ShowLoadingAnimation() {
  if (!_downLoadLeaderBoardTips || _downLoadLeaderBoardTips->transform()->childCount() == 0) return;
  engine::Transform* spinner = _downLoadLeaderBoardTips->transform()->GetChild(0);
  // The former turn is stopped and the angle set back to 0, so repeated tab choices leave a single
  // tween that starts upright.
  _loadingTweener.Kill();
  spinner->SetLocalEulerAngles({0, 0, 0});
  // One full turn takes 2 s. The mode matters because 0 and 360 degrees are the same direction,
  // and a shortest-way rotation would not move.
  _loadingTweener = tween::LocalRotate(spinner, {0, 0, 360}, 2.f, tween::RotateMode::FastBeyond360);
  // Loops without end, so UpdateLeaderBoardType or OnDestroy has to kill it.
  _loadingTweener.SetEase(tween::Ease::Linear).SetLoops(-1);
}

// The player's figure is computed from local data, the current level plus network wins: level 12
// with 5 wins shows 17.
void LeaderBoard::ShowSelfRank() {
  if (_selfRankItem) _selfRankItem->SetActive(true);
  GamePlayData& d = GamePlayData::Instance();
  if (_playerNameTxt) _playerNameTxt->SetText(d.GetSelfPlayerInfo().DisplayName);
  if (_rankItemCountTxt) _rankItemCountTxt->SetText(std::to_string(d.CurrentSingleLevel() + d.NetworkWinNum()));
}

// The common end of a request, with or without entries. The empty tip is also switched off here
// when entries have come.
void LeaderBoard::UpdateLeaderBoardType(bool isEmpty) {
  _loadingTweener.Kill();
  if (_downLoadLeaderBoardTips) _downLoadLeaderBoardTips->SetActive(false);
  if (_nullLeaderboardTips) _nullLeaderboardTips->SetActive(isEmpty);
  if (isEmpty)
    ClearItemInfo();
  else
    UpdateLeaderItemInfo();
}

void LeaderBoard::UpdateLeaderItemInfo() {
  const int shown = std::min<int>(int(_leaderBoardInfoList.size()), MaxShownEntries);
  const int rows = int(_allLeaderBoardItemList.size());
  // Only the shortfall is created, with three places off for the fixed items. With 20 entries to
  // show and 5 rows present, 20 is more than 8, so 12 rows are added, and 17 + 3 makes 20.
  if (shown > rows + 3) CreateLeaderBoardItem(shown - rows - 3);
  // Runs after the creation so that new rows start hidden too; the loop then turns on just those
  // it fills, and a shorter list leaves the spare ones hidden.
  ClearItemInfo();
  // The place n counts from 1: entry n - 1 goes to top item n - 1 for the first three, then to row
  // n - 4, so place 4 takes row 0. The bounds are tested because the template may hold fewer top
  // items and the prefab may be missing.
  for (int n = 1; n <= shown; ++n) {
    LeaderBoardItem* item = nullptr;
    if (n <= 3) {
      if (n <= int(_topLeaderItemList.size())) item = _topLeaderItemList[n - 1].get();
    } else if (n - 4 < int(_allLeaderBoardItemList.size())) {
      item = _allLeaderBoardItemList[n - 4].get();
      if (item) item->gameObject()->SetActive(true);
    }
    if (item) item->Init(_leaderBoardInfoList[n - 1], n);
  }
}

void LeaderBoard::CreateLeaderBoardItem(int count) {
  engine::GameObject* prefab = ResourceManager::GetInstance().GetLeaderBoardItemPrefab();
  if (!prefab || !_leaderBoardItemParent) return;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* row = engine::Instantiate(prefab, _leaderBoardItemParent->transform());
    row->transform()->SetLocalPosition({0, 0, 0});
    row->transform()->SetLocalScale({1, 1, 1});
    row->transform()->SetLocalEulerAngles({0, 0, 0});
    // A row enters the pool only if its prefab carries the item component, so the pool's size
    // counts usable rows.
    if (auto* item = row->GetComponent<LeaderBoardItem>()) _allLeaderBoardItemList.emplace_back(item);
  }
}

// Pool rows are emptied and hidden but kept for reuse. The top items are only emptied, as they are
// a fixed part of the layout.
void LeaderBoard::ClearItemInfo() {
  for (auto& item : _allLeaderBoardItemList)
    if (item) {
      item->Clear();
      item->gameObject()->SetActive(false);
    }
  for (auto& item : _topLeaderItemList)
    if (item) item->Clear();
}

// Refreshes the tab in view. Unlike Choose, it leaves the present rows in place and starts no
// spinner, so the list stays readable until the reply replaces it.
void LeaderBoard::OnLeaderBoardInfosChanged() {
  if (_currentLeaderBoardType == LeaderBoardType::SelfCountry)
    UpdateSelfCountryLeaderBoard();
  else if (_currentLeaderBoardType == LeaderBoardType::Global)
    UpdateGlobalLeaderBoard();
}

void LeaderBoard::UpdateGlobalLeaderBoard() {
  ShowSelfRank();
  Request(false);
}

void LeaderBoard::UpdateSelfCountryLeaderBoard() {
  ShowSelfRank();
  Request(true);
}

ENGINE_REGISTER_COMPONENT(LeaderBoard, [](auto& t) { t.template Base<UIBaseWindow>(); });
