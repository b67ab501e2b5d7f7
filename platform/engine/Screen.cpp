#include "platform/engine/Screen.h"

#include "platform/engine/Input.h"

namespace engine {
namespace {
bool g_neverSleep = false;
}

int Screen::width() { return Input::screenWidth(); }
int Screen::height() { return Input::screenHeight(); }
float Screen::dpi() { return 96.f; }
void Screen::SetNeverSleep(bool on) { g_neverSleep = on; }
bool Screen::neverSleep() { return g_neverSleep; }

}  // namespace engine
