/*
 * Declares a component that carries pointer delegates for its object, together with static helpers
 * that wire callables to buttons, toggles and event triggers. The typed overloads bind their
 * arguments into a callable without parameters and pass it to the plain overload, which keeps the
 * target check and the click sound in one place. Arguments are copied when the wiring is done, so
 * later changes to the caller's variables are not seen.
 */
#pragma once
// Wires actions to buttons in code; a click plays the shared click sound before the action.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Toggle.h"

// Inherits the pointer interfaces so that events on its object can reach it; the overrides hand
// them on to the matching delegate.
class EventTriggerListener : public engine::Component,
                             public engine::ui::IPointerClickHandler,
                             public engine::ui::IPointerEnterHandler,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerExitHandler,
                             public engine::ui::IPointerUpHandler {
 public:
  using Delegate = std::function<void(engine::GameObject* go, engine::Vector3 pos)>;
  // Given to the delegates as it stands; no method of this class updates it from the pointer.
  engine::Vector3 pos{0, 0, 0};
  // Each holds a single callable, so assigning a new one replaces the former instead of adding to
  // it.
  Delegate onClick, onEnter, onPointDown, onExit, onUp;

  // With a std::function<void()>, a bool in third place is the audio flag: passing false wires a
  // silent button.
  static void OnClickAddListener(engine::ui::Button* button, std::function<void()> listener,
                                 bool isNeedClickAudio = true);
  // T is deduced from both `listener` and `p1`, so a bare lambda does not match and the types must
  // agree exactly. With a std::function<void(bool)>, a bool in third place is `p1`, not the audio
  // flag.
  template <class T>
  static void OnClickAddListener(engine::ui::Button* button, std::function<void(T)> listener, T p1,
                                 bool isNeedClickAudio = true) {
    // The lambda is no std::function, so deduction fails for the templates and the call lands on
    // the plain overload instead of recursing.
    OnClickAddListener(button, [listener = std::move(listener), p1] { listener(p1); }, isNeedClickAudio);
  }
  // Both values follow the listener: passing 3 and 7 makes a click call listener(3, 7).
  template <class T1, class T2>
  static void OnClickAddListener(engine::ui::Button* button, std::function<void(T1, T2)> listener, T1 p1, T2 p2,
                                 bool isNeedClickAudio = true) {
    OnClickAddListener(button, [listener = std::move(listener), p1, p2] { listener(p1, p2); }, isNeedClickAudio);
  }
  static void OnToggleValueChangedListener(engine::ui::Toggle* toggle, std::function<void(bool)> listener,
                                           bool isNeedClickAudio = true);
  /// The listener of `go`, added when missing.
  static EventTriggerListener* Get(engine::GameObject* go);
  /// The engine event trigger of `go`, added when missing.
  static engine::ui::EventTrigger* GetEventTrigger(engine::GameObject* go);
  /// Runs `listener` on pointer events of `type` on `go` (the event data is not passed on).
  static void AddEventListener(engine::ui::EventTriggerType type, engine::GameObject* go,
                               std::function<void()> listener);
  // Binds as the click version does: with a `p1` of 5, an event of `type` calls listener(5).
  template <class T>
  static void AddEventListener(engine::ui::EventTriggerType type, engine::GameObject* go,
                               std::function<void(T)> listener, T p1) {
    AddEventListener(type, go, [listener = std::move(listener), p1] { listener(p1); });
  }
  template <class T1, class T2>
  static void AddEventListener(engine::ui::EventTriggerType type, engine::GameObject* go,
                               std::function<void(T1, T2)> listener, T1 p1, T2 p2) {
    AddEventListener(type, go, [listener = std::move(listener), p1, p2] { listener(p1, p2); });
  }
  // Three is the largest number of bound values offered here; for more, capture them in a lambda
  // and use the plain overload.
  template <class T1, class T2, class T3>
  static void AddEventListener(engine::ui::EventTriggerType type, engine::GameObject* go,
                               std::function<void(T1, T2, T3)> listener, T1 p1, T2 p2, T3 p3) {
    AddEventListener(type, go, [listener = std::move(listener), p1, p2, p3] { listener(p1, p2, p3); });
  }

  void OnPointerClick(engine::ui::PointerEventData&) override;
  void OnPointerEnter(engine::ui::PointerEventData&) override;
  void OnPointerDown(engine::ui::PointerEventData&) override;
  void OnPointerExit(engine::ui::PointerEventData&) override;
  void OnPointerUp(engine::ui::PointerEventData&) override;
};
