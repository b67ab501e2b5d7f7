/*
 * Fills the reward window and walks a list of rewards through its single confirm button. Awake
 * finds the widgets that Init then fills and animates. ShowList feeds Init one reward at a time,
 * storing in Callback a step that shows the next one, and OnSure runs that step on each confirm.
 * The window is popped only when isNeedWindowPop is set, which for a list means on its last
 * reward.
 */
#include "economy/RecieveReward.h"

#include <memory>

#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"

namespace {
std::string KindName(ShopBeSoldType type) {
  switch (type) {
    case ShopBeSoldType::Coin: return "Coin";
    case ShopBeSoldType::Diamond: return "Diamond";
    case ShopBeSoldType::Prop_NoWind: return "Prop_NoWind";
    case ShopBeSoldType::Prop_AddBullet: return "Prop_AddBullet";
  }
  return "";
}
}  // namespace

void RecieveReward::Awake() {
  engine::GameObject* go = gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "Image_MiddleContent")) _middleContent = t->gameObject();
  _sureBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Sure");
  _numTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Content");
  _rewradIconImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Reward");
  EventTriggerListener::OnClickAddListener(_sureBtn.get(), [this] { OnSure(); }, true);
}

void RecieveReward::Init(int num, ShopBeSoldType type, std::function<void()> callBack, bool isNeedPop) {
  Callback = std::move(callBack);
  isNeedWindowPop = isNeedPop;
  if (_numTxt) _numTxt->SetText(std::to_string(num));
  if (_rewradIconImg) _rewradIconImg->SetSprite(ResourceManager::GetInstance().GetRecieveRewardIcon(KindName(type)));
  // The button stays hidden until both tweens end, about 0.3 + 0.1 = 0.4 seconds, so a reward
  // cannot be confirmed halfway through its entrance.
  if (_sureBtn) _sureBtn->gameObject()->SetActive(false);
  if (!_middleContent) return;
  engine::Transform* middle = _middleContent->transform();
  middle->SetLocalScale({0, 0, 0});
  engine::Ref<RecieveReward> self(this);
  // The content overshoots to 1.5 times its size, then settles back to 1. Both completion steps
  // test self first, because the window may be gone by the time a tween ends.
  tween::Scale(middle, 1.5f, 0.3f).SetEase(tween::Ease::Linear).OnComplete([self, middle] {
    if (!self) return;
    if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_GetCoin);
    tween::Scale(middle, 1.f, 0.1f).SetEase(tween::Ease::Linear).OnComplete([self] {
      if (self && self->_sureBtn) self->_sureBtn->gameObject()->SetActive(true);
    });
  });
}

void RecieveReward::Init(std::vector<RewardTyeAndNum>& reardList, std::function<void()> callBack) {
  // The window takes the list over: the caller's list is emptied, and the rest is kept here for
  // the next confirm, however long that takes.
  ShowList(std::make_shared<std::vector<RewardTyeAndNum>>(std::move(reardList)), std::move(callBack));
  reardList.clear();
}

void RecieveReward::ShowList(std::shared_ptr<std::vector<RewardTyeAndNum>> list, std::function<void()> callBack) {
  if (list->empty()) {
    // Nothing to show: the window the caller pushed closes and the caller goes on.
    isNeedWindowPop = true;
    Callback = std::move(callBack);
    OnSure();
    return;
  }
  // Read before the erase below, which shortens the list. A list of three gives false, false, true
  // over its three rounds.
  bool isLast = list->size() == 1;
  engine::Log::Info(std::string("RecieveReward list isLast ") + (isLast ? "True" : "False") + " callBack " +
                    (callBack ? "set" : "empty"));
  // Copied out, since the erase destroys the front element.
  RewardTyeAndNum element = list->front();
  list->erase(list->begin());
  std::function<void()> next;
  if (isLast) {
    next = callBack;
  } else {
    engine::Ref<RecieveReward> self(this);
    // The closure shares ownership of the list, so the remaining rewards live as long as Callback
    // holds it.
    next = [self, list, callBack] {
      if (self) self->ShowList(list, callBack);
    };
  }
  // isLast doubles as the pop flag: the window stays open between rewards and closes on the final
  // confirm.
  Init(element.num, element.type, std::move(next), isLast);
}

RecieveReward* RecieveReward::Show(int num, ShopBeSoldType type, std::function<void()> callBack) {
  if (UIMainController::instance)
    UIMainController::instance->HttpPush(UIType::RecieveRewardPlane);
  else if (UIGameController::instance)
    UIGameController::instance->Push(UIType::RecieveRewardPlane);
  else
    return nullptr;
  // Looked up only after the push, which is what brings the window up. The result is null when the
  // window or its RecieveReward component is not found.
  UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane);
  auto* popup = w ? w->GetComponent<RecieveReward>() : nullptr;
  if (popup) popup->Init(num, type, std::move(callBack), true);
  return popup;
}

void RecieveReward::OnSure() {
  if (isNeedWindowPop) {
    if (UIMainController::instance)
      UIMainController::instance->HttpPop();
    else if (UIGameController::instance)
      UIGameController::instance->Pop();
  }
  // Runs a copy, because a list step calls Init, which assigns Callback while the step is still
  // executing. It comes after the pop, so a window pushed by the callback is not the one that pop
  // was meant for.
  if (auto cb = Callback) cb();
}

ENGINE_REGISTER_COMPONENT(RecieveReward, [](auto& t) { t.template Base<UIBaseWindow>(); });
