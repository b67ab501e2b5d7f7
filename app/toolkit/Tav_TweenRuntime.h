#pragma once
// Plays a list of timed tween entries on other objects over one pass of its own time.
#include <functional>
#include <vector>

#include "app/toolkit/Tav_Tween.h"
#include "app/toolkit/Tav_TweenBase.h"
#include "platform/engine/Component.h"

class Tav_TweenRuntime : public engine::Component {
 public:
  std::vector<std::function<void()>> m_onFinish;
  PlayType playType = PlayType::Deful;
  float animationTime = 1;
  bool enablePlay = false;
  bool awakePlay = true;
  /// Set: game (scaled) time; clear: real time.
  bool lgnoreTimeScale = true;
  bool randomStartValue = false;
  float startValue = 0;
  double playTimeNote = 0;
  bool isPing = true;
  float _previewValue = 0;
  std::vector<Tav_Tween> tweens;
  bool _isPlaying = false, _isRewind = false;

  void Init();
  void Play();
  void Rewind();
  void PlayAnimation();
  void PlayAtTime(float time);
  void StopPlay();
  void AddOnFinished(std::function<void()> action) { m_onFinish.push_back(std::move(action)); }
  void ClearOnFinished() { m_onFinish.clear(); }
  Tav_Tween* firstTween() { return tweens.empty() ? nullptr : &tweens[0]; }
  Tav_Tween* secondTween() { return tweens.size() < 2 ? nullptr : &tweens[1]; }
  template <class V>
  void SetFirstTweenValue(const V& from, const V& to) {
    if (Tav_Tween* t = firstTween()) t->SetValue(from, to);
  }
  void SetSecondTweenValue(float from, float to) {
    if (Tav_Tween* t = secondTween()) t->SetValue(from, to);
  }
  bool isPlaying() const { return _isPlaying; }
  /// The runner's time in 0..1 now (ends the pass when it is over).
  float currentTimeValue();
  /// Shows the runner at `value`, starting it first when the last preview was 0.
  void SetPreviewValue(float value);
  float previewValue() const { return _previewValue; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void NoteTime();
  double Clock() const;
  bool awoken_ = false;
};
