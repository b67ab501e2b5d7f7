/*
 * Plays one controller state at a time on a game object. Play and SetTrigger only record requests;
 * Advance picks the state up from them, moves the clock, fires the clip's events and then samples
 * the pose once. Enabling or changing the controller sets the state to -1, and the next Advance
 * enters the default state. Requests survive that reset. TickAll drives the animators in the live
 * list.
 */
#include "platform/engine/render/Animator.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/AnimationClip.h"
#include "platform/engine/render/AnimatorController.h"
#include "platform/engine/render/LiveList.h"

namespace engine {
namespace {
const bool g_system [[maybe_unused]] = Engine::AddSystem(Phase::Tweens, "animators", [] { Animator::TickAll(); });
}

Animator::Animator() = default;
Animator::~Animator() { LiveList<Animator>::Get().Remove(this); }

void Animator::OnEnable() {
  LiveList<Animator>::Get().Add(this);
  // Like a fresh bind: back to the default state.
  state_ = -1;
  firstStep_ = true;
}
void Animator::OnDisable() { LiveList<Animator>::Get().Remove(this); }

AnimatorController* Animator::runtimeAnimatorController() const { return controller_.get(); }
void Animator::SetRuntimeAnimatorController(AnimatorController* c) {
  controller_ = c;
  state_ = -1;
  firstStep_ = true;
}

void Animator::Play(std::string_view state, int, float normalizedTime) {
  pendingPlay_ = std::make_pair(std::string(state), normalizedTime);
}
// The set holds a name once, so setting a trigger twice before it is used still causes one
// transition.
void Animator::SetTrigger(std::string_view name) { triggers_.emplace(name); }
void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}
bool Animator::HasState(std::string_view state) const { return controller_ && controller_->FindState(state) >= 0; }

AnimationClip* Animator::clip() const {
  if (!controller_ || state_ < 0) return nullptr;
  return controller_->states()[std::size_t(state_)].clip.get();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!controller_ || state_ < 0) return info;
  auto& st = controller_->states()[std::size_t(state_)];
  info.name = st.name;
  info.speed = st.speed;
  info.loop = st.loop;
  AnimationClip* c = clip();
  info.length = c ? c->length() : 0.f;
  // With 2 passes done and 0.5 s into a 2 s clip this gives 2.25. A state whose clip is missing or
  // has no length counts as one full pass.
  info.normalizedTime = float(passes_) + (info.length > 0 ? time_ / info.length : 1.f);
  return info;
}

void Animator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  passes_ = 0;
  finished_ = false;
  firstStep_ = true;
}

void Animator::Advance(float dt) {
  if (!controller_) return;
  if (state_ < 0) Enter(controller_->defaultState(), 0);
  if (pendingPlay_) {
    int s = controller_->FindState(pendingPlay_->first);
    if (s < 0) {
      Log::Warning("Animator on " + gameObject()->name() + ": no state '" + pendingPlay_->first + "'");
    } else {
      AnimationClip* c = controller_->states()[std::size_t(s)].clip.get();
      float len = c ? c->length() : 0.f;
      Enter(s, std::clamp(pendingPlay_->second, 0.f, 1.f) * len);
    }
    pendingPlay_.reset();
  }
  // Runs after a pending Play, so `from` is matched against the state just entered and a
  // transition overrides that Play. The first match in list order wins and uses up its trigger;
  // other triggers wait for a later Advance.
  for (auto& t : controller_->transitions()) {
    if (!triggers_.count(t.trigger)) continue;
    if (!t.from.empty() && controller_->states()[std::size_t(state_)].name != t.from) continue;
    triggers_.erase(triggers_.find(t.trigger));
    Enter(controller_->FindState(t.to), 0);
    break;
  }

  // Events call methods that may destroy this animator, so this ref is tested on each turn and
  // before the pose is sampled.
  Ref<Animator> self(this);
  GameObject* go = gameObject();
  // Events fire over [from, to) of each pass; the first step of a pass includes its start.
  float step = dt * speed_ * controller_->states()[std::size_t(state_)].speed;
  // Each turn covers one pass or one state. The limit ends chains that never use up the step, such
  // as zero-length clips leading to each other; time left after 64 turns is dropped.
  for (int guard = 0; guard < 64 && self; ++guard) {
    auto& st = controller_->states()[std::size_t(state_)];
    AnimationClip* c = st.clip.get();
    float len = c ? c->length() : 0.f;
    if (!c || finished_) break;
    float from = time_, to = time_ + step;
    if (step <= 0 && !firstStep_) break;
    firstStep_ = false;
    if (to < len || (step <= 0)) {
      c->FireEvents(go, from, to, false);
      time_ = to;
      break;
    }
    // At 0.9 s of a 1 s clip with a step of 0.3, this fires 0.9 to 1, then goes round again with
    // 0.2 from the start. A zero-length clip would never shrink the step, so it takes the ending
    // path below.
    if (st.loop && len > 0) {
      c->FireEvents(go, from, len, false);
      step = to - len;
      time_ = 0;
      ++passes_;
      firstStep_ = true;
      if (step <= 0) break;
      continue;
    }
    c->FireEvents(go, from, len, true);
    time_ = len;
    finished_ = true;
    if (!st.next.empty()) {
      // Takes the old state's speed out of the overshoot so the new one can be applied: 0.2 s over
      // at speed 2 is 0.1, which at speed 0.5 becomes 0.05.
      float left = (to - len) / std::max(st.speed, 1e-6f);
      Enter(controller_->FindState(st.next), 0);
      step = left * controller_->states()[std::size_t(state_)].speed;
      continue;
    }
    break;
  }
  if (!self) return;
  if (AnimationClip* c = clip()) c->SampleAnimation(go, time_);
}

void Animator::TickAll() {
  // Events may enable, disable or destroy animators, so the loop runs over a copy and skips those
  // no longer in the live list.
  for (Animator* a : LiveList<Animator>::Get().Snapshot()) {
    if (!LiveList<Animator>::Get().Contains(a)) continue;
    a->Advance(a->unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

ENGINE_REGISTER_COMPONENT(Animator, [](auto& t) {
  t.template Base<Component>()
      .Field("controller", &Animator::controller_)
      .Field("speed", &Animator::speed_)
      .Field("unscaledTime", &Animator::unscaledTime_);
});

}  // namespace engine
