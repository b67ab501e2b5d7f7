#pragma once
// Plays the states of a controller on its object. Requests made during a frame (Play, triggers)
// take effect when animators advance, after Update: of several Play calls in one frame the last
// wins; a trigger stays set until a transition uses it.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace engine {

class AnimatorController;
class AnimationClip;

struct AnimatorStateInfo {
  std::string name;
  /// Passes completed plus the fraction of the current one.
  float normalizedTime = 0;
  /// Seconds of the state's clip.
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  AnimatorController* runtimeAnimatorController() const;
  void SetRuntimeAnimatorController(AnimatorController* c);
  /// Multiplies the playback rate; 0 freezes the pose and the events.
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

  /// Restarts `state` at `normalizedTime` (0..1 of its clip) when animators next advance.
  /// `layer` is accepted for familiarity; there is one layer.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasState(std::string_view state) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  /// Advances this animator by `dt` seconds (the frame phase calls it; tests may too).
  void Advance(float dt);
  /// Advances every live animator by the frame's time.
  static void TickAll();

  void OnEnable() override;
  void OnDisable() override;

  // Serialised.
  Ref<AnimatorController> controller_;
  float speed_ = 1;
  /// Plays on real time instead of scaled time.
  bool unscaledTime_ = false;

 private:
  void Enter(int state, float time);
  AnimationClip* clip() const;
  int state_ = -1;
  float time_ = 0;  // seconds into the current pass
  int passes_ = 0;
  bool finished_ = false;
  bool firstStep_ = true;
  std::optional<std::pair<std::string, float>> pendingPlay_;
  std::set<std::string, std::less<>> triggers_;
};

}  // namespace engine
