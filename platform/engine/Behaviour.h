#pragma once
// The base of game scripts: a component that can schedule invokes and host routines.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  /// Calls `fn` once after `delay` seconds of scaled time. Keeps running while the object is
  /// inactive; dies with the component.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  template <class T>
  void Invoke(std::string name, float delay, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    Invoke(std::move(name), delay, [self, method] { (self->*method)(); });
  }
  /// Calls `fn` after `delay`, then every `rate` seconds; catches up one call per elapsed period.
  void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
  template <class T>
  void InvokeRepeating(std::string name, float delay, float rate, void (T::*method)()) {
    T* self = static_cast<T*>(this);
    InvokeRepeating(std::move(name), delay, rate, [self, method] { (self->*method)(); });
  }
  /// Cancels every pending invoke of that name on this behaviour.
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  /// Starts a routine hosted here; it runs at once up to its first wait. Several routines may share
  /// a name; StopRoutine(name) stops them all.
  RoutineHandle StartRoutine(std::string name, Routine routine);
  RoutineHandle StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }
  void StopRoutine(std::string_view name);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  /// Number of routines still running on this host.
  int runningRoutineCount() const;

  void OnDeactivated() override;
};

}  // namespace engine
