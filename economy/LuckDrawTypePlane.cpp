/*
 * Runs one wheel from button press or purchase to prize. A draw picks a weighted slot, starts the
 * spin and records the prize as pending in the same call; Update then feeds frame time to _spin
 * and copies its angle to the disc, Win starts the closing effects, and the result panel is called
 * a second later. OnRecieveReward ends the draw and starts the next queued one. _isLuckDrawing
 * stays set from StartLuckDraw to OnRecieveReward, so a click in between is refused and a purchase
 * is queued. OnEnable resets the display, and OnDisable drops a running draw.
 */
#include "economy/LuckDrawTypePlane.h"

#include <algorithm>
#include <cstdlib>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/LuckDrawItem.h"
#include "economy/LuckDrawPending.h"
#include "economy/LuckDrawPlane.h"
#include "economy/LuckDrawResult.h"
#include "economy/PurchaseManage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

engine::Transform* Find(engine::GameObject* go, const char* name) { return GameUtility::FindDeepChild(go, name); }

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
  for (const auto& light : list)
    if (light) light->SetActive(on);
}
}  // namespace

void LuckDrawTypePlane::Awake() {
  engine::GameObject* go = gameObject();
  _dailyLuckDrawItemParent = Find(go, "LuckDrawItemParent");
  _startLuckDrawBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_LuckDraw");
  _completeChooseImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Complete");
  if (engine::Transform* t = Find(go, "StarParticle")) _particleTrans = t->gameObject();
  _middleCircle = Find(go, "Image_Title");
  _bottomImg = Find(go, "DrawMiddle");
  _leftLineLightParent = Find(go, "LeftLineLight");
  _rightLineLightPartent = Find(go, "RightLineLight");
  _leftPointLightTransform = Find(go, "LeftPointLight");
  _rightPointLightTransform = Find(go, "RightPointLight");
  if (engine::Transform* t = Find(go, "LuckDrawResult")) _luckDrawResult = t->gameObject()->GetComponent<LuckDrawResult>();

  auto lines = [](engine::Transform* parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    if (!parent) return;
    std::vector<engine::GameObject*> list;
    for (int i = 0; i < parent->childCount(); ++i) list.push_back(parent->GetChild(i)->gameObject());
    // LineLightStep switches lights on by list index, so sorting by name makes the object names
    // fix the running order on both sides.
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    for (auto* light : list) {
      light->SetActive(false);
      out.emplace_back(light);
    }
  };
  lines(_leftLineLightParent.get(), _leftLineLightList);
  lines(_rightLineLightPartent.get(), _righttLineLightList);
  auto points = [](engine::Transform* parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* holder = parent->GetChild(i);
      // Point lights sit one level deeper, as the first child of a holder. Empty holders are
      // skipped, so a light's list index can be lower than its holder's child index.
      if (holder->childCount() == 0) continue;
      engine::GameObject* light = holder->GetChild(0)->gameObject();
      light->SetActive(false);
      out.emplace_back(light);
    }
  };
  points(_leftPointLightTransform.get(), _leftPointLightList);
  points(_rightPointLightTransform.get(), _rightPointLightList);

  GamePlayData& d = GamePlayData::Instance();
  // The rows are copied, so later changes to the lists in GamePlayData do not reach this wheel.
  // Slot numbers, weights and prizes all index this copy.
  _luckDrawInfoList = _luckDrawType == LuckDrawType::LowerSpentLuckDraw ? d._luckDrawLowerSpentInfoList
                                                                         : d._luckDrawDailyInfoList;
  EventTriggerListener::OnClickAddListener(_startLuckDrawBtn.get(), [this] { OnClickLuckDrawBtn(); }, true);
}

void LuckDrawTypePlane::OnEnable() {
  _littleSentProductId = PurchaseManage::LittleSpentLuckDrawProductID;
  // Comes before the purchase handling below because it clears _isLuckDrawing and resets the spin,
  // which would wipe out a draw that had already started.
  ShowAnimation();
  // The listeners must be in place before RaiseUngranted, since OnMoneyPurchasedSuccess is what
  // turns a purchase into a draw.
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &LuckDrawTypePlane::OnMoneyPurchasedSuccess);
  Bus().AddEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &LuckDrawTypePlane::OnMoneyPurchaseFailed);
  // A draw bought while no wheel listened (a kill before the grant) is drawn now.
  if (_luckDrawType == LuckDrawType::LowerSpentLuckDraw && PurchaseManage::instance)
    PurchaseManage::instance->RaiseUngranted(_littleSentProductId);
}

