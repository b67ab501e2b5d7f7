/*
 * Steps the shared list of running tweens from an engine system that is registered during static
 * initialisation. Add picks one of two lists depending on whether a step is in progress; Update
 * advances the main list, drops killed tweens and then merges the waiting ones. A reset hook
 * empties both lists.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"

namespace tween {
namespace {
const bool g_system [[maybe_unused]] = engine::Engine::AddSystem(engine::Phase::Tweens, "tween", [] {
  TweenManager::Get().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
});
const bool g_reset [[maybe_unused]] = engine::Engine::AddResetHook([] { TweenManager::Get().Clear(); });
}  // namespace

TweenManager& TweenManager::Get() {
  static TweenManager m;
  return m;
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return;
  (updating_ ? pending_ : active_).push_back(std::move(tween));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  updating_ = true;
  // Callbacks may add tweens (they go to pending_) but never touch active_ itself.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Tween& t = *active_[i];
    t.Advance(t.unscaledTime ? unscaledDelta : scaledDelta);
  }
  updating_ = false;
  // Removal waits until the loop is over, so the indices stay valid while a callback kills tweens.
  std::erase_if(active_, [](const std::shared_ptr<Tween>& t) { return t->killed(); });
  if (!pending_.empty()) {
    active_.insert(active_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
  }
}

void TweenManager::Clear() {
  active_.clear();
  // Tweens that were still waiting to join must go too, or they would survive the reset.
  pending_.clear();
  updating_ = false;
}

}  // namespace tween
