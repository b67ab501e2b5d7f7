#pragma once
// Components that record their hooks, shared by the engine tests.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"

namespace enginetest {

/// Every hook call, as "<object>.<hook>".
std::vector<std::string>& Calls();

class Recorder : public engine::Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (noteUpdates) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& hook) { Calls().push_back(gameObject()->name() + "." + hook); }
  int updates = 0;
  bool noteUpdates = false;
  int value = 0;
  engine::Ref<engine::GameObject> other;
  engine::Ref<Recorder> peer;
  void Poke() { Note("Poke"); }
  void PokeWith(int v) { Note("Poke" + std::to_string(v)); }
};

/// Starts before everything else.
class EarlyRecorder : public Recorder {};
/// Starts after everything else.
class LateRecorder : public Recorder {};

/// Throws from a hook chosen by name.
class Thrower : public engine::Behaviour {
 public:
  std::string hook;
  void Awake() override { Maybe("Awake"); }
  void Start() override { Maybe("Start"); }
  void Update() override { Maybe("Update"); }
  void Maybe(const char* h) {
    if (hook == h) throw std::runtime_error(std::string("boom in ") + h);
  }
};

}  // namespace enginetest
