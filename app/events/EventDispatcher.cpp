#include "app/events/EventDispatcher.h"

#include "platform/engine/Engine.h"

std::unique_ptr<EventDispatcher> EventDispatcher::instacne;
std::unique_ptr<EventManager> EventDispatcher::eventManagerInstance;

namespace {
// A run of the engine starts with an empty bus: listeners of the last run's objects are gone.
const bool registered = engine::Engine::AddResetHook([] {
  EventDispatcher::instacne.reset();
  EventDispatcher::eventManagerInstance.reset();
});
}  // namespace

EventDispatcher::EventDispatcher() { eventManagerInstance = std::make_unique<EventManager>(); }

EventDispatcher& EventDispatcher::GetInstance() {
  if (!instacne) instacne.reset(new EventDispatcher());
  return *instacne;
}
