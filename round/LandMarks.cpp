#include "round/LandMarks.h"

#include <charconv>

#include "app/utility/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

engine::Ref<LandMarks> LandMarks::instace;

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { LandMarks::instace.reset(); });
}  // namespace

void LandMarks::Awake() {
  instace = this;
  // A bad marker ends the whole set-up there, as a failed creation step would.
  if (!Collect(GameUtility::FindDeepChild(gameObject(), "LeftLandMark"), _leftLandMarks)) return;
  Collect(GameUtility::FindDeepChild(gameObject(), "RightLandMark"), _rightLandMarks);
}

bool LandMarks::Collect(engine::Transform* side, std::map<int, engine::Ref<engine::Transform>>& out) {
  if (!side) return true;
  for (engine::Transform* child : side->children()) {
    const std::string& name = child->gameObject()->name();
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // A name that is not a decimal number, or a repeated one, ends the collection of this side.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty() || out.count(n)) {
      engine::Log::Error("Distance marker '" + name + "' is not a unique decimal number");
      return false;
    }
    out[n] = child;
  }
  return true;
}

void LandMarks::UpdateLandMarksState(int distance) {
  for (auto* side : {&_leftLandMarks, &_rightLandMarks})
    for (auto& [n, marker] : *side)
      if (marker) marker->gameObject()->SetActive(distance >= n);
}

ENGINE_REGISTER_COMPONENT(LandMarks, [](auto& t) { t.template Base<engine::Behaviour>(); });
