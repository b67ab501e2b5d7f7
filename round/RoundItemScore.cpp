/*
 * Fills one result row and plays its entrance. Init finds the texts and the light by name, writes
 * scores and colours, and schedules Grow, which widens the row from nothing. When that tween ends,
 * the score animations restart and the light fades in and out until LightOff stops it. Init has to
 * come first, because Grow relies on the scale and references it stores.
 */
#include "round/RoundItemScore.h"

#include <fmt/format.h>

#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

namespace {
tween::TweenAnimation* AnimationOf(const engine::Ref<engine::ui::Text>& text) {
  return text ? text->gameObject()->GetComponent<tween::TweenAnimation>() : nullptr;
}
}  // namespace

std::string RoundItemScore::ScoreText(int value, int roundNum) {
  // In the first three rounds even a negative value is printed as it is. From index 3 on, 123456
  // becomes 12.35cm.
  if (roundNum < 3) return std::to_string(value);
  if (value < 0) return "-cm";
  return fmt::format("{:.2f}cm", double(value) / 10000.0);
}

void RoundItemScore::Init(int selfScore, int networkScore, SettlementMode mode, int roundNum) {
  engine::GameObject* go = gameObject();
  // The scale found the first time: a row shown again must not take its collapsed width.
  if (!_scaleTaken) {
    _selfScaleX = transform()->localScale().x;
    _scaleTaken = true;
  }
  _selfScoreTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_SelfScore");
  _networkScoreTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_NetWorkScore");
  _lightImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_lighting");
  if (_lightImg) {
    // An earlier showing ends with the light disabled, so it is enabled again, at zero alpha to
    // keep it invisible until the fade.
    _lightImg->SetEnabled(true);
    _lightImg->SetColor({1, 1, 1, 0});
  }

  if (_selfScoreTxt) {
    _selfScoreTxt->SetText(ScoreText(selfScore, roundNum));
    // Only the losing side turns white; a mode that is neither Win nor Lose leaves both scores
    // yellow.
    _selfScoreTxt->SetColor(mode == SettlementMode::Lose ? engine::Color::white() : engine::Color::yellow());
  }
  if (_networkScoreTxt) {
    _networkScoreTxt->SetText(ScoreText(networkScore, roundNum));
    _networkScoreTxt->SetColor(mode == SettlementMode::Win ? engine::Color::white() : engine::Color::yellow());
  }
  // Drops a call still waiting from an earlier Init, so the entrance is not played twice.
  CancelInvoke("Grow");
  Invoke("Grow", 0.1f, &RoundItemScore::Grow);
}

void RoundItemScore::Grow() {
  engine::Transform* t = transform();
  engine::Vector3 s = t->localScale();
  // A row at its stored width gets an x scale of zero here, and the tween below brings it back to
  // that width.
  t->SetLocalScale({s.x - _selfScaleX, s.y, s.z});
  if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_SettleRoundScore);
  engine::Ref<RoundItemScore> self(this);
  tween::ScaleX(t, _selfScaleX, 0.15f).OnComplete([self] {
    if (!self) return;
    tween::TweenAnimation* mine = AnimationOf(self->_selfScoreTxt);
    if (mine) mine->Restart();
    if (tween::TweenAnimation* theirs = AnimationOf(self->_networkScoreTxt)) theirs->Restart();
    engine::ui::Image* light = self->_lightImg.get();
    if (!light) return;
    const float d = mine ? mine->duration : 0.25f;
    // Ends a fade left from an earlier showing, so two loops don't drive the same colour.
    self->_lightFade.Kill();
    self->_lightFade =
        tween::Fade({[light] { return light->color(); }, [light](const engine::Color& c) { light->SetColor(c); }, light},
                    1.f, d)
            .SetEase(tween::Ease::Linear)
            .SetLoops(-1, tween::LoopType::Yoyo);
    // One pass up and one back take 2 × d, so the endless loop is cut after a single blink: with
    // the fallback of 0.25, after half a second.
    self->Invoke("LightOff", 2.f * d, [self] {
      if (!self) return;
      self->_lightFade.Kill();
      if (self->_lightImg) self->_lightImg->SetEnabled(false);
    });
  });
}

ENGINE_REGISTER_COMPONENT(RoundItemScore, [](auto& t) { t.template Base<engine::Behaviour>(); });
