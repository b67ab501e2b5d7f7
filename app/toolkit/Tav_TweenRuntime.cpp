/*
 * Drives a list of tween entries from one clock. Init prepares the entries, Play notes the start
 * time, and Update turns the time since then into a 0..1 value that PlayAtTime hands to the
 * entries whose window contains it. When a pass is over, StopPlay finishes or starts the next one,
 * depending on the play type.
 */
#include "app/toolkit/Tav_TweenRuntime.h"

#include <algorithm>

#include "platform/engine/HookGuard.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

double Tav_TweenRuntime::Clock() const {
  return lgnoreTimeScale ? engine::Time::time() : engine::Time::realtimeSinceStartup();
}

void Tav_TweenRuntime::NoteTime() { playTimeNote = Clock(); }

void Tav_TweenRuntime::Init() {
  for (Tav_Tween& t : tweens) {
    // Has to come before the entry's Init, which does nothing without an object.
    if (t._isSelf) t._tweenObject = gameObject();
    t.Init();
  }
  // Replaces any startValue set beforehand.
  if (randomStartValue) startValue = engine::Random::Range(0.f, 1.f);
}

void Tav_TweenRuntime::Awake() {
  awoken_ = true;
  Init();
  if (awakePlay) Play();
}

void Tav_TweenRuntime::OnEnable() {
  if (enablePlay && awoken_) Play();
}

void Tav_TweenRuntime::Play() {
  _isPlaying = true;
  _isRewind = false;
  SetEnabled(true);
  NoteTime();
  // Moving the start into the past skips the first part: with a time of 4 and a startValue of 0.25
  // it moves back 1 second, so the pass opens at 0.25. Later loop passes start from 0.
  playTimeNote -= animationTime * startValue;
}

void Tav_TweenRuntime::Rewind() {
  Play();
  // Set after Play, because Play clears it.
  _isRewind = true;
}

// Unlike Play, keeps the rewind flag and ignores startValue.
void Tav_TweenRuntime::PlayAnimation() {
  _isPlaying = true;
  SetEnabled(true);
  NoteTime();
}

float Tav_TweenRuntime::currentTimeValue() {
  if (!_isPlaying) return 0;
  double t = (Clock() - playTimeNote) / std::max(animationTime, 1e-6f);
  // Worked out before StopPlay, so the new start time or flipped direction of the next pass does
  // not change this result.
  float x = float(isPing ? t : 1 - t);
  bool ended = isPing ? t >= 1 : x <= 0;
  if (ended) StopPlay();
  return std::clamp(_isRewind ? 1 - x : x, 0.f, 1.f);
}

void Tav_TweenRuntime::PlayAtTime(float time) {
  for (Tav_Tween& t : tweens) {
    // An entry outside its window is left as it last was.
    if (time < t._minAnimationTime || time > t._maxAnimationTime) continue;
    float span = t._maxAnimationTime - t._minAnimationTime;
    // A window of 0.25 to 0.75 at time 0.5 gives the entry 0.5. A window without length gives 1,
    // its end value.
    t.PlayAtTime(span > 0 ? (time - t._minAnimationTime) / span : 1.f);
  }
}

void Tav_TweenRuntime::StopPlay() {
  switch (playType) {
    case PlayType::Deful:
    case PlayType::One: {
      _isPlaying = false;
      SetEnabled(false);
      auto finish = m_onFinish;
      for (auto& f : finish) engine::GuardCall("tween runner finished", f);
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

void Tav_TweenRuntime::Update() {
  if (_isPlaying) PlayAtTime(currentTimeValue());
}

void Tav_TweenRuntime::SetPreviewValue(float value) {
  // The preview value begins at 0, so a first call with 0 does nothing.
  if (value == _previewValue) return;
  if (_previewValue == 0) Play();
  _previewValue = value;
  PlayAtTime(value);
}

ENGINE_REGISTER_COMPONENT(Tav_TweenRuntime, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("playType", &Tav_TweenRuntime::playType)
      .Field("animationTime", &Tav_TweenRuntime::animationTime)
      .Field("enablePlay", &Tav_TweenRuntime::enablePlay)
      .Field("awakePlay", &Tav_TweenRuntime::awakePlay)
      .Field("lgnoreTimeScale", &Tav_TweenRuntime::lgnoreTimeScale)
      .Field("randomStartValue", &Tav_TweenRuntime::randomStartValue)
      .Field("startValue", &Tav_TweenRuntime::startValue)
      .Field("tweens", &Tav_TweenRuntime::tweens);
});
