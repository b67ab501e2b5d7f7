#pragma once
// Holder of the one app-wide event bus, created on first use and kept for the whole run.
#include <memory>

#include "app/events/EventManager.h"

class EventDispatcher {
 public:
  static EventDispatcher& GetInstance();
  /// The bus; callers write EventDispatcher::GetInstance().eventManagerInstance->TriggerEvent(...).
  EventManager& GetEventManagerInstance() { return *eventManagerInstance; }

  static std::unique_ptr<EventDispatcher> instacne;
  static std::unique_ptr<EventManager> eventManagerInstance;

 private:
  EventDispatcher();
};
