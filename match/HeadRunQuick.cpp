/*
 * Rolls two avatar pictures upward in an endless loop, the completion of one slide starting the
 * next. StartRun loads the sprites and takes the first Step; Step tweens one picture, drags the
 * other along one stride below it, and on completion the roles swap. StopRun and OnDestroy end the
 * chain by killing the one tween that drives both pictures.
 */
#include "match/HeadRunQuick.h"

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kStride = 170;
engine::ui::RectTransform* Rect(engine::ui::Image* image) {
  return image ? dynamic_cast<engine::ui::RectTransform*>(image->transform()) : nullptr;
}
}  // namespace

void HeadRunQuick::Awake() {
  _firstImg = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "HeadImage1");
  _secondImg = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "HeadImage2");
}

void HeadRunQuick::OnDestroy() { _runTweener.Kill(); }

void HeadRunQuick::StartRun() {
  _headSpriteList = ResourceManager::GetInstance().GetHeadSprites();
  if (_headSpriteList.empty() || !_firstImg || !_secondImg) return;
  gameObject()->SetActive(true);
  _isContinue = true;
  // An earlier slide is killed first, or two chains would move the same two pictures.
  _runTweener.Kill();
  Step();
}

void HeadRunQuick::StopRun() {
  if (_headSpriteList.empty()) return;
  _isContinue = false;
  _runTweener.Kill();
  gameObject()->SetActive(false);
}

void HeadRunQuick::Step() {
  engine::ui::RectTransform* first = Rect(_firstImg.get());
  engine::ui::RectTransform* second = Rect(_secondImg.get());
  if (!first || !second) return;
  // Roles are read from the first picture's position: after its own slide it is put at -170, which
  // is below -10, so the second moves next; once it has followed up to 0, it moves again.
  bool secondMoves = first->anchoredPosition().y < -10;
  engine::ui::RectTransform* mover = secondMoves ? second : first;
  engine::ui::RectTransform* follower = secondMoves ? first : second;
  engine::ui::Image* moverImage = secondMoves ? _secondImg.get() : _firstImg.get();
  engine::Ref<HeadRunQuick> self(this);
  _runTweener = tween::LocalMoveY(mover, kStride, duration)
                    .SetEase(tween::Ease::Linear)
                    .OnUpdate([mover, follower] {
                      follower->SetAnchoredPosition({0, mover->anchoredPosition().y - kStride});
                    })
                    .OnComplete([self, mover, moverImage] {
                      // StopRun clears the flag, so a completion arriving afterwards starts no
                      // further slide.
                      if (!self || !self->_isContinue) return;
                      mover->SetAnchoredPosition({0, -kStride});
                      const auto& list = self->_headSpriteList;
                      moverImage->SetSprite(list[std::size_t(engine::Random::Range(0, int(list.size())))]);
                      self->Step();
                    });
}

ENGINE_REGISTER_COMPONENT(HeadRunQuick, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("duration", &HeadRunQuick::duration);
});
