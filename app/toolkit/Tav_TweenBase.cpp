/*
 * Runs a tween's clock and turns elapsed time into a blend value. Play notes the start time and
 * enables the component; Update measures from that note, sends the value through the curve to the
 * virtual PlayAtTime, and calls StopPlay at the end of a pass. StopPlay either finishes or notes a
 * new start for the next pass.
 */
#include "app/toolkit/Tav_TweenBase.h"

#include <algorithm>

#include "platform/engine/HookGuard.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

Tav_TweenBase::Tav_TweenBase() : curve(engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

double Tav_TweenBase::Clock() const {
  return lgnoreTimeScale ? engine::Time::time() : engine::Time::realtimeSinceStartup();
}

void Tav_TweenBase::NoteTime() { playTimeNote = Clock(); }

void Tav_TweenBase::Awake() {
  // OnEnable tests this flag, so enabling the component starts nothing before Awake has run.
  awoken_ = true;
  if (awakePlay) Play();
}

void Tav_TweenBase::OnEnable() {
  if (enablePlay && awoken_) Play();
}

void Tav_TweenBase::Play() {
  _isPlaying = true;
  NoteTime();
  SetEnabled(true);
}

void Tav_TweenBase::StopPlay() {
  switch (playType) {
    case PlayType::Deful:
    case PlayType::One: {
      // The state is cleared before the listeners run, so one of them can call Play and the
      // restart stays in force.
      _isPlaying = false;
      SetEnabled(false);
      // Looping over a copy lets a listener add or clear listeners without upsetting the loop.
      auto finish = m_onFinish;
      for (auto& f : finish) engine::GuardCall("tween finished", f);
      auto objectFinish = onFinishing;
      for (auto& f : objectFinish) engine::GuardCall("tween finished", [&] { f(gameObject()); });
      break;
    }
    case PlayType::Loop:
      NoteTime();
      break;
    case PlayType::PingPong:
      NoteTime();
      isPing = !isPing;
      break;
  }
}

void Tav_TweenBase::Update() {
  if (!_isPlaying) return;
  // The lower bound avoids a division by zero when the time is 0 or less.
  double t = (Clock() - playTimeNote) / std::max(animationTime, 1e-6f);
  // A backward pass counts down: a quarter of the way through, x is 0.75.
  float x = float(isPing ? t : 1 - t);
  bool ended = isPing ? t >= 1 : x <= 0;
  // The pass's last value first, then the finish: a listener that starts the next pass (a
  // bullet's next leg) is not overwritten by the end of the one just over.
  PlayAtTime(curve.Evaluate(std::clamp(x, 0.f, 1.f)));
  if (ended) StopPlay();
}

ENGINE_REGISTER_ENUM(PlayType, {{"Deful", 0}, {"One", 1}, {"Loop", 2}, {"PingPong", 3}});

ENGINE_REGISTER_COMPONENT(Tav_TweenBase, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("playType", &Tav_TweenBase::playType)
      .Field("curve", &Tav_TweenBase::curve)
      .Field("animationTime", &Tav_TweenBase::animationTime)
      .Field("enablePlay", &Tav_TweenBase::enablePlay)
      .Field("awakePlay", &Tav_TweenBase::awakePlay)
      .Field("isLocal", &Tav_TweenBase::isLocal)
      .Field("lgnoreTimeScale", &Tav_TweenBase::lgnoreTimeScale);
});
