/*
 * Answers questions about the screen and records what the game asks of it. Each setter stores its
 * request and passes it on if a backend exists; ApplyTo replays the stored requests to a backend
 * installed later. The reported size comes from Input, not from the request.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
bool g_neverSleep = false;
Screen::Resolution g_requested;
// Registered during static initialisation, so an engine reset also forgets both requests.
const bool g_reset [[maybe_unused]] = Engine::AddResetHook([] {
  g_neverSleep = false;
  g_requested = {};
});
}

int Screen::width() { return Input::screenWidth(); }
int Screen::height() { return Input::screenHeight(); }
float Screen::dpi() { return 96.f; }
void Screen::SetNeverSleep(bool on) {
  g_neverSleep = on;
  if (Backend* b = Engine::Get().backend()) b->SetScreenSaverEnabled(!on);
}
bool Screen::neverSleep() { return g_neverSleep; }

void Screen::SetResolution(int width, int height, bool fullscreen) {
  if (width <= 0 || height <= 0) {
    // A refused size leaves the earlier request in place.
    Log::Warning("Screen.SetResolution: " + std::to_string(width) + " x " + std::to_string(height) + " is not a size");
    return;
  }
  g_requested = {width, height, fullscreen};
  if (Backend* b = Engine::Get().backend()) b->SetResolution(width, height, fullscreen);
}
Screen::Resolution Screen::requestedResolution() { return g_requested; }

void Screen::ApplyTo(Backend& backend) {
  // Only settings that were asked for are sent; a zero width means no resolution request was made.
  if (g_neverSleep) backend.SetScreenSaverEnabled(false);
  if (g_requested.width > 0) backend.SetResolution(g_requested.width, g_requested.height, g_requested.fullscreen);
}

}  // namespace engine
