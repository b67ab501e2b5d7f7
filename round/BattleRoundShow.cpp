/*
 * Runs a count-down that reschedules itself each second through Invoke. Awake finds the widgets by
 * name, CountDown stores the callback, and each step shows a number or, once none is left, runs
 * the callback and swaps the count-down panel for the distance tip.
 */
#include "round/BattleRoundShow.h"

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/Tweens.h"

void BattleRoundShow::Awake() {
  engine::GameObject* go = gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "CountDownPlane")) _countTimeDownTran = t->gameObject();
  if (_countTimeDownTran)
    _battleNumImg = GameUtility::FindDeepChild<engine::ui::Image>(_countTimeDownTran.get(), "Image_CountDownNum");
  if (auto* t = GameUtility::FindDeepChild(go, "TopTipsDistance")) _topTipsDistance = t->gameObject();
  if (_topTipsDistance) _topTipsDistance->SetActive(false);
}

void BattleRoundShow::CountDown(std::function<void()> cb) {
  callback = std::move(cb);
  CountDownAnimation();
}

void BattleRoundShow::StartCountDown() { CountDownAnimation(); }

void BattleRoundShow::CountDownAnimation() {
  // From 3, three steps show 3, 2 and 1, and the fourth arrives here a second after the 1
  // appeared.
  if (_totalNum <= 0) {
    if (callback) {
      // Taken out and cleared before the call, so it runs once and may itself store a new
      // callback.
      auto cb = std::move(callback);
      callback = nullptr;
      cb();
    }
    if (_countTimeDownTran) _countTimeDownTran->SetActive(false);
    if (_topTipsDistance) _topTipsDistance->SetActive(true);
    CancelInvoke();
    return;
  }
  if (_countTimeDownTran) _countTimeDownTran->SetActive(true);
  if (_battleNumImg) {
    _battleNumImg->SetSprite(ResourceManager::GetInstance().GetScoreNum(_totalNum));
    // Each number starts at five times its size and shrinks to normal within 0.2 seconds.
    _battleNumImg->transform()->SetLocalScale({5, 5, 5});
    tween::Scale(_battleNumImg->transform(), 1.f, 0.2f).SetEase(tween::Ease::Linear);
  }
  --_totalNum;
  Invoke("StartCountDown", 1.f, &BattleRoundShow::StartCountDown);
}

ENGINE_REGISTER_COMPONENT(BattleRoundShow, [](auto& t) { t.template Base<engine::Behaviour>(); });
