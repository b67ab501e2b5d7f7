#pragma once
// A window of the range: one per type, reachable statically, shown and hidden through its own
// Show and Hide (which a window may extend).
#include "app/toolkit/Tav_ComponentSingletonObject.h"
#include "platform/engine/GameObject.h"

template <class T>
class UI_RangeWindow : public Tav_ComponentSingletonObject<T> {
 public:
  virtual void Show() { this->gameObject()->SetActive(true); }
  virtual void Hide() { this->gameObject()->SetActive(false); }
  bool shown() const { return this->gameObject()->activeInHierarchy(); }
};