void LuckDrawTypePlane::OnDisable() {
  CancelInvoke("LineLightStep");
  CancelInvoke("PointLightStep");
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseSuccessed, this, &LuckDrawTypePlane::OnMoneyPurchasedSuccess);
  Bus().RemoveEventListener(EventStringEnum::OnGooglePlayPurchaseFailed, this, &LuckDrawTypePlane::OnMoneyPurchaseFailed);
  // Lights and listeners are stopped in either case; the rest only undoes a running draw.
  if (!_isLuckDrawing) return;
  // Hidden mid-draw: the prizes stay recorded and the window pays them when it opens again.
  CancelInvoke("ShowResult");
  _completeFade.Kill();
  _spin.Reset(270);
  _isLuckDrawing = _isStartLuckDraw = _isToTargetValue = false;
  // Dropping the queue loses no prize, because OnMoneyPurchasedSuccess records each slot as
  // pending before queueing it.
  _queuedSlots.clear();
  _targetIndex = -1;
  // StartLuckDraw blocked quitting and paused the music. With ShowResult cancelled, its callback
  // will not unblock the button, so both are restored here.
  if (LuckDrawPlane::instacne) LuckDrawPlane::instacne->SetQuitBtnState(true);
  if (AudioManager::instance) AudioManager::instance->PlayBackgroundMusic();
}

// isShow matters only on the first run, when the object is activated, its slots are built and it
// is then set to isShow. Later runs simply leave it active.
void LuckDrawTypePlane::Init(bool isShow) {
  engine::Ref<LuckDrawTypePlane> self(this);
  // Only the wheel still chosen when the delay ends is shown (two quick switches show one).
  Invoke("InitShow", 0.02f, [self, isShow] {
    if (!self) return;
    LuckDrawPlane* plane = LuckDrawPlane::instacne;
    if (plane && plane->_curretnDrawType != self->_luckDrawType) return;
    self->gameObject()->SetActive(true);
    if (!self->_isInitItem) {
      self->_isInitItem = true;
      self->InitItems();
      self->gameObject()->SetActive(isShow);
    }
  });
}

void LuckDrawTypePlane::InitItems() {
  engine::GameObject* slotTemplate = ResourceManager::GetInstance().GetLuckDrawItem();
  if (!slotTemplate || !_dailyLuckDrawItemParent) return;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* go = engine::Instantiate(slotTemplate, _dailyLuckDrawItemParent.get());
    engine::Transform* t = go->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
    // The slot's own turn is the opposite of TargetAngle, so the two cancel when the disc stops:
    // slot 2 sits at -90, the disc turns to 90, and the slot ends upright under the pointer.
    t->SetLocalEulerAngles({0, 0, -45.f * float(i)});
    auto* item = go->GetComponent<LuckDrawItem>();
    // A null item is stored as well, which keeps the list index equal to the slot number.
    _luckDrawItemList.emplace_back(item);
    // With fewer than eight rows the remaining slots still exist but are not filled from a row.
    if (item && std::size_t(i) < _luckDrawInfoList.size()) item->UpdateItem(_luckDrawInfoList[std::size_t(i)], i, _luckDrawType);
  }
}

void LuckDrawTypePlane::ShowAnimation() {
  engine::Ref<LuckDrawTypePlane> self(this);
  Invoke("ShowResultPanel", 0.02f, [self] {
    if (self && self->_luckDrawResult) self->_luckDrawResult->OnEnabled(self.get());
  });
  _isLuckDrawing = false;
  SetStartButtonGray(false);
  // 270 is 45 * 6, so the disc rests with slot 6 under the pointer.
  _spin.Reset(270);
  if (_dailyLuckDrawItemParent) _dailyLuckDrawItemParent->SetLocalEulerAngles({0, 0, _spin.angle()});
  if (_particleTrans) _particleTrans->SetActive(false);
  if (_completeChooseImg) _completeChooseImg->gameObject()->SetActive(false);
  StartLights();
  if (_middleCircle) {
    // Stops a title tween left from an earlier showing, so that two of them never move the title
    // at once.
    _titleTween.Kill();
    _middleCircle->SetLocalPosition({0, 30, 0});
    engine::Ref<engine::Transform> title = _middleCircle;
    // The title rises from 30 to 150 and drops back to 110. The second leg is stored in the same
    // handle, so a later Kill reaches whichever leg is running.
    _titleTween = tween::LocalMoveY(title.get(), 150, 0.2f).SetEase(tween::Ease::Linear).OnComplete([this, title] {
      if (title) _titleTween = tween::LocalMoveY(title.get(), 110, 0.2f).SetEase(tween::Ease::Linear);
    });
  }
  if (_bottomImg) {
    _bottomTween.Kill();
    _bottomImg->SetLocalScale({1, 1, 1});
    engine::Ref<engine::Transform> base = _bottomImg;
    // Same two-leg pattern as the title: the base stretches to 1.1 of its height and returns to 1.
    _bottomTween = tween::ScaleY(base.get(), 1.1f, 0.2f).SetEase(tween::Ease::Linear).OnComplete([this, base] {
      if (base) _bottomTween = tween::ScaleY(base.get(), 1.f, 0.2f).SetEase(tween::Ease::Linear);
    });
  }
}

