#include "platform/engine/render/RenderSettings.h"

#include "platform/engine/Engine.h"

namespace engine {
namespace {
struct State {
  Color ambient{0.212f, 0.227f, 0.259f, 1};
  float intensity = 1;
};
State& S() {
  static State s;
  return s;
}
const bool g_reset [[maybe_unused]] = Engine::AddResetHook([] { S() = State(); });
}  // namespace

Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { S().ambient = c; }
float RenderSettings::ambientIntensity() { return S().intensity; }
void RenderSettings::SetAmbientIntensity(float i) { S().intensity = i; }

}  // namespace engine
