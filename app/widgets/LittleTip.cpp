/*
 * Two text lines share one running tip index. Enabling fills both and starts the Scroll routine,
 * which repeatedly tweens each line upward; when a move completes, MoveEnded sends the line that
 * left the top back to the bottom with the next tip. Disabling stops the routine.
 */
#include "app/widgets/LittleTip.h"

#include "app/utility/GameUtility.h"
#include "data/GamePlayData.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {
engine::ui::RectTransform* RectOf(engine::ui::Text* t) {
  return t ? dynamic_cast<engine::ui::RectTransform*>(t->transform()) : nullptr;
}
}  // namespace

void LittleTip::Awake() {
  _firstTipTxt = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_FirstTip");
  _secondTipTxt = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_SecondTip");
  tipsList = GamePlayData::Instance().littleTipsList;
}

void LittleTip::OnEnable() {
  // Read on every enable, so a language change shows the next time the ticker is enabled.
  _sysLanguage = int(GamePlayData::Instance().gameLanguage);
  Fill(_firstTipTxt);
  Fill(_secondTipTxt);
  StartRoutine("Scroll", Scroll());
}

void LittleTip::OnDisable() { StopRoutine("Scroll"); }

void LittleTip::Fill(engine::ui::Text* text) {
  if (tipsList.empty() || !text) return;
  // Wraps to the first tip after the last. The index survives disabling, so the sequence continues
  // instead of restarting.
  if (tipIndex >= int(tipsList.size())) tipIndex = 0;
  const GameLittleTips& tip = tipsList[std::size_t(tipIndex)];
  text->SetText(_sysLanguage == int(GameLanguage::Chinese) ? tip.chineseTips : tip.englishTips);
  ++tipIndex;
}

engine::Routine LittleTip::Scroll() {
  // The completion callback checks this reference before using the ticker, which may be gone when
  // a tween ends.
  engine::Ref<LittleTip> self(this);
  // Every three seconds both lines move up one place; the routine ends with its host.
  for (;;) {
    co_await engine::Wait(3.f);
    for (engine::ui::Text* text : {_firstTipTxt, _secondTipTxt}) {
      engine::ui::RectTransform* rt = RectOf(text);
      if (!rt) continue;
      tween::AnchorPosY({[rt] { return rt->anchoredPosition(); }, [rt](const engine::Vector2& v) { rt->SetAnchoredPosition(v); }, rt},
                        moveFloatY, moveTime)
          .SetRelative()
          .SetEase(tween::Ease::Linear)
          .OnComplete([self, text] {
            if (self) self->MoveEnded(text);
          });
    }
  }
}

void LittleTip::MoveEnded(engine::ui::Text* text) {
  engine::ui::RectTransform* rt = RectOf(text);
  // Only the line that has left the top is recycled. With a step of 60, lines at 0 and -60 end at
  // 60 and 0: the first is above 30 and goes back to -60, the second stays.
  if (!rt || rt->anchoredPosition().y <= moveFloatY / 2) return;
  rt->SetAnchoredPosition({68, -moveFloatY});
  Fill(text);
}

ENGINE_REGISTER_COMPONENT(LittleTip, [](auto& t) {
  t.template Base<engine::Component>().Field("moveFloatY", &LittleTip::moveFloatY);
});
