/*
 * Holds the call log that the recording components share and registers the test components by type
 * name, with their fields and bindable methods.
 */
#include "TestComponents.h"

#include "platform/engine/Reflection.h"

namespace enginetest {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

ENGINE_REGISTER_COMPONENT(Recorder, [](auto& t) {
  // The type of t depends on the lambda's auto parameter, so the template keyword is needed before
  // Base.
  t.template Base<engine::Behaviour>()
      .Field("value", &Recorder::value)
      .Field("other", &Recorder::other)
      .Field("peer", &Recorder::peer)
      .Method("Poke", &Recorder::Poke)
      .Method("PokeWith", &Recorder::PokeWith);
});
ENGINE_REGISTER_COMPONENT(EarlyRecorder, [](auto& t) { t.Order(-100).template Base<Recorder>(); });
ENGINE_REGISTER_COMPONENT(LateRecorder, [](auto& t) { t.Order(100).template Base<Recorder>(); });
ENGINE_REGISTER_COMPONENT(Thrower, [](auto& t) { t.Field("hook", &Thrower::hook); });

}  // namespace enginetest
