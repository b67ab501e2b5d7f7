/*
 * Runs one card of the level carousel: it shows cost, reward and a randomly drawn number of
 * players, and turns presses into carousel moves or a choice of level. Init fills the card and
 * AddBtnListener wires its video button, both finding the children first if needed. A press passes
 * through OnPointerDown, OnDrag and OnPointerUp, which share two drag flags; _isBig then decides
 * whether a tap chooses the level or asks the carousel to move. While enabled, the card keeps
 * redrawing its player number on a timer.
 */
#include "lobby/LevelChooseItem.h"

#include <cmath>
#include <string>

#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "lobby/ClassicLevelChoose.h"
#include "lobby/LobbyNotice.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"

namespace {
void PlayClick() {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_Button);
}
ClassicLevelChoose* Carousel() { return ClassicLevelChoose::instance.get(); }
}  // namespace

void LevelChooseItem::Awake() { FindChildren(); }

// The carousel fills its cards when it is first enabled, which can come before a card's own
// creation step; whichever comes first finds the children.
void LevelChooseItem::FindChildren() {
  if (found_) return;
  found_ = true;
  engine::GameObject* go = gameObject();
  _costNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Cost");
  _reawardNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Reward");
  _onLinerPlayerNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Num");
  _watchVideoForFreePlayBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_FreeFightBtn");
}

void LevelChooseItem::AddBtnListener() {
  FindChildren();
  EventTriggerListener::OnClickAddListener(_watchVideoForFreePlayBtn.get(), [this] { OnClickVideo(); }, true);
}

void LevelChooseItem::Init(const ClassicLevelInfo& cli, int index) {
  FindChildren();
  _cli = cli;
  _levelItemIndex = index;
  // The reward is shown as twice the cost: 300 gives 600.
  if (_reawardNumTxt) _reawardNumTxt->SetText(std::to_string(2 * cli.costNum));
  if (_costNumTxt) _costNumTxt->SetText(std::to_string(cli.costNum));
  // This draw becomes the fixed centre for the later refreshes; a computerNum of 30 puts it
  // between 25 and about 35.
  _currentPlayerNum = engine::Random::Range(cli.computerNum - 5, cli.computerNum + 5);
  if (_onLinerPlayerNumTxt) _onLinerPlayerNumTxt->SetText(std::to_string(_currentPlayerNum));
  // The free play button is for the cheaper levels: a cost of 599 shows it, 600 hides it.
  if (_watchVideoForFreePlayBtn) _watchVideoForFreePlayBtn->gameObject()->SetActive(cli.costNum < 600);
}

void LevelChooseItem::CurrentItemOn(bool isOn) {
  const float s = isOn ? 1.f : 0.8f;
  transform()->SetLocalScale({s, s, s});
  _isBig = isOn;
}

// The card counts as small until the animation ends, so a tap on the way asks for a move and
// cannot choose the level. A scale still running is stopped first, or two would pull at the same
// card.
void LevelChooseItem::DoAnimation(bool isBig, float duration) {
  _isBig = false;
  if (_doLocalScale.IsActive() && !_doLocalScale.IsComplete()) _doLocalScale.Kill();
  engine::Ref<LevelChooseItem> self(this);
  _doLocalScale = tween::Scale(transform(), isBig ? 1.f : 0.8f, duration).SetEase(tween::Ease::Linear).OnComplete([self, isBig] {
    if (self) self->_isBig = isBig;
  });
}

// Each press starts afresh: no drag seen yet, and one page move allowed.
void LevelChooseItem::OnPointerDown(engine::ui::PointerEventData&) {
  _isdrag = false;
  _isContinueDrag = true;
}

// One page per press at the most, however long the drag.
void LevelChooseItem::OnDrag(engine::ui::PointerEventData& data) {
  // Looks at the movement of a single event, not the whole drag: 15 or less is ignored, 16 moves
  // with true and -16 with false.
  if (std::fabs(data.delta.x) <= 15 || !_isContinueDrag) return;
  _isdrag = true;
  _isContinueDrag = false;
  PlayClick();
  if (ClassicLevelChoose* c = Carousel()) c->DoMove(_levelItemIndex, data.delta.x > 15);
}

void LevelChooseItem::OnPointerUp(engine::ui::PointerEventData&) {
  // The drag has already moved the carousel, so letting go must not count as a tap as well.
  if (_isdrag) return;
  PlayClick();
  ClassicLevelChoose* c = Carousel();
  if (!c) return;
  if (_isBig) c->ChooseCurrentItem(_cli);
  else c->DoMove(_levelItemIndex);
}

void LevelChooseItem::OnClickVideo() {
  AdIronSourcesManager* ads = AdIronSourcesManager::instance;
  if (!ads) return;
  engine::Ref<LevelChooseItem> self(this);
  ads->ShowRewardVedio([self](bool finished) {
    if (!self) return;
    if (finished) {
      // The coins are added before the level is chosen, so the balance already includes its cost
      // when the carousel acts on the choice.
      GamePlayData::Instance().AddCoinNum(self->_cli.costNum);
      PlayClick();
      if (ClassicLevelChoose* c = Carousel()) c->ChooseCurrentItem(self->_cli);
      return;
    }
    ShowLobbyNotice(4, true);
  });
  GamePlayData::Instance().AddWatchAdsNum(3);
}

void LevelChooseItem::OnEnable() { SchedulePlayerCount(); }

// The refresh schedules itself again each time, so without this cancel it would go on for a
// disabled card.
void LevelChooseItem::OnDisable() { CancelInvoke("RefreshPlayerCount"); }

void LevelChooseItem::SchedulePlayerCount() {
  Invoke("RefreshPlayerCount", engine::Random::Range(3.f, 7.f), [this] { RefreshPlayerCount(); });
}

// Varies around the stored centre and not the number last shown, so the display does not drift
// away over time. Small results are drawn again: a centre of 12 can give 8, which is replaced by a
// number from 10 to about 20.
void LevelChooseItem::RefreshPlayerCount() {
  int n = engine::Random::Range(_currentPlayerNum - 5, _currentPlayerNum + 5);
  if (n <= 9) n = engine::Random::Range(10, 20);
  if (_onLinerPlayerNumTxt) _onLinerPlayerNumTxt->SetText(std::to_string(n));
  SchedulePlayerCount();
}

ENGINE_REGISTER_COMPONENT(LevelChooseItem, [](auto& t) { t.template Base<engine::Component>(); });