// Changes only the look of the button. Clicks are refused by the flags that OnClickLuckDrawBtn
// tests, so graying alone blocks nothing.
void LuckDrawTypePlane::SetStartButtonGray(bool gray) {
  auto* image = _startLuckDrawBtn ? _startLuckDrawBtn->GetComponent<engine::ui::Image>() : nullptr;
  if (image) image->SetMaterial(gray ? ResourceManager::GetInstance().GetGrayMaterial() : nullptr);
}

void LuckDrawTypePlane::SetCannotLuck() {
  // Blocks the click path only. OnMoneyPurchasedSuccess does not read this flag, so a completed
  // purchase still gets its draw.
  _isCanLuckDrawing = false;
  SetStartButtonGray(true);
}

// Call it once per draw, since each call uses up one forcedR entry or a fresh random number.
int LuckDrawTypePlane::PickSlot() {
  std::vector<int> weights;
  int sum = 0;
  for (const LuckDrawInfo& row : _luckDrawInfoList) {
    weights.push_back(row.weight);
    sum += row.weight;
  }
  int r = 1;
  if (!forcedR.empty()) {
    r = forcedR.front();
    forcedR.pop_front();
  } else {
    // The + 1 makes MaxR itself drawable, as the upper end of the range is left out: weights that
    // sum to 100 give r from 1 to 99.
    r = engine::Random::Range(1, LuckDrawSpin::MaxR(weights) + 1);
  }
  engine::Log::Info("random   " + std::to_string(r) + "     totalNum  " + std::to_string(sum));
  return LuckDrawSpin::PickSlot(weights, r);
}

void LuckDrawTypePlane::OnClickLuckDrawBtn() {
  // An empty list is refused here because StartLuckDraw needs at least one row to index.
  if (_isLuckDrawing || !_isCanLuckDrawing || _luckDrawInfoList.empty()) return;
  if (_luckDrawType == LuckDrawType::LowerSpentLuckDraw) {
    // On the paid wheel a click only asks for the purchase; the draw itself starts in
    // OnMoneyPurchasedSuccess.
    if (PurchaseManage::instance) PurchaseManage::instance->BuyProduct(_littleSentProductId);
    return;
  }
  // Decided before the draw starts and kept for the date stamp below, so a draw that is not the
  // free one leaves the date alone.
  const bool free = isDailyLuckDrawPlane && GameUtility::GetNowTimeHourIsOver6ColockCanLuckDraw();
  // The stamp and the prize record are written together at the end of this frame.
  StartLuckDraw(PickSlot());
  // Must follow StartLuckDraw, which sets _targetIndex to the slot it really spins to. Before that
  // call the index does not belong to this draw.
  luckdraw::AddPending(_luckDrawType, _targetIndex);
  SetStartButtonGray(true);
  if (!isDailyLuckDrawPlane) return;
  if (free) ArchiveData::GetInstance().SetLuckDrawServerCoinConvertDate();
  if (_luckDrawResult) _luckDrawResult->VideoDailyStartDraw();
}

void LuckDrawTypePlane::OnMoneyPurchasedSuccess(std::string productId) {
  if (_luckDrawType != LuckDrawType::LowerSpentLuckDraw || productId != _littleSentProductId) return;
  // Tested before ConsumePurchase, so a wheel with no rows leaves the purchase unconsumed.
  if (_luckDrawInfoList.empty()) return;
  // The purchase is taken in the frame its prize is recorded; an event with no purchase behind it
  // draws nothing.
  if (!PurchaseManage::instance || !PurchaseManage::instance->ConsumePurchase(productId)) return;
  engine::Log::Error("OnMoneyPurchasedSuccess     " + productId);
  const int slot = PickSlot();
  // Uses the same clamp as StartLuckDraw, so the recorded slot and the one the disc stops on
  // agree. It comes before the branch so that a queued draw is recorded too.
  luckdraw::AddPending(_luckDrawType, std::clamp(slot, 0, int(_luckDrawInfoList.size()) - 1));
  if (_isLuckDrawing) {
    _queuedSlots.push_back(slot);
    return;
  }
  StartLuckDraw(slot);
  SetStartButtonGray(true);
}

