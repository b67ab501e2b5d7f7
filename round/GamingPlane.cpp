/*
 * Drives the in-level screen: it finds its widgets by name, shows what the round reports (score,
 * wind, tips, aim, turn and round results) and turns button taps into prop use, purchases or
 * leaving. Awake must run first, because it publishes `Instance`, fills the widget references and
 * picks the single-player or duel layout. State is read live from GameManager, GamePlayData and
 * FireGameManager, while the level record is copied in by SetLocalInfo. A duel round end is a
 * chain of tweens and timers from UpdateVictoryTimes to CanStartNext, which finally runs the
 * caller's callback. Delayed steps hold engine references and test them before use, since the
 * scene can go away in between.
 */
#include "round/GamingPlane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/startup/LoadScenesManager.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIWindowPanel.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/Package.h"
#include "economy/RecieveReward.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"
#include "round/FireGameManager.h"
#include "round/GameManager.h"
#include "round/LocalPlayer.h"
#include "round/LocalSniperTop.h"
#include "round/ScorePoint.h"
#include "round/WindPowerTips.h"
#include "round/BattleRoundShow.h"
#include "round/NetWorkSniperTop.h"
#include "round/TurnTips.h"

engine::Ref<GamingPlane> GamingPlane::Instance;

namespace {
// The variable exists for its initializer, which registers the hook during static initialization.
// Without the hook, `Instance` would keep its old value across an engine reset.
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { GamingPlane::Instance.reset(); });

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

void PlaySound(SoundType type) {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(type);
}

// Gives null when no descendant has that name, so a layout without the widget leaves the reference
// empty and the later SetShown calls do nothing.
engine::GameObject* Child(engine::GameObject* root, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
// Serves component references by switching their whole game object, not just the component. A
// reference to a GameObject itself picks the plain overload above, as a non-template wins over an
// equally good template.
template <class T>
void SetShown(const engine::Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// The cast gives null for a plain Transform as well as for a null component, so callers need a
// single test before using anchored positions.
engine::ui::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}

// Both lambdas hold the raw pointer, so the graphic has to be alive whenever a tween reads or
// writes through them.
tween::Property<engine::Color> ColourOf(engine::ui::Graphic* g) {
  return {[g] { return g->color(); }, [g](const engine::Color& c) { g->SetColor(c); }, g};
}

// Counts one pass of the animation plus its start delay: a duration of 0.5 and a delay of 0.3 give
// 0.8. Without an object or an animation the result is 0.
float TweenSeconds(engine::GameObject* go) {
  auto* a = go ? go->GetComponent<tween::TweenAnimation>() : nullptr;
  return a ? a->duration + a->delay : 0.f;
}

// The window has to be pushed before the manager is asked for it. A null result means there is no
// UI controller or the window has another type, and each caller tests for it before Init.
CommonSecondLevelMenu* PushDialog() {
  if (!UIGameController::instance) return nullptr;
  UIGameController::instance->Push(UIType::CommonSecondLevelMenu);
  return dynamic_cast<CommonSecondLevelMenu*>(UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu));
}

/// A tip's life: shown, its animation, the miss sound halfway, then hidden.
engine::Routine TipRoutine(engine::Ref<GamingPlane> self, engine::Ref<engine::GameObject> tip, float seconds) {
  // The two halves add up to the full display time; 2 seconds means the sound at 1 second and
  // hiding at 2. ShowTip uses this routine for both tips, so a hit on a person plays the same
  // sound.
  co_await engine::Wait(seconds / 2);
  PlaySound(SoundType::Sound_MissShoot);
  co_await engine::Wait(seconds / 2);
  if (!self) co_return;
  // Each tip hides itself, so two tips in a row do not leave the first one up.
  if (tip) tip->SetActive(false);
}
}  // namespace

// ===================== creation =====================

