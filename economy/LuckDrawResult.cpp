/*
 * Drives the panel through its states: tip or video offer, prize reveal, grant, and back to
 * waiting. The wheel calls OnEnabled when shown and Init with a drawn prize; Init resets the
 * visuals and Reveal chains the tweens, whose last step calls Grant. What is paid comes from the
 * stored pending record, while the row given to Init feeds the display. _hasPrize marks a reveal
 * in progress, and disabling the panel clears it so that no late step grants.
 */
#include "economy/LuckDrawResult.h"

#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "economy/FreeReward.h"
#include "economy/LuckDrawPending.h"
#include "economy/LuckDrawPlane.h"
#include "economy/LuckDrawTypePlane.h"
#include "economy/RecieveReward.h"
#include "platform/engine/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"

namespace {
// Accepts null, so callers can pass widgets that the layout lacks.
void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void LuckDrawResult::Awake() {
  engine::GameObject* go = gameObject();
  _drawTips = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_MiddleTips");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "DrawResult")) _rewardPlane = t->gameObject();
  _rewardBGImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Bg");
  _rewardIconImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_RewardIcon");
  _lightImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Lighting");
  _congraTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Congra");
  _rewardNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_RewardNum");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "WatchAdsVideo")) _transformWatchVideo = t->gameObject();
  _vidoWatchBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_WatchVideo");
  EventTriggerListener::OnClickAddListener(_vidoWatchBtn.get(), [this] { OnClickWatchVideoBtn(); }, true);
}

void LuckDrawResult::OnDisable() {
  // A reveal cut short grants nothing here; the window pays the recorded prize when it opens.
  _revealTween.Kill();
  _lightDoLocalRotate.Kill();
  // With the flag down and the callback dropped, a final reveal step that still fires returns at
  // once.
  _hasPrize = false;
  _animationCompleteCallBack = nullptr;
}

// The lower-spent wheel shows its tip regardless of the hour. The daily wheel shows the tip while
// the free draw is available, and otherwise the video offer with drawing blocked.
void LuckDrawResult::OnEnabled(LuckDrawTypePlane* ld) {
  _hasPrize = false;
  ldtp = ld;
  if (_transformWatchVideo) _transformWatchVideo->SetActive(false);
  Show(_drawTips.get(), false);
  if (!ld) return;
  const bool free = GameUtility::GetNowTimeHourIsOver6ColockCanLuckDraw();
  engine::Log::Info(std::string(ld->isDailyLuckDrawPlane ? "True" : "False") + "    " + (free ? "True" : "False"));
  if (!ld->isDailyLuckDrawPlane || free) {
    Show(_drawTips.get(), true);
    ld->_isCanLuckDrawing = true;
  } else {
    if (_transformWatchVideo) _transformWatchVideo->SetActive(true);
    ld->SetCannotLuck();
  }
  if (_rewardPlane) _rewardPlane->SetActive(false);
  // The text is set even while the tip is hidden, so VideoDailyStartDraw can simply show it later.
  if (_drawTips) _drawTips->SetText(AppText(ld->isDailyLuckDrawPlane ? 7 : 5));
}

void LuckDrawResult::VideoDailyStartDraw() {
  if (_transformWatchVideo) _transformWatchVideo->SetActive(false);
  Show(_drawTips.get(), true);
}

// Text 6 is the pattern, filled with the grouped amount and a unit: text 1 for coins, text 2 for
// every other kind. An amount of 1500 is written as 1,500.
std::string LuckDrawResult::PrizeText(const LuckDrawInfo& ldi) {
  return engine::format::Format(AppText(6), engine::format::Number(ldi.num, "###,###"),
                                AppText(ldi._itemType == LuckDrawRewrdType::Coin ? 1 : 2));
}

// Puts every animated part in its starting state before Reveal runs: light hidden, background
// transparent, icon and texts at scale 0. Without this a second draw would begin from the end
// state of the first.
void LuckDrawResult::Init(const LuckDrawInfo& ldi, std::function<void()> callBack) {
  _ldi = ldi;
  _hasPrize = true;
  _animationCompleteCallBack = std::move(callBack);
  Show(_drawTips.get(), false);
  if (_rewardPlane) _rewardPlane->SetActive(true);
  Show(_lightImg.get(), false);
  if (_rewardBGImg) {
    engine::Color c = _rewardBGImg->color();
    c.a = 0;
    _rewardBGImg->SetColor(c);
  }
  // The casts bring images and texts to one common type so that a single list can hold them.
  for (engine::Component* c : {(engine::Component*)_rewardIconImg.get(), (engine::Component*)_congraTxt.get(),
                               (engine::Component*)_rewardNumTxt.get()})
    if (c) c->transform()->SetLocalScale({0, 0, 0});
  if (_rewardNumTxt) _rewardNumTxt->SetText(PrizeText(ldi));
  if (_rewardIconImg) _rewardIconImg->SetSprite(ResourceManager::GetInstance().GetLuckDrawIcon(LuckDrawRewrdTypeName(ldi._itemType)));
  Reveal();
}

// The background fades in for 0.5 s, the icon grows to 1.4 in 0.15 s, then it shrinks to 1 while
// the texts grow, the amount taking 0.3 s: about 0.95 s in total. A missing widget skips its tween
// and calls the next step directly, so the grant is still reached.
void LuckDrawResult::Reveal() {
  engine::Ref<LuckDrawResult> self(this);
  // The steps are written last to first because each one captures the step that follows it.
  auto afterIcon = [self] {
    if (!self) return;
    if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_LuckDrawResult);
    if (self->_rewardIconImg) tween::Scale(self->_rewardIconImg->transform(), 1.f, 0.1f).SetEase(tween::Ease::Linear);
    if (self->_congraTxt) tween::Scale(self->_congraTxt->transform(), 1.f, 0.15f).SetEase(tween::Ease::Linear);
    auto done = [self] {
      if (!self || !self->_hasPrize) return;
      // The callback is moved out before it is called, so it runs once per reveal, and the wheel
      // hears of the end before the prize is paid.
      if (auto cb = std::move(self->_animationCompleteCallBack)) cb();
      self->Grant();
    };
    if (!self->_rewardNumTxt) return done();
    // _revealTween holds the step now running, and its completion leads to the next, so killing
    // this one tween in OnDisable stops the whole chain.
    self->_revealTween =
        tween::Scale(self->_rewardNumTxt->transform(), 1.f, 0.3f).SetEase(tween::Ease::Linear).OnComplete(done);
  };
  auto afterBg = [self, afterIcon] {
    if (!self) return;
    if (self->_lightImg) {
      Show(self->_lightImg.get(), true);
      self->_lightImg->transform()->SetLocalEulerAngles({0, 0, 0});
      // One turn takes 3 s and repeats without end, so it has to be killed explicitly, as Grant
      // and OnDisable do. FastBeyond360 is needed because a target of -360 is the same orientation
      // as 0 and would otherwise give no turn.
      self->_lightDoLocalRotate = tween::LocalRotate(self->_lightImg->transform(), {0, 0, -360}, 3.f,
                                                     tween::RotateMode::FastBeyond360)
                                      .SetEase(tween::Ease::Linear)
                                      .SetLoops(-1, tween::LoopType::Restart);
    }
    if (!self->_rewardIconImg) return afterIcon();
    self->_revealTween =
        tween::Scale(self->_rewardIconImg->transform(), 1.4f, 0.15f).SetEase(tween::Ease::Linear).OnComplete(afterIcon);
  };
  if (!_rewardBGImg) return afterBg();
  _revealTween = tween::Fade(_rewardBGImg.get(), 1, 0.5f).SetEase(tween::Ease::Linear).OnComplete(afterBg);
}

