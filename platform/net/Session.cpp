/*
 * Asks the engine's current backend, on each call, whether it is headless.
 */
#include "platform/net/Session.h"

#include "platform/engine/Engine.h"

namespace net {

bool Session::desktop() {
  engine::Backend* backend = engine::Engine::Get().backend();
  return backend && !backend->headless();
}

}  // namespace net