void GamingPlane::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "WindPowerTips")) _winPowerTips = t->gameObject()->GetComponent<WindPowerTips>();
  _windPowerTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_WindPower");
  _winDirectionImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "windPowerArrow");
  if (auto* t = GameUtility::FindDeepChild(go, "ScorePoint")) _scorePoint = t->gameObject()->GetComponent<ScorePoint>();
  _missTips = Child(go, "MissTips");
  _hitPeopleTips = Child(go, "HitPeopleTips");
  _HideThingWhileShooting = Child(go, "HideThingWhileShooting");
  _quitGameBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Leave");
  _addBulletBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Big");
  _addBulletText = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_AddBullet");
  _addBulletShopIcon = Child(go, "ShopIcon_AddBullet");
  _noWindBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_NoWind");
  _noWindText = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_NoWind");
  _noWindShopIcon = Child(go, "ShopIcon_NoWind");
  _equipBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Equip");
  _talkBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Talk");
  _closeShowFaceBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_CloseShowFace");
  if (auto* t = GameUtility::FindDeepChild(go, "LocalSniperTop")) _localSniperTop = t->gameObject()->GetComponent<LocalSniperTop>();
  _localSniperShow = Child(go, "LocalSniperShow");
  _networkSniperTop = Child(go, "NetWorkSniperTop");
  _networkSniperShow = Child(go, "NetworkSniperShow");
  _faceShowPlane = Child(go, "FaceShowPlane");
  _turnTips = Child(go, "TurnTips");
  _battleRoundShow = Child(go, "BattleRoundShow");
  _selfWinCupTips = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_SelfCup");
  _networkWinCupTips = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_NetworkCup");
  _roundResult = Child(go, "RoundResult");
  _wrongActionTips = GameUtility::FindDeepChild<engine::ui::Image>(go, "ImageWrongAction");
  _cancellShoot = Child(go, "CancelShooting");
  _cancellTips = Child(go, "CancelTips");
  _aimObject = Child(go, "GunAim");
  _aimAnimation = Child(go, "AimAnimation");
  // Two members differ only by the leading underscore: `_networkSniperTop` is the game object that
  // gets switched on and off, `networkSniperTop` is the component on it that receives scores and
  // cup updates.
  if (_networkSniperTop) networkSniperTop = _networkSniperTop->GetComponent<NetWorkSniperTop>();

  SetShown(_wrongActionTips, false);
  SetShown(_timeOutTips, false);
  SetShown(_missTips, false);
  FaceShowPlaneState(false);
  DealGameModeUI();
  // The cups' resting places are recorded before any flight. A flight ends with the cup moved to
  // the top bar, so WinnerCupAnimation needs these values to put it back for the next round.
  if (auto* rt = RectOf(_selfWinCupTips.get())) _selfCupTipOldPosition = rt->anchoredPosition();
  if (auto* rt = RectOf(_networkWinCupTips.get())) _networkCupTipOldPosition = rt->anchoredPosition();

  EventTriggerListener::OnClickAddListener(_quitGameBtn.get(), [this] { OnClickQuitGameBtn(); });
  EventTriggerListener::OnClickAddListener(_addBulletBtn.get(), [this] { OnClickAddBulletBtn(); });
  EventTriggerListener::OnClickAddListener(_noWindBtn.get(), [this] { OnClickNoWindBtn(); });
  EventTriggerListener::OnClickAddListener(_equipBtn.get(), [this] { OnClickEquipBtn(); });
  EventTriggerListener::OnClickAddListener(_talkBtn.get(), [this] { FaceShowPlaneState(true); });
  EventTriggerListener::OnClickAddListener(_closeShowFaceBtn.get(), [this] { FaceShowPlaneState(false); });

  auto& offers = GamePlayData::Instance().shopBeSoldType2ShopItemInfoDic;
  // Takes the first offer listed for a kind, or null when the shop has none. BuyProp returns at
  // once on a null offer, so such a button sells nothing.
  auto first = [&](ShopBeSoldType kind) -> std::shared_ptr<ShopItemInfo> {
    auto it = offers.find(kind);
    return it == offers.end() || it->second.empty() ? nullptr : it->second.front();
  };
  _noWindProp = first(ShopBeSoldType::Prop_NoWind);
  _addBulletProp = first(ShopBeSoldType::Prop_AddBullet);
}

// Exactly one pair of top bar and sniper view is left on for the modes handled here. Another mode
// leaves the objects as the scene has them.
void GamingPlane::DealGameModeUI() {
  switch (GamePlayData::Instance().gameMode) {
    case GameMode::Single:
    case GameMode::ChallengeMode:
      SetShown(_localSniperTop, true);
      SetShown(_localSniperShow, true);
      SetShown(_networkSniperTop, false);
      SetShown(_networkSniperShow, false);
      break;
    case GameMode::NetWorkFight:
      SetShown(_networkSniperTop, true);
      SetShown(_networkSniperShow, true);
      SetShown(_localSniperTop, false);
      SetShown(_localSniperShow, false);
      FaceShowPlaneState(false);
      break;
    default: break;
  }
}

void GamingPlane::OnWindowEnable() {
  if (uiWindowPanel) uiWindowPanel->HideBg();
}

// The listener lives only while the panel is enabled. OnDisable has to name the same event, object
// and method, or the bus would keep calling a disabled panel.
void GamingPlane::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnPlayerFireTimeOutTips, this, &GamingPlane::ShowOrHideTimeOutTips);
}

void GamingPlane::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnPlayerFireTimeOutTips, this, &GamingPlane::ShowOrHideTimeOutTips);
}

void GamingPlane::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnClickQuitGameBtn();
}

// ===================== the round's calls =====================

void GamingPlane::SetLocalInfo(const LocalGameLevelInfo& info) {
  _currentLocalInfo = info;
  if (_localSniperTop) _localSniperTop->Init(info);
  UpdatePropBtnState();
}