void LuckDrawResult::Grant() {
  _hasPrize = false;
  _lightDoLocalRotate.Kill();
  Show(_drawTips.get(), true);
  if (_rewardPlane) _rewardPlane->SetActive(false);
  LuckDrawTypePlane* wheel = ldtp.get();
  // Without a wheel nothing is paid here; the record stays stored until the window next opens.
  if (!wheel) return;
  // The prize recorded when the draw was spent is paid and forgotten in this frame.
  auto prize = luckdraw::PayPending(wheel->_luckDrawType, wheel->_luckDrawInfoList);
  if (prize && prize->_itemType != LuckDrawRewrdType::Null) {
    engine::Ref<LuckDrawResult> self(this);
    // After the first reward pop-up the player is taken to the lower-spent wheel. The flag is set
    // on that first time and not reset here, so later prizes leave the tab alone.
    RecieveReward::Show(prize->num, ShopBeSoldType(int(prize->_itemType)), [self] {
      LuckDrawPlane* plane = LuckDrawPlane::instacne;
      if (!self || !plane || self->_changeLowerSpent) return;
      self->_changeLowerSpent = true;
      if (plane->_curretnDrawType != LuckDrawType::LowerSpentLuckDraw) plane->ChangeLuckDrawPlane(LuckDrawType::LowerSpentLuckDraw);
    });
  }
  // After a draw the daily wheel returns to the video offer, even if the draw just made was itself
  // earned by a video.
  if (wheel->isDailyLuckDrawPlane) {
    wheel->SetCannotLuck();
    if (_transformWatchVideo) _transformWatchVideo->SetActive(true);
    Show(_drawTips.get(), false);
  }
  wheel->OnRecieveReward();
}

// A missing ad manager and an unfinished video both end in the same "no video" message.
void LuckDrawResult::OnClickWatchVideoBtn() {
  if (!AdIronSourcesManager::instance) return FreeReward::ShowNoVideo();
  engine::Ref<LuckDrawResult> self(this);
  AdIronSourcesManager::instance->ShowRewardVedio([self](bool finished) {
    if (!finished) return FreeReward::ShowNoVideo();
    if (!self || !self->ldtp) return;
    // Drawing was blocked when the offer appeared, so it is allowed again before the draw button's
    // handler is called as if the player had pressed it. The panel and its wheel are tested first
    // because either may be gone when the video ends.
    self->ldtp->_isCanLuckDrawing = true;
    self->ldtp->OnClickLuckDrawBtn();
  });
  GamePlayData::Instance().AddWatchAdsNum(2);
}

ENGINE_REGISTER_COMPONENT(LuckDrawResult, [](auto& t) { t.template Base<engine::Component>(); });
