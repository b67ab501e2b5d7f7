/*
 * Gives a component its timed calls and routines by forwarding to the shared Scheduler, which
 * keeps them keyed by this object's address. Nothing is stored here, so the destructor has to tell
 * the Scheduler to forget that address.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace engine {

Behaviour::~Behaviour() { Scheduler::Get().Forget(this); }

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
  // The rate of -1 marks a call that does not repeat.
  Scheduler::Get().AddInvoke(this, std::move(name), delay, -1.f, std::move(fn));
}
void Behaviour::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
  Scheduler::Get().AddInvoke(this, std::move(name), delay, rate, std::move(fn));
}
void Behaviour::CancelInvoke(std::string_view name) { Scheduler::Get().CancelInvoke(this, name, false); }
void Behaviour::CancelInvoke() { Scheduler::Get().CancelInvoke(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const { return Scheduler::Get().IsInvoking(this, name, false); }
bool Behaviour::IsInvoking() const { return Scheduler::Get().IsInvoking(this, {}, true); }

RoutineHandle Behaviour::StartRoutine(std::string name, Routine routine) {
  return RoutineHandle(Scheduler::Get().Start(this, std::move(name), std::move(routine)));
}
void Behaviour::StopRoutine(std::string_view name) { Scheduler::Get().Stop(this, name, false); }
void Behaviour::StopRoutine(const RoutineHandle& handle) { Scheduler::Get().Stop(handle.entry()); }
// The flag asks for all, not the empty name, because unnamed routines are stored under an empty
// name.
void Behaviour::StopAllRoutines() { Scheduler::Get().Stop(this, {}, true); }
int Behaviour::runningRoutineCount() const { return Scheduler::Get().RunningCount(this); }

// Pending invokes are left alone; an override that skips this base version keeps its routines
// running.
void Behaviour::OnDeactivated() { StopAllRoutines(); }

ENGINE_REGISTER_COMPONENT(Behaviour, [](auto&) {});

}  // namespace engine
