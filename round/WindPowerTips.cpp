#include "round/WindPowerTips.h"

#include "app/utility/GameUtility.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

namespace {
engine::ui::RectTransform* Rect(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}

tween::Property<engine::Vector2> Anchored(engine::ui::RectTransform* rt) {
  return {[rt] { return rt->anchoredPosition(); }, [rt](const engine::Vector2& v) { rt->SetAnchoredPosition(v); }, rt};
}
}  // namespace

void WindPowerTips::Start() {
  if (auto* arrow = GameUtility::FindDeepChild(gameObject(), "windPowerArrowImage"))
    _arrowAnimation = arrow->gameObject()->GetComponent<tween::TweenAnimation>();
  if (auto* rt = Rect(this)) _selfPosition = rt->anchoredPosition();
  gameObject()->SetActive(false);
}

void WindPowerTips::SetArrow(engine::Vector2 p) {
  if (_arrowAnimation)
    if (auto* rt = Rect(_arrowAnimation.get())) rt->SetAnchoredPosition(p);
}

void WindPowerTips::StartAnimation(bool isBig) {
  SetArrow({0, 0});
  StopRoutine("DelayTime");
  transform()->SetLocalScale(engine::Vector3(isBig ? 1.f : kBigScale));
  if (auto* rt = Rect(this)) rt->SetAnchoredPosition(isBig ? _selfPosition : kBigPosition);
  if (isBig) {
    DoTweener(true);
    return;
  }
  SetArrow({_arrowPositionXFrom, 0});
  if (_arrowAnimation) _arrowAnimation->Restart();
  StartRoutine("DelayTime", DelayTime(this));
}

engine::Routine WindPowerTips::DelayTime(engine::Ref<WindPowerTips> self) {
  co_await engine::Wait(self->_waitTime);
  if (self) self->DoTweener(false);
}

void WindPowerTips::DoTweener(bool isBig) {
  auto* rt = Rect(this);
  if (!rt) return;
  _selfPositionTweener =
      tween::AnchorPos(Anchored(rt), isBig ? kBigPosition : _selfPosition, kTweenSeconds).SetEase(tween::Ease::Linear);
  engine::Ref<WindPowerTips> self(this);
  _selfScaleTweener = tween::Scale(transform(), isBig ? kBigScale : 1.f, kTweenSeconds).SetEase(tween::Ease::Linear);
  if (isBig)
    _selfScaleTweener.OnComplete([self] {
      if (!self || !GameUtility::ist) return;
      GameUtility::ist->DelayTime(1.f, [self] {
        if (self) self->gameObject()->SetActive(false);
      });
    });
}

void WindPowerTips::Clear() {
  transform()->SetLocalScale({1, 1, 1});
  if (auto* rt = Rect(this)) rt->SetAnchoredPosition({0, 0});
  gameObject()->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(WindPowerTips, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("_arrowPositionXFrom", &WindPowerTips::_arrowPositionXFrom)
      .Field("_waitTime", &WindPowerTips::_waitTime);
});
