/*
 * Runs an endless chain of fades over the child graphics: Glint waits, hides the listed images and
 * fades one in, then FadeEnded hides it, picks the next and starts Glint again. The chain ends for
 * good when Glint finds the game offline or FadeEnded finds the object inactive.
 */
#include "app/widgets/BlingImage.h"

#include <algorithm>

#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {
void SetAlpha(engine::ui::Graphic* g, float a) {
  engine::Color c = g->color();
  c.a = a;
  g->SetColor(c);
}

// Removes the pick from the list, so it cannot be drawn again until it is put back. The list must
// not be empty.
engine::Ref<engine::ui::Graphic> TakeRandom(std::vector<engine::Ref<engine::ui::Graphic>>& list) {
  int i = engine::Random::Range(0, int(list.size()));
  auto picked = list[std::size_t(i)];
  list.erase(list.begin() + i);
  return picked;
}
}  // namespace

void BlingImage::Start() {
  for (engine::Transform* c : transform()->children())
    if (auto* g = c->gameObject()->GetComponent<engine::ui::Graphic>()) {
      _blingImgList.push_back(g);
      SetAlpha(g, g->color().a - 1.f);
    }
  StartRoutine("Glint", Glint(nullptr));
}

// A null image means "pick one". The parameter is taken by value because the coroutine still needs
// it after the wait.
engine::Routine BlingImage::Glint(engine::Ref<engine::ui::Graphic> image) {
  co_await engine::Wait(delayTime);
  if (GamePlayData::Instance().IsOffline()) co_return;
  if (!image && _blingImgList.empty()) co_return;
  for (auto& g : _blingImgList)
    if (g) SetAlpha(g.get(), 0);
  if (!image) image = TakeRandom(_blingImgList);
  if (!image) co_return;
  engine::ui::Graphic* g = image.get();
  // The tween can outlive this component, so the callback checks a Ref instead of using `this`.
  engine::Ref<BlingImage> self(this);
  tween::Fade({[g] { return g->color(); }, [g](const engine::Color& c) { g->SetColor(c); }, g}, 1.f, 0.3f)
      .SetEase(tween::Ease::Linear)
      .OnComplete([self, image] {
        if (self) self->FadeEnded(image);
      });
}

void BlingImage::FadeEnded(engine::Ref<engine::ui::Graphic> image) {
  if (!image || !gameObject()->activeInHierarchy()) return;
  SetAlpha(image.get(), 0);
  if (_blingImgList.empty()) {
    StartRoutine("Glint", Glint(image));
    return;
  }
  // Drawing before putting the old image back prevents an immediate repeat. With A and C listed
  // and B just shown, C may be drawn, leaving A and B.
  auto next = TakeRandom(_blingImgList);
  _blingImgList.push_back(image);
  StartRoutine("Glint", Glint(next));
}

ENGINE_REGISTER_COMPONENT(BlingImage, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_blingImgList", &BlingImage::_blingImgList)
      .Field("delayTime", &BlingImage::delayTime);
});
