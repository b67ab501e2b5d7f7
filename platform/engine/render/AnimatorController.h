#pragma once
// The states an animator moves between: each state plays a clip at a speed; triggers lead from a
// state (or any state) to another; a finished state may lead on by itself. Read from resource
// files (format in docs/resources-3d.md).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

namespace engine {

class AnimationClip;
class LoadContext;

class AnimatorController : public Object {
 public:
  struct State {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    bool loop = false;
    /// The state entered when a non-looping clip ends ("" to hold the last frame).
    std::string next;
  };
  struct TriggerTransition {
    std::string trigger;
    std::string from;  // "" for any state
    std::string to;
  };

  AnimatorController();
  ~AnimatorController() override;
  static std::unique_ptr<AnimatorController> Read(const nlohmann::json& j, LoadContext& ctx);

  const std::vector<State>& states() const { return states_; }
  /// Index of a state by name, or -1.
  int FindState(std::string_view name) const;
  int defaultState() const { return defaultState_; }
  const std::vector<TriggerTransition>& transitions() const { return transitions_; }
  /// The clips in the order the file lists them (its "clips", else the states' clips in order).
  std::vector<AnimationClip*> animationClips() const;

 private:
  std::vector<State> states_;
  std::vector<TriggerTransition> transitions_;
  std::vector<Ref<AnimationClip>> clips_;
  std::vector<std::unique_ptr<AnimationClip>> ownedClips_;
  int defaultState_ = 0;
};

}  // namespace engine
