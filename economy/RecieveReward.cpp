#include "economy/RecieveReward.h"

#include <string>

#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"

namespace {
const char* TypeName(ShopBeSoldType type) {
  switch (type) {
    case ShopBeSoldType::Coin: return "Coin";
    case ShopBeSoldType::Diamond: return "Diamond";
    case ShopBeSoldType::Prop_NoWind: return "Prop_NoWind";
    case ShopBeSoldType::Prop_AddBullet: return "Prop_AddBullet";
  }
  return "Coin";
}
}  // namespace

void RecieveReward::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Image_MiddleContent")) _middleContent = t->gameObject();
  _sureBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Sure");
  _numTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Content");
  _rewradIconImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Reward");
  EventTriggerListener::OnClickAddListener(_sureBtn.get(), [this] { OnSure(); }, true);
}

void RecieveReward::Init(int num, ShopBeSoldType type, std::function<void()> callBack, bool isNeedPop) {
  Callback = std::move(callBack);
  isNeedWindowPop = isNeedPop;
  if (_numTxt) _numTxt->SetText(std::to_string(num));
  if (_rewradIconImg) _rewradIconImg->SetSprite(ResourceManager::GetInstance().GetRecieveRewardIcon(TypeName(type)));
  if (_sureBtn) _sureBtn->gameObject()->SetActive(false);
  if (!_middleContent) return;
  engine::Transform* panel = _middleContent->transform();
  panel->SetLocalScale({0, 0, 0});
  engine::Ref<RecieveReward> self(this);
  tween::Scale(panel, 1.5f, 0.3f).SetEase(tween::Ease::Linear).OnComplete([self, panel] {
    if (!self) return;
    if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_GetCoin);
    tween::Scale(panel, 1.f, 0.1f).SetEase(tween::Ease::Linear).OnComplete([self] {
      if (self && self->_sureBtn) self->_sureBtn->gameObject()->SetActive(true);
    });
  });
}

void RecieveReward::OnSure() {
  if (isNeedWindowPop) {
    if (UIMainController::instance) UIMainController::instance->HttpPop();
    else if (UIGameController::instance) UIGameController::instance->Pop();
  }
  if (auto cb = Callback) cb();
}

ENGINE_REGISTER_COMPONENT(RecieveReward, [](auto& t) { t.template Base<UIBaseWindow>(); });