// A missing controller counts as closed, so no prop can be spent or bought before the round exists
// or after its scene is gone.
bool GamingPlane::PropsClosed() const {
  GameManager* gm = GameManager::Instance.get();
  return !gm || gm->CurrentGameState() == GameState::End;
}

void GamingPlane::UpdatePropBtnState() {
  bool challenge = GamePlayData::Instance().gameMode == GameMode::ChallengeMode;
  // A finished game takes no props: their buttons stay away for the rest of the scene.
  if (challenge || PropsClosed()) {
    SetShown(_noWindBtn, false);
    SetShown(_addBulletBtn, false);
    return;
  }
  FireGameManager* rules = FireGameManager::instance;
  const auto& wind = _currentLocalInfo.windPower;
  // The no-wind button needs a level whose first wind entry is above zero and a prop not yet used
  // in this game. An empty wind list hides it, and a missing rules object counts as not used.
  bool noWind = !wind.empty() && wind[0] > 0 && !(rules && rules->isUsedNoWindProp);
  SetShown(_noWindBtn, noWind);
  GamePlayData& data = GamePlayData::Instance();
  // With stock the button shows the number, for example "3". At zero the text is emptied and the
  // shop icon appears, matching the click handlers, which buy when the stock is empty.
  auto label = [](int count, const engine::Ref<engine::ui::Text>& text, const engine::Ref<engine::GameObject>& shop) {
    SetShown(shop, count <= 0);
    if (text) text->SetText(count <= 0 ? "" : std::to_string(count));
  };
  label(data.NoWindPropNum(), _noWindText, _noWindShopIcon);
  SetShown(_addBulletBtn, !(rules && rules->isAddBulletProp));
  label(data.AddBulletPropNum(), _addBulletText, _addBulletShopIcon);
}

// The mode chooses the top bar, while the score popup is shown in every mode. `isOverTime` reaches
// only the popup, and `noNeedBullet` only the single-player bar.
void GamingPlane::UpdateScore(int hittedNum, bool isSelf, bool isOverTime, bool noNeedBullet) {
  GameMode gameMode = GamePlayData::Instance().gameMode;
  if ((gameMode == GameMode::Single || gameMode == GameMode::ChallengeMode) && _localSniperTop)
    _localSniperTop->UpdateScore(hittedNum, noNeedBullet);
  if (gameMode == GameMode::NetWorkFight && networkSniperTop) {
    networkSniperTop->UpdateScore(hittedNum, isSelf, false);
    GameManager* gm = GameManager::Instance.get();
    // Only a computer opponent reacts with a face here; it is told whose shot it was as well as
    // the score.
    if (gm && gm->networkPlayer && gm->networkPlayer->isAI) networkSniperTop->AIFaceShow(isSelf, hittedNum);
  }
  if (_scorePoint) {
    _scorePoint->gameObject()->SetActive(true);
    _scorePoint->SetScore(hittedNum, isOverTime);
  }
}

void GamingPlane::UpdateDistance(float distance) {
  if (!_scorePoint) return;
  _scorePoint->gameObject()->SetActive(true);
  _scorePoint->SetDistance(distance);
}

void GamingPlane::UpdateTimeReducingDownFillAmount(float value) {
  // Only a duel has a shot timer to show.
  if (GamePlayData::Instance().gameMode == GameMode::NetWorkFight && networkSniperTop)
    networkSniperTop->UpdateTimeReducingDownFillAmount(value);
}

// The text and the arrow are refreshed on every call, and the flag only concerns the tips object.
// With the flag set, a wind above zero starts the animation and a calm leaves the tips as they
// are; without it they are cleared.
void GamingPlane::WindPowerUpdate(bool isDoAnimation) {
  GameManager* gm = GameManager::Instance.get();
  float power = gm ? gm->windPower2UI : 0.f;
  if (_winPowerTips) {
    _winPowerTips->gameObject()->SetActive(true);
    if (power > 0 && isDoAnimation)
      _winPowerTips->StartAnimation(false);
    else if (!isDoAnimation)
      _winPowerTips->Clear();
  }
  // One decimal is kept, so 3.14159 reads 3.1 and 3 reads 3.0. The size tag is rich text that sets
  // the unit at its own size beside the number.
  if (_windPowerTxt) _windPowerTxt->SetText(fmt::format("{:.1f}<size=23>ms</size> ", power));
  if (_winDirectionImg)
    _winDirectionImg->transform()->SetLocalEulerAngles({0, 0, gm ? gm->windPowerAngle : 0.f});
}

