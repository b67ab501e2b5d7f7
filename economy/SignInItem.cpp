/*
 * Paints one day cell for the state the window hands it and runs the shake that marks a cell ready
 * to sign. ChangeCurrentState picks the look, Paint applies it to the cell and its children, and
 * StopShake ends the tween held in _tweener. Awake fills the extra rewards, which the window reads
 * when it pays.
 */
#include "economy/SignInItem.h"

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"

void SignInItem::Awake() {
  if (isHasAnotherReward) rewardList = {{ShopBeSoldType::Coin, 5000}, {ShopBeSoldType::Diamond, 20}};
}

void SignInItem::OnDisable() { StopShake(); }

// The shake loops without end, so it must be killed, and a kill can leave the scale between
// values; hence the reset to 1.
void SignInItem::StopShake() {
  if (_tweener.IsActive()) _tweener.Kill();
  _tweener = {};
  transform()->SetLocalScale({1, 1, 1});
}

void SignInItem::Paint(int sprite, bool gray, const engine::Color& color) {
  ResourceManager& rm = ResourceManager::GetInstance();
  // Null is assigned too, which takes the gray off a cell painted gray earlier.
  engine::Material* material = gray ? rm.GetGrayMaterial() : nullptr;
  if (auto* own = GetComponent<engine::ui::Image>()) own->SetSprite(rm.GetSignInItemBg(sprite));
  for (auto* image : gameObject()->GetComponentsInChildren<engine::ui::Image>(true)) image->SetMaterial(material);
  for (auto* text : gameObject()->GetComponentsInChildren<engine::ui::Text>(true)) text->SetColor(color);
  for (auto* outline : gameObject()->GetComponentsInChildren<engine::ui::Outline>(true)) outline->effectColor = color;
}

void SignInItem::ChangeCurrentState(int state) {
  dayState = state;
  auto* total = isHasAnotherReward ? GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Button_TotalReward")
                                   : nullptr;
  // Set back to sprite 1 on each repaint, so that a cell leaving state 2 loses sprite 2; Paint
  // sets only the cell's own sprite.
  if (total) total->SetSprite(ResourceManager::GetInstance().GetSignInItemBg(1));
  switch (state) {
    case 1:
      Paint(1, true, offColor);
      StopShake();
      break;
    case 2:
      Paint(2, false, currentColor);
      if (total) total->SetSprite(ResourceManager::GetInstance().GetSignInItemBg(2));
      // A repaint in state 2 keeps the running shake instead of starting a second one on the same
      // scale.
      if (!_tweener.IsActive())
        _tweener = tween::ShakeScale(transform(), 2, 0.1f, 5, 16, true)
                       .SetEase(tween::Ease::Linear)
                       .SetLoops(-1, tween::LoopType::Restart);
      break;
    default: Paint(1, false, futureColor); break;
  }
}

ENGINE_REGISTER_COMPONENT(SignInItem, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("firstType", &SignInItem::firstType)
      .Field("rewardNum", &SignInItem::rewardNum)
      .Field("offColor", &SignInItem::offColor)
      .Field("currentColor", &SignInItem::currentColor)
      .Field("futureColor", &SignInItem::futureColor)
      .Field("isHasAnotherReward", &SignInItem::isHasAnotherReward);
});
