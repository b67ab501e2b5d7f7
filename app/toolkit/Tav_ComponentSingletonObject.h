#pragma once
// One registered component per type T, reachable statically; a later one replaces an earlier one.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

template <class T>
class Tav_ComponentSingletonObject : public engine::Behaviour {
 public:
  /// The registered component, or none (also once it has been destroyed).
  static T* instance() { return dynamic_cast<T*>(instance_.get()); }
  static void SetInstance(engine::Component* c) { instance_ = c; }
  static void Show() {
    if (T* t = instance()) t->gameObject()->SetActive(true);
  }
  static void Hide() {
    if (T* t = instance()) t->gameObject()->SetActive(false);
  }
  void Awake() override { SetInstance(this); }

 private:
  static inline engine::Ref<engine::Component> instance_;
};