// Nothing to undo: the click that asked for the purchase changed no state of the wheel.
void LuckDrawTypePlane::OnMoneyPurchaseFailed(std::string) {}

// Needs a non-empty _luckDrawInfoList, because the clamp's upper bound would otherwise be -1. The
// click and purchase paths check this first, and queued slots come from the purchase path.
void LuckDrawTypePlane::StartLuckDraw(int slot) {
  _middleValue = LuckDrawSpin::kStartSpeed;
  engine::Log::Info("   _targetIndex   " + std::to_string(slot));
  slot = std::clamp(slot, 0, int(_luckDrawInfoList.size()) - 1);
  _targetIndex = slot;
  // Copied now so that Win and the result panel can use the row after _targetIndex has been
  // cleared.
  _luckDrawResultInfo = _luckDrawInfoList[std::size_t(slot)];
  _targetValue = LuckDrawSpin::TargetAngle(slot);
  engine::Log::Info("   _targetValue   " + std::to_string(int(_targetValue)));
  _isStartLuckDraw = true;
  _isLuckDrawing = true;
  // Switches PointLightStep to blinking all lights together, beginning with them lit.
  _isAllPointBling = _isPointAllShow = true;
  _spin.Begin(slot);
  if (LuckDrawPlane::instacne) LuckDrawPlane::instacne->SetQuitBtnState(false);
  if (AudioManager::instance) {
    AudioManager::instance->PauseBackgroundMusic();
    AudioManager::instance->PlayEffect(SoundType::Sound_LuckDraw);
  }
}

void LuckDrawTypePlane::Update() {
  if (!_isLuckDrawing) return;
  const LuckDrawSpin::Phase before = _spin.phase();
  // _isLuckDrawing is still set between settling and OnRecieveReward, so this test lets those
  // frames pass without work.
  if (before == LuckDrawSpin::Phase::Idle || before == LuckDrawSpin::Phase::Settled) return;
  const bool settled = _spin.Step(engine::Time::deltaTime());
  // _middleValue and the two flags below mirror the spin for readers of this class; _spin itself
  // does not depend on them.
  _middleValue = _spin.speed();
  _isStartLuckDraw = _spin.phase() == LuckDrawSpin::Phase::Spinning || _spin.phase() == LuckDrawSpin::Phase::Seeking;
  _isToTargetValue = _spin.phase() == LuckDrawSpin::Phase::Seeking;
  if (_dailyLuckDrawItemParent) _dailyLuckDrawItemParent->SetLocalEulerAngles({0, 0, _spin.angle()});
  // Runs after the disc has been given its final angle, so the effects start with the prize in
  // place.
  if (settled) Win();
}

void LuckDrawTypePlane::Win() {
  engine::Log::Info("   _randomLdi   " + std::to_string(_luckDrawResultInfo.num));
  _targetIndex = -1;
  if (_completeChooseImg) {
    engine::Color c = _completeChooseImg->color();
    // An opaque image goes from alpha 1 to 0, so the fade rises from nothing. The yoyo loop
    // repeats until OnRecieveReward or OnDisable kills it.
    c.a -= 1;
    _completeChooseImg->SetColor(c);
    _completeChooseImg->gameObject()->SetActive(true);
    _completeFade.Kill();
    _completeFade = tween::Fade(_completeChooseImg.get(), 1, 0.2f).SetLoops(-1, tween::LoopType::Yoyo);
  }
  if (_particleTrans) _particleTrans->SetActive(true);
  engine::Ref<LuckDrawTypePlane> self(this);
  // The one-second wait leaves time for the particles. The invoke is named so that OnDisable can
  // cancel it.
  Invoke("ShowResult", 1.f, [self] {
    if (!self) return;
    if (self->_particleTrans) self->_particleTrans->SetActive(false);
    if (!self->_luckDrawResult) return;
    // The callback allows quitting again and returns the point lights to their running pattern. It
    // does not clear _isLuckDrawing; that waits for OnRecieveReward.
    self->_luckDrawResult->Init(self->_luckDrawResultInfo, [self] {
      if (LuckDrawPlane::instacne) LuckDrawPlane::instacne->SetQuitBtnState(true);
      if (self) self->_isAllPointBling = false;
    });
  });
}