// False is the aiming view: the ordinary controls go and the cancel area appears; true reverses
// this. The emote panel is closed either way, and the talk button follows the opponent's view, so
// it stays away outside duels.
void GamingPlane::ShowGamingRacePropItem(bool isShow) {
  SetShown(_faceShowPlane, false);
  SetShown(_HideThingWhileShooting, isShow);
  SetShown(_cancellShoot, !isShow);
  SetShown(_talkBtn, _networkSniperShow && _networkSniperShow->activeSelf());
  // A game can end while the controls are hidden. When they come back the prop buttons are
  // refreshed, so that they do not return for a finished game.
  if (isShow && PropsClosed()) UpdatePropBtnState();
}

void GamingPlane::CloseCancellShoot() { SetShown(_cancellShoot, false); }

// Besides showing the hint, this decides whether lifting the finger may fire: cancelling clears
// `_isCanFire` on the controller, and moving back out of the cancel state sets it again.
void GamingPlane::CancellShooting(bool isCancel) {
  SetShown(_cancellTips, isCancel);
  if (GameManager* gm = GameManager::Instance.get()) gm->_isCanFire = !isCancel;
}

void GamingPlane::CloseCancell() { SetShown(_cancellTips, false); }

// Each kind of tip has its own routine name, so repeating a tip restarts its own countdown and
// leaves the other kind's running. Without the stop, the earlier routine would hide the repeated
// tip too soon.
void GamingPlane::ShowTip(engine::GameObject* tip, const char* routineName) {
  if (!tip) return;
  StopRoutine(routineName);
  engine::Ref<engine::GameObject> ref(tip);
  _callBack = [ref] {
    if (ref) ref->SetActive(false);
  };
  tip->SetActive(true);
  if (auto* a = tip->GetComponent<tween::TweenAnimation>()) a->Restart();
  // The tip stays 1.2 seconds beyond its animation. An animation of 0.8 seconds including its
  // delay gives 2 seconds in all, with the sound after 1.
  delayTime = TweenSeconds(tip) + 1.2f;
  StartRoutine(routineName, TipRoutine(this, ref, delayTime));
}

void GamingPlane::DoMissTips() { ShowTip(_missTips.get(), "DelayTime"); }

void GamingPlane::DoHitPersonTips() { ShowTip(_hitPeopleTips.get(), "DelayTime2"); }

void GamingPlane::ShowOrHideTimeOutTips(bool isShow) {
  if (isShow)
    ShowTimeOutTips();
  else
    HideTimeOutTips();
}

