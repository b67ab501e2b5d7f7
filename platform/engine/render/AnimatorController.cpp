/*
 * Builds a controller from JSON and answers lookups on it. Read takes the states first, then
 * checks the names that lead between them, then reads the default state, the triggers and the clip
 * list. Its checks matter to the animator, which uses FindState's result as an index without
 * testing for -1. Clips named by path come from Resources, while clips described inline belong to
 * the controller.
 */
#include "platform/engine/render/AnimatorController.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/render/AnimationClip.h"

namespace engine {
namespace {
using nlohmann::json;
}

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

// Linear search; Read refuses repeated names, so at most one state matches.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

std::vector<AnimationClip*> AnimatorController::animationClips() const {
  std::vector<AnimationClip*> out;
  for (auto& c : clips_)
    if (c) out.push_back(c.get());
  return out;
}

std::unique_ptr<AnimatorController> AnimatorController::Read(const json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("states") || !j["states"].is_array())
    ctx.Fail("a controller needs a list of 'states'");
  auto c = std::make_unique<AnimatorController>();
  auto readClip = [&](const json& entry) -> AnimationClip* {
    if (entry.is_string()) {
      std::string path = entry.get<std::string>();
      auto* clip = Resources::Load<AnimationClip>(path);
      if (!clip) ctx.Fail("clip '" + path + "' not found");
      return clip;
    }
    // Reading the clip may change the place used in error messages, so it is put back for later
    // errors in the same entry.
    std::string place = ctx.place;
    auto clip = AnimationClip::Read(entry, ctx);
    ctx.place = place;
    clip->SetName(entry.value("name", "clip"));
    // The vector owns the clip through a pointer, so the address returned stays valid when the
    // vector grows.
    c->ownedClips_.push_back(std::move(clip));
    return c->ownedClips_.back().get();
  };
  std::size_t i = 0;
  for (const json& s : j["states"]) {
    ctx.place = "states[" + std::to_string(i++) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) ctx.Fail("a state needs a 'name'");
    State st;
    st.name = s["name"].get<std::string>();
    if (c->FindState(st.name) >= 0) ctx.Fail("state '" + st.name + "' appears twice");
    if (s.contains("clip") && !s["clip"].is_null()) st.clip = readClip(s["clip"]);
    st.speed = s.contains("speed") ? detail::ReadFloat(s["speed"], ctx) : 1.f;
    // Without its own "loop" a state takes the clip's setting; a state with neither does not loop.
    st.loop = s.contains("loop") ? s["loop"].get<bool>() : (st.clip && st.clip->isLooping());
    st.next = s.value("next", "");
    c->states_.push_back(std::move(st));
  }
  // The default index is 0, so an empty list would leave it pointing at nothing.
  if (c->states_.empty()) ctx.Fail("a controller needs at least one state");
  // Checked only once all states are read, since a state may lead to one listed after it.
  for (auto& st : c->states_)
    if (!st.next.empty() && c->FindState(st.next) < 0) ctx.Fail("state '" + st.name + "' leads to unknown state '" + st.next + "'");
  if (j.contains("defaultState")) {
    c->defaultState_ = c->FindState(j["defaultState"].get<std::string>());
    if (c->defaultState_ < 0) ctx.Fail("unknown default state");
  }
  if (j.contains("triggers")) {
    i = 0;
    for (const json& t : j["triggers"]) {
      ctx.place = "triggers[" + std::to_string(i++) + "]";
      TriggerTransition tr;
      tr.trigger = t.value("trigger", "");
      tr.from = t.value("from", "");
      // "Any" is stored as the empty name, which the animator takes as matching whichever state is
      // current.
      if (tr.from == "Any") tr.from.clear();
      tr.to = t.value("to", "");
      if (tr.trigger.empty()) ctx.Fail("a transition needs a 'trigger'");
      if (c->FindState(tr.to) < 0) ctx.Fail("transition to unknown state '" + tr.to + "'");
      if (!tr.from.empty() && c->FindState(tr.from) < 0) ctx.Fail("transition from unknown state '" + tr.from + "'");
      c->transitions_.push_back(tr);
    }
  }
  if (j.contains("clips")) {
    i = 0;
    for (const json& entry : j["clips"]) {
      ctx.place = "clips[" + std::to_string(i++) + "]";
      c->clips_.emplace_back(readClip(entry));
    }
  } else {
    // Without a "clips" list, gathers the states' clips in order and without repeats: states using
    // A, B, A give A, B.
    for (auto& st : c->states_)
      if (st.clip && std::none_of(c->clips_.begin(), c->clips_.end(), [&](auto& r) { return r.get() == st.clip.get(); }))
        c->clips_.push_back(st.clip);
  }
  ctx.place.clear();
  return c;
}

}  // namespace engine