void LuckDrawTypePlane::OnRecieveReward() {
  _completeFade.Kill();
  if (_completeChooseImg) _completeChooseImg->gameObject()->SetActive(false);
  _isLuckDrawing = false;
  // The paid wheel can be used again at once, while this method leaves the daily wheel's button as
  // it was.
  if (_luckDrawType == LuckDrawType::LowerSpentLuckDraw) SetStartButtonGray(false);
  if (AudioManager::instance) AudioManager::instance->PlayBackgroundMusic();
  if (_queuedSlots.empty()) return;
  const int slot = _queuedSlots.front();
  _queuedSlots.pop_front();
  // No AddPending here: the slot was recorded when it was bought, and a second call would record
  // the prize twice.
  StartLuckDraw(slot);
  SetStartButtonGray(true);
}

void LuckDrawTypePlane::StartLights() {
  // Cancelling first keeps each light step on a single timer when the wheel is shown again.
  CancelInvoke("LineLightStep");
  CancelInvoke("PointLightStep");
  SetAll(_leftLineLightList, false);
  SetAll(_righttLineLightList, false);
  _blingIndex = _bingHideTime = 0;
  SetPointLights([](std::size_t) { return false; });
  _blingPointIndex = 0;
  _isAllPointBling = false;
  InvokeRepeating("LineLightStep", _blingBlingItemTime, _blingBlingItemTime, &LuckDrawTypePlane::LineLightStep);
  InvokeRepeating("PointLightStep", _blingItemTime, _blingItemTime, &LuckDrawTypePlane::PointLightStep);
}

// Fill one by one, then off, on, off, on, off, on, off, then fill again.
void LuckDrawTypePlane::LineLightStep() {
  const int count = int(_leftLineLightList.size());
  if (_blingIndex < count) {
    if (_leftLineLightList[std::size_t(_blingIndex)]) _leftLineLightList[std::size_t(_blingIndex)]->SetActive(true);
    // The left list sets the pace, and this size test allows the right side to have fewer lights.
    if (std::size_t(_blingIndex) < _righttLineLightList.size() && _righttLineLightList[std::size_t(_blingIndex)])
      _righttLineLightList[std::size_t(_blingIndex)]->SetActive(true);
    ++_blingIndex;
    return;
  }
  // With 5 lights, index 5 gives 1 and turns them off, 6 gives 2 and turns them on. The offs fall
  // at 5, 7, 9 and 11, and the fourth restarts the fill with all lights dark.
  const bool off = std::abs(count - _blingIndex - 1) % 2 == 1;
  SetAll(_leftLineLightList, !off);
  SetAll(_righttLineLightList, !off);
  if (off) ++_bingHideTime;
  ++_blingIndex;
  if (_bingHideTime >= 4) _blingIndex = _bingHideTime = 0;
}

// Both sides ask the same function with their own list index, so lights with equal indices act as
// a pair.
void LuckDrawTypePlane::SetPointLights(const std::function<bool(std::size_t)>& on) {
  for (std::size_t i = 0; i < _leftPointLightList.size(); ++i)
    if (_leftPointLightList[i]) _leftPointLightList[i]->SetActive(on(i));
  for (std::size_t i = 0; i < _rightPointLightList.size(); ++i)
    if (_rightPointLightList[i]) _rightPointLightList[i]->SetActive(on(i));
}

// While a draw spins all point lights blink together; otherwise one pair runs up, then the odd
// and even pairs alternate.
void LuckDrawTypePlane::PointLightStep() {
  // Returns without touching _blingPointIndex, so the running pattern later resumes where it left
  // off.
  if (_isAllPointBling) {
    const bool show = _isPointAllShow;
    SetPointLights([show](std::size_t) { return show; });
    _isPointAllShow = !_isPointAllShow;
    return;
  }
  const int p = _blingPointIndex, count = int(_leftPointLightList.size());
  // With 6 lights a side, steps 0 to 5 light one pair each, step 6 matches none and is dark, step
  // 7 lights the odd indices and step 8 the even ones.
  if (p <= count)
    SetPointLights([p](std::size_t i) { return int(i) == p; });
  else
    SetPointLights([p](std::size_t i) { return int(i) % 2 == p % 2; });
  ++_blingPointIndex;
}

ENGINE_REGISTER_ENUM(LuckDrawType, {{"DailyLuckDraw", 1}, {"LowerSpentLuckDraw", 2}});
// The quoted names are plain strings, so renaming a member does not change its registered name.
ENGINE_REGISTER_COMPONENT(LuckDrawTypePlane, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_luckDrawType", &LuckDrawTypePlane::_luckDrawType)
      .Field("isDailyLuckDrawPlane", &LuckDrawTypePlane::isDailyLuckDrawPlane)
      .Field("_blingBlingItemTime", &LuckDrawTypePlane::_blingBlingItemTime);
});