void GamingPlane::ShowTimeOutTips() {
  // The flag stays set for a while after hiding as well, so this test both ignores repeated
  // requests and enforces the pause started in HideTimeOutTips.
  if (_isShowTimeOutTips || !_timeOutTips) return;
  _timeOutTips->gameObject()->SetActive(true);
  _isShowTimeOutTips = true;
  _isActionHideTimeOutTips = false;
  _timeOutTips->SetColor(engine::Color::white());
  // Endless blinking between full and 0.4 alpha, 0.7 seconds each way. The loop has no end of its
  // own, so the handle is kept for HideTimeOutTips to kill.
  _timeOutTipsTweener =
      tween::Fade(ColourOf(_timeOutTips.get()), 0.4f, 0.7f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
}

void GamingPlane::HideTimeOutTips() {
  if (_isActionHideTimeOutTips) return;
  _isActionHideTimeOutTips = true;
  _timeOutTipsTweener.Kill();
  SetShown(_timeOutTips, false);
  // The shown flag is released only after 3 seconds, so a warning asked for within that time of
  // being hidden is dropped. The hide flag set above makes repeated hide calls return early and
  // not queue further timers.
  Invoke("TimeOutTipsAgain", 3.f, [this] { _isShowTimeOutTips = false; });
}

void GamingPlane::ShowWrongActionTips(engine::Vector2 position) {
  if (!_wrongActionTips) return;
  // A second wrong press can arrive while the first mark is still up. Its pending fade and both
  // tweens are stopped first, otherwise they would go on changing the scale and alpha that are
  // reset below.
  CancelInvoke("WrongTipsAlphaAnimation");
  _doWrongActionScaleTweener.Kill();
  _doWrongActionAlphaTweener.Kill();
  PlaySound(SoundType::Sound_WrongAction);
  engine::ui::Image* mark = _wrongActionTips.get();
  mark->gameObject()->SetActive(true);
  mark->SetColor(engine::Color::white());
  mark->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
  // The press, in the mark's parent's own units (pixels only when nothing scales the screen).
  if (auto* rt = RectOf(mark)) {
    engine::Transform* parent = rt->parent();
    // Anchored positions are in the parent's units. Under an unrotated parent at the origin with
    // scale 2, a press at (400, 200) becomes (200, 100); using the pixels directly would put the
    // mark at twice that distance.
    engine::Vector3 local = parent ? parent->InverseTransformPoint({position.x, position.y, 0})
                                   : engine::Vector3{position.x, position.y, 0};
    rt->SetAnchoredPosition({local.x, local.y});
  }
  _doWrongActionScaleTweener =
      tween::Scale(mark->transform(), 1.f, 0.15f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
  // The pulse from 0.8 to 1 takes 0.15 seconds each way, so five swings fit before the fade
  // starts. With the 0.3 second fade the mark is gone after about 1.05 seconds.
  Invoke("WrongTipsAlphaAnimation", 0.75f, [this] { WrongTipsAlphaAnimation(); });
}

void GamingPlane::WrongTipsAlphaAnimation() {
  if (!_wrongActionTips) return;
  _doWrongActionScaleTweener.Kill();
  engine::Ref<GamingPlane> self(this);
  _doWrongActionAlphaTweener = tween::Fade(ColourOf(_wrongActionTips.get()), 0.f, 0.3f)
                                   .SetEase(tween::Ease::Linear)
                                   .OnComplete([self] {
                                     if (!self || !self->_wrongActionTips) return;
                                     self->_wrongActionTips->gameObject()->SetActive(false);
                                     self->_doWrongActionScaleTweener.Kill();
                                   });
}

// Without `needAim` the sight is switched at once. With it, the aim picture first shrinks from
// full size to nothing over `_aimTime`, and only then does the sight take its new state.
void GamingPlane::ShowAimAnimation(bool isShowAim, bool needAim) {
  if (!needAim) {
    SetShown(_aimObject, isShowAim);
    return;
  }
  if (!_aimAnimation) {
    SetShown(_aimObject, isShowAim);
    return;
  }
  _aimAnimation->SetActive(true);
  _aimAnimation->transform()->SetLocalScale({1, 1, 1});
  // A shrink still under way is stopped before the new one starts, so two tweens do not drive the
  // same scale.
  _aimTweener.Kill();
  engine::Ref<GamingPlane> self(this);
  _aimTweener = tween::Scale(_aimAnimation->transform(), 0.f, _aimTime)
                    .SetEase(tween::Ease::Linear)
                    .OnComplete([self, isShowAim] {
                      if (!self) return;
                      SetShown(self->_aimAnimation, false);
                      SetShown(self->_aimObject, isShowAim);
                      self->_aimTweener.Kill();
                    });
}

// The sight picture depends on the weapon of the chosen rig, the opponent's or the player's. If
// the image, controller, rig or weapon record is missing, the current sprite stays.
void GamingPlane::ChangeAim(bool isNet) {
  auto* image = _aimObject ? _aimObject->GetComponent<engine::ui::Image>() : nullptr;
  GameManager* gm = GameManager::Instance.get();
  if (!image || !gm) return;
  const engine::Ref<LocalPlayer>& rig = isNet ? gm->networkPlayer : gm->selfPlayer;
  if (!rig || !rig->currentWeaponInfo) return;
  image->SetSprite(ResourceManager::GetInstance().GetAimSprite(rig->currentWeaponInfo->itemModelName));
}

// The panel and the button that opens it are exclusive: opening the emotes hides the talk button,
// closing them brings it back.
void GamingPlane::FaceShowPlaneState(bool isShow) {
  SetShown(_faceShowPlane, isShow);
  SetShown(_talkBtn, !isShow);
}

// ===================== the duel =====================

void GamingPlane::ShowTurnTips(bool isSelf) {
  if (!_turnTips) return;
  _turnTips->SetActive(true);
  if (auto* tips = _turnTips->GetComponent<TurnTips>()) tips->SetPlayer(isSelf);
}

// The callback carries the round on, so it runs immediately when there is no countdown to show.
// Otherwise it is handed to the countdown.
void GamingPlane::BattleTips(std::function<void()> callBack) {
  auto* countDown = _battleRoundShow ? _battleRoundShow->GetComponent<BattleRoundShow>() : nullptr;
  if (!countDown) {
    if (callBack) callBack();
    return;
  }
  _battleRoundShow->SetActive(true);
  countDown->CountDown(std::move(callBack));
}

void GamingPlane::UpdateFaceShow(FaceShowType fst, bool isSelf) {
  if (networkSniperTop) networkSniperTop->ShowFace(isSelf, fst);
}

// Turns a distance into a whole number for the settlement list, which takes integer scores:
// 3.14159 becomes 31415 and the no-shot value -1 becomes -10000. The work is done in double and
// clamped before the cast, since converting an out-of-range value to int is undefined.
int GamingPlane::DistanceEntry(float distance) {
  double v = std::trunc(double(distance) * 10000.0);
  return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Starts the result chain and keeps the callback until CanStartNext. In the `BattleRound` state
// the tie-break distances are shown, otherwise the points from the duel bar, which count as 0 when
// that bar is missing.
void GamingPlane::UpdateVictoryTimes(std::function<void()> callBack) {
  _roundCompleteCallBack = std::move(callBack);
  GameManager* gm = GameManager::Instance.get();
  int self = networkSniperTop ? networkSniperTop->selfPlayerPoint : 0;
  int other = networkSniperTop ? networkSniperTop->networkPlayerPoint : 0;
  if (gm && gm->CurrentGameState() == GameState::BattleRound)
    RoundResultAnimation(self, other, true, gm->selfToTargetMiddleCircleDistance, gm->networkToTargetMiddleCircleDistance);
  else
    RoundResultAnimation(self, other, false, 0, 0);
}

void GamingPlane::RoundResultAnimation(int selfScore, int netWorkScore, bool isLastRound, float selfDistance,
                                       float networkDistacne) {
  GamePlayData& data = GamePlayData::Instance();
  data.AddSelfScore(selfScore);
  // A negative distance stands for no shot and is written as a dash. Others get two decimals, so
  // 3.14159 reads "3.14 cm".
  auto distanceText = [](float d) { return d < 0 ? std::string("- cm") : fmt::format("{:.2f} cm", d); };
  std::string selfText = isLastRound ? distanceText(selfDistance) : std::to_string(selfScore);
  std::string otherText = isLastRound ? distanceText(networkDistacne) : std::to_string(netWorkScore);
  if (isLastRound) {
    mode = selfDistance < 0                  ? SettlementMode::Lose
           : selfDistance == networkDistacne ? SettlementMode::Draw
           : networkDistacne > selfDistance  ? SettlementMode::Win
                                             : SettlementMode::Lose;
    data.AddSettlementRoundScore(DistanceEntry(selfDistance), DistanceEntry(networkDistacne));
  } else {
    mode = selfScore > netWorkScore ? SettlementMode::Win : selfScore == netWorkScore ? SettlementMode::Draw : SettlementMode::Lose;
    data.AddSettlementRoundScore(selfScore, netWorkScore);
  }
  engine::GameObject* panel = _roundResult.get();
  // The scores are already recorded at this point, so without a panel only the display is skipped
  // and the chain goes on to the cups.
  if (!panel) {
    UpdateWinCup(mode);
    return;
  }
  auto text = [panel](const char* name) { return GameUtility::FindDeepChild<engine::ui::Text>(panel, name); };
  if (auto* t = text("Text_Result"))
    t->SetText(mode == SettlementMode::Win ? "You Win" : mode == SettlementMode::Lose ? "You Lose" : "Draw");
  if (auto* t = text("Text_RoundNum")) {
    std::string label = AppText(isLastRound ? 30 : 31);
    if (auto at = label.find("{0}"); at != std::string::npos) label.replace(at, 3, std::to_string(data.roundNum));
    t->SetText(label);
  }
  engine::ui::Text* selfTxt = text("Text_SelfScore");
  engine::ui::Text* otherTxt = text("Text_NetworkScore");
  for (auto* t : {selfTxt, otherTxt})
    if (t) {
      // The score fields are emptied and made white before the panel opens, so the previous
      // round's numbers do not show while it unfolds.
      t->SetColor(engine::Color::white());
      t->SetText("");
    }
  panel->SetActive(true);
  // The panel starts with no width and opens sideways in 0.2 seconds. The scores and the sound
  // wait for the end of that tween.
  panel->transform()->SetLocalScale({0, 1, 0});
  engine::Ref<GamingPlane> self(this);
  engine::Ref<engine::ui::Text> selfRef(selfTxt), otherRef(otherTxt);
  tween::ScaleX(panel->transform(), 1.f, 0.2f).SetEase(tween::Ease::Linear).OnComplete([=] {
    if (!self) return;
    PlaySound(SoundType::Sound_MedalTake);
    if (selfRef) selfRef->SetText(selfText);
    if (otherRef) otherRef->SetText(otherText);
    SettlementMode shown = self->mode;
    // A draw has no winner to highlight, so it simply stays readable for 1.5 seconds. A decided
    // round pulses the winning number for 0.4 seconds instead.
    if (shown == SettlementMode::Draw) {
      self->Invoke("RoundVerdict", 1.5f, [self, shown] {
        if (self) self->UpdateWinCup(shown);
      });
      return;
    }
    engine::Ref<engine::ui::Text> winner = shown == SettlementMode::Win ? selfRef : otherRef;
    // The tween handle is shared because the timer below has to stop it after this callback has
    // returned.
    auto pulse = std::make_shared<tween::Tweener>();
    if (winner) {
      winner->SetColor({1.f, 0.92f, 0.016f, 1.f});
      *pulse = tween::Scale(winner->transform(), 2.f, 0.1f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
    }
    self->Invoke("RoundVerdict", 0.4f, [self, winner, pulse, shown] {
      // The pulse loops without end and may be stopped in mid-swing, so scale and colour are put
      // back by hand for the next round.
      pulse->Kill();
      if (winner) {
        winner->transform()->SetLocalScale({1, 1, 1});
        winner->SetColor(engine::Color::white());
      }
      if (self) self->UpdateWinCup(shown);
    });
  });
}

void GamingPlane::UpdateWinCup(SettlementMode roundMode) {
  engine::Ref<GamingPlane> self(this);
  auto next = [self] {
    if (self) self->CanStartNext();
  };
  GameManager* gm = GameManager::Instance.get();
  // A tie-break round awards no cup: the result stays for 2 seconds and then the chain moves on.
  if (gm && gm->CurrentGameState() == GameState::BattleRound) {
    Invoke("RoundNext", 2.f, next);
    return;
  }
  engine::Ref<NetWorkSniperTop> top = networkSniperTop;
  switch (roundMode) {
    case SettlementMode::Lose:
      WinnerCupAnimation(_networkWinCupTips.get(), {-70, 0, 0}, [top, next] {
        if (top) top->UpdateVictoryTimes(SettlementMode::Lose, next, false);
        else next();
      });
      break;
    case SettlementMode::Win:
      WinnerCupAnimation(_selfWinCupTips.get(), {70, 0, 0}, [top, next] {
        if (top) top->UpdateVictoryTimes(SettlementMode::Win, next, false);
        else next();
      });
      break;
    case SettlementMode::Draw:
      // On a draw both sides get a cup, one after the other. The first update passes no callback
      // and the second carries `next`, so the round continues once, after both flights.
      WinnerCupAnimation(_selfWinCupTips.get(), {70, 0, 0}, [self, top, next] {
        if (top) top->UpdateVictoryTimes(SettlementMode::Draw, nullptr, true);
        if (!self) return;
        self->WinnerCupAnimation(self->_networkWinCupTips.get(), {-70, 0, 0}, [top, next] {
          if (top) top->UpdateVictoryTimes(SettlementMode::Draw, next, false);
          else next();
        });
      });
      break;
  }
}

// Only the sign of `targetMovePosition.x` is used: negative means the opponent's cup. The cup pops
// to 1.3 and settles at 0.9 by 0.4 seconds, swells from 0.8, flies from 1.05 and lands at about
// 1.35, when the callback runs.
void GamingPlane::WinnerCupAnimation(engine::ui::Image* targetCup, engine::Vector3 targetMovePosition,
                                     std::function<void()> callBack) {
  // Without a cup image the callback still runs, so the win is counted and the next round can
  // start.
  if (!targetCup) {
    if (callBack) callBack();
    return;
  }
  bool isNetwork = targetMovePosition.x < 0;
  engine::Ref<engine::ui::Image> cup(targetCup);
  engine::Ref<GamingPlane> self(this);
  if (auto* rt = RectOf(targetCup)) rt->SetAnchoredPosition(isNetwork ? _networkCupTipOldPosition : _selfCupTipOldPosition);
  engine::Transform* t = targetCup->transform();
  t->SetLocalScale({0, 0, 0});
  t->SetLocalEulerAngles({0, 0, 0});
  targetCup->gameObject()->SetActive(true);
  tween::Scale(t, 1.3f, 0.2f).SetEase(tween::Ease::Linear).OnComplete([cup] {
    if (cup) tween::Scale(cup->transform(), 0.9f, 0.2f).SetEase(tween::Ease::Linear);
  });
  const char* name = isNetwork ? "NetworkCupFlight" : "SelfCupFlight";
  Invoke(name, 0.8f, [self, cup, isNetwork, callBack, name] {
    if (!self || !cup) return;
    cup->transform()->SetLocalEulerAngles({0, 0, 0});
    tween::Scale(cup->transform(), 1.5f, 0.25f).SetEase(tween::Ease::InOutSine);
    self->Invoke(std::string(name) + "Go", 0.25f, [self, cup, isNetwork, callBack] {
      if (!self || !cup) return;
      // The target is asked for at take-off, as a world position of the next free place in the top
      // bar. Without a top bar the cup shrinks where it stands.
      engine::Vector3 to = cup->transform()->position();
      if (NetWorkSniperTop* top = self->networkSniperTop.get())
        to = isNetwork ? top->GetNetWorkNextCupPosition() : top->GetSelfNextCupPosition();
      tween::Scale(cup->transform(), 0.5f, 0.3f).SetEase(tween::Ease::Linear);
      tween::Move(cup->transform(), to, 0.3f).SetEase(tween::Ease::Linear).OnComplete([cup, callBack] {
        if (cup) cup->gameObject()->SetActive(false);
        if (callBack) callBack();
      });
    });
  });
}

void GamingPlane::CanStartNext() {
  SetShown(_roundResult, false);
  if (_roundCompleteCallBack) {
    // The callback is moved out before it runs, because it may start a round that stores a new one
    // in the same member. Clearing afterwards would wipe that new callback, and the explicit null
    // is needed as a moved-from function has no guaranteed state.
    auto next = std::move(_roundCompleteCallBack);
    _roundCompleteCallBack = nullptr;
    next();
  }
}

// ===================== buttons =====================

void GamingPlane::NoEnoughMoney() {
  if (CommonSecondLevelMenu* dialog = PushDialog()) dialog->Init([] {}, AppText(44), AppText(46), false, "Sure");
  PlaySound(SoundType::Sound_Buy_Failed);
}

void GamingPlane::BuyProp(const std::shared_ptr<ShopItemInfo>& offer, ShopBeSoldType kind) {
  if (!offer) return;
  GamePlayData& data = GamePlayData::Instance();
  // A balance equal to the price is enough. With too little, the dialog appears and neither the
  // stock nor the diamonds change.
  if (offer->price > float(data.GetCurrentDiamondNum())) {
    NoEnoughMoney();
    return;
  }
  if (kind == ShopBeSoldType::Prop_NoWind)
    data.SetNoWindPropNum(data.NoWindPropNum() + offer->soldNum);
  else
    data.SetAddBulletPropNum(data.AddBulletPropNum() + offer->soldNum);
  PlaySound(SoundType::Sound_BuyItem);
  data.AddDiamondNum(-int(offer->price));
  if (!UIGameController::instance) return;
  UIGameController::instance->Push(UIType::RecieveRewardPlane);
  if (auto* reward = dynamic_cast<RecieveReward*>(UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane)))
    reward->Init(offer->soldNum, kind, nullptr, true);
}

void GamingPlane::OnClickNoWindBtn() {
  if (PropsClosed()) return;
  GamePlayData& data = GamePlayData::Instance();
  GameManager* gm = GameManager::Instance.get();
  // A prop is spent only when wind is blowing now and at least one is in stock; any other tap goes
  // to the purchase. Buying does not use the prop, so that takes another tap.
  if (gm && gm->windPower2UI > 0 && data.NoWindPropNum() >= 1) {
    if (FireGameManager::instance) FireGameManager::instance->UseNoWindProp();
    if (_winPowerTips) _winPowerTips->StartAnimation(true);
    data.SetNoWindPropNum(data.NoWindPropNum() - 1);
  } else {
    BuyProp(_noWindProp, ShopBeSoldType::Prop_NoWind);
  }
  UpdatePropBtnState();
}

void GamingPlane::OnClickAddBulletBtn() {
  if (PropsClosed()) return;
  GamePlayData& data = GamePlayData::Instance();
  // An empty stock turns the tap into a purchase, and the bought props wait for the next tap.
  // Otherwise the rules apply the extra bullets and one prop is taken off.
  if (data.AddBulletPropNum() <= 0) {
    BuyProp(_addBulletProp, ShopBeSoldType::Prop_AddBullet);
  } else {
    if (FireGameManager::instance) FireGameManager::instance->UseAddBulletProp();
    data.SetAddBulletPropNum(data.AddBulletPropNum() - 1);
  }
  // Refreshed last, so the label shows the new count and a prop that has just been used loses its
  // button.
  UpdatePropBtnState();
}

void GamingPlane::OnClickEquipBtn() {
  if (!UIGameController::instance) return;
  UIGameController::instance->Push(UIType::Package);
  if (auto* package = dynamic_cast<Package*>(UIWindowManager::GetInstance().GetWindow(UIType::Package))) {
    package->WithQuitBtnPackage();
    package->UpdatePackageItemType(PackageItemType::Weapon);
  }
}

void GamingPlane::OnClickQuitGameBtn() {
  GamePlayData& data = GamePlayData::Instance();
  // The level number is copied into the confirm callback, which therefore does not touch this
  // panel when it runs.
  int level = _currentLocalInfo.levelIndex;
  CommonSecondLevelMenu* dialog = PushDialog();
  if (!dialog) return;
  dialog->Init(
      [level] {
        GamePlayData& d = GamePlayData::Instance();
        // Leaving a challenge that is in progress for this level commits it with zeros and then
        // resets the challenge data. The commit comes first, and both come before the lobby is
        // loaded. Other modes just load the lobby.
        if (d.gameMode == GameMode::ChallengeMode && d.IsInChallenge(level)) {
          d.CommitChallengeScoreAfterPlay(0, 0, level);
          d.ResetChallengeData();
        }
        LoadScenesManager::Instance().LoadScene("Lobby");
      },
      AppText(21), AppText(data.gameMode == GameMode::Single ? 22 : 27), false, "Sure");
}

// The strings are the names under which the engine's reflection knows these members, so renaming
// one breaks whatever refers to it by name. Awake does not look up `_timeOutTips` as it does the
// other tips; it is exposed here, along with the shrink time `_aimTime`.
ENGINE_REGISTER_COMPONENT(GamingPlane, [](auto& t) {
  t.template Base<UIBaseWindow>().Field("_timeOutTips", &GamingPlane::_timeOutTips).Field("_aimTime", &GamingPlane::_aimTime);
  t.Method("CancellShooting", &GamingPlane::CancellShooting);
});
