/*
 * Forwards settings and playback calls through a shared pointer to the tween that the manager also
 * holds, so a change made here acts on the running object. Setters return the handle itself for
 * chaining. Some settings, such as relative, are read when the tween begins, so chain them
 * straight after creating it.
 */
#include "platform/tween/Tweener.h"

#include "platform/tween/Tween.h"

namespace tween {

Tweener& Tweener::SetEase(Ease ease, float overshoot) {
  // The comma joins both assignments into one statement, so the null test covers the two of them.
  if (tween_) tween_->ease = ease, tween_->overshoot = overshoot;
  return *this;
}
Tweener& Tweener::SetLoops(int loops, LoopType type) {
  // Zero rounds are turned into one; -1 passes through unchanged.
  if (tween_) tween_->loops = loops == 0 ? 1 : loops, tween_->loopType = type;
  return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
  if (tween_) tween_->delay = seconds;
  return *this;
}
Tweener& Tweener::SetRelative(bool relative) {
  if (tween_) tween_->relative = relative;
  return *this;
}
Tweener& Tweener::SetBlendable(bool blendable) {
  if (tween_) tween_->blendable = blendable;
  return *this;
}
Tweener& Tweener::SetUnscaledTime(bool unscaled) {
  if (tween_) tween_->unscaledTime = unscaled;
  return *this;
}
Tweener& Tweener::SetAutoKill(bool autoKill) {
  if (tween_) tween_->autoKill = autoKill;
  return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> fn) {
  if (tween_) tween_->onComplete = std::move(fn);
  return *this;
}
Tweener& Tweener::OnUpdate(std::function<void()> fn) {
  if (tween_) tween_->onUpdate = std::move(fn);
  return *this;
}

void Tweener::Kill() {
  if (tween_) tween_->Kill();
}
void Tweener::Pause() {
  if (tween_) tween_->Pause();
}
void Tweener::Play() {
  if (tween_) tween_->Play();
}
void Tweener::Restart(bool includeDelay) {
  if (tween_) tween_->Restart(includeDelay);
}
void Tweener::PlayForward() {
  if (tween_) tween_->PlayForward();
}
void Tweener::PlayBackwards() {
  if (tween_) tween_->PlayBackwards();
}
bool Tweener::IsComplete() const { return tween_ && tween_->complete(); }
// A completed tween that was kept for replay still counts as active, since only a kill ends it.
bool Tweener::IsActive() const { return tween_ && !tween_->killed(); }
bool Tweener::IsPlaying() const { return tween_ && tween_->playing(); }
float Tweener::Duration() const { return tween_ ? tween_->duration : 0.f; }
float Tweener::Elapsed() const { return tween_ ? float(tween_->elapsed()) : 0.f; }

}  // namespace tween
