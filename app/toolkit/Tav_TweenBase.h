#pragma once
// Base of the toolkit's single-property tweens: a curve played over a time, once, looped or
// back and forth, on game time or real time.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Curve.h"
#include "platform/engine/GameObject.h"

enum class PlayType { Deful = 0, One = 1, Loop = 2, PingPong = 3 };

class Tav_TweenBase : public engine::Component {
 public:
  Tav_TweenBase();
  std::vector<std::function<void(engine::GameObject*)>> onFinishing;
  PlayType playType = PlayType::Deful;
  engine::AnimationCurve curve;
  float animationTime = 1;
  bool enablePlay = false;
  bool awakePlay = true;
  bool isLocal = true;
  /// Set: game (scaled) time drives the tween; clear: real time.
  bool lgnoreTimeScale = true;
  std::vector<std::function<void()>> m_onFinish;
  float _previewValue = 0;
  bool _isPlaying = false;
  double playTimeNote = 0;
  bool isPing = true;

  /// Shows the tween at blend value `value` (0 start, 1 end).
  virtual void PlayAtTime(float) {}
  virtual void Play();
  virtual void StopPlay();
  void AddOnFinished(std::function<void()> action) { m_onFinish.push_back(std::move(action)); }
  void ClearOnFinished() { m_onFinish.clear(); }
  bool isPlaying() const { return _isPlaying; }
  float previewValue() const { return _previewValue; }
  void NoteTime();
  double Clock() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool awoken_ = false;
};
