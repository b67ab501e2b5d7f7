/*
 * Holds the scene's ambient light, sky colours and fog in one shared State that the static getters
 * and setters read and write directly. A scene's "renderSettings" section is parsed into a
 * separate State first, and the closure handed back from parsing later replaces the live one
 * whole. Reset() and the engine's reset hook restore the defaults in the same way, by assigning a
 * fresh State.
 */
#include "platform/engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Reflection.h"

namespace engine {
namespace {
// The member initialisers are the one place the defaults live: first use, Reset(), the reset hook
// and scene parsing all start from them. A field added here is reset and applied with the rest,
// but needs its own key in the parser to be set from a scene.
struct State {
  Color ambient{0.212f, 0.227f, 0.259f, 1};
  float intensity = 1;
  Color zenith{0.25f, 0.47f, 0.80f, 1}, horizon{0.75f, 0.85f, 0.95f, 1}, ground{0.42f, 0.40f, 0.37f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f, fogStart = 0, fogEnd = 300;
};
// Built on first call, so static initialisers in other files can use it whatever order they run
// in.
State& S() {
  static State s;
  return s;
}
const bool g_reset [[maybe_unused]] = Engine::AddResetHook([] { S() = State(); });

// "renderSettings" of a scene file: read when the file is read, applied on every load of the scene.
const bool g_section [[maybe_unused]] = RegisterSceneSection(
    "renderSettings", [](const nlohmann::json* j, LoadContext& ctx) -> std::function<void()> {
      // Starts from the defaults, not from S(), so a key left out never inherits the previous
      // scene's value. A section holding only "fog": true gets density 0.01 and
      // ExponentialSquared.
      State s;
      if (j) {
        if (!j->is_object()) ctx.Fail("'renderSettings' must be an object");
        // ctx.place names the key while its value is read, and is put back after the loop for
        // whatever is read next.
        std::string base = ctx.place;
        for (auto& [k, v] : j->items()) {
          ctx.place = "renderSettings." + k;
          if (k == "ambientLight") s.ambient = detail::ReadColor(v, ctx);
          else if (k == "ambientIntensity") s.intensity = detail::ReadFloat(v, ctx);
          else if (k == "skyZenith") s.zenith = detail::ReadColor(v, ctx);
          else if (k == "skyHorizon") s.horizon = detail::ReadColor(v, ctx);
          else if (k == "skyGround") s.ground = detail::ReadColor(v, ctx);
          else if (k == "fog") {
            if (!v.is_boolean()) ctx.Fail("expected a boolean, found " + detail::JsonTypeName(v));
            s.fog = v.get<bool>();
          } else if (k == "fogColor") s.fogColor = detail::ReadColor(v, ctx);
          else if (k == "fogMode") {
            // A value that is not a string becomes an empty one, which matches no mode and reaches
            // the same Fail as a misspelt name. The match is case-sensitive.
            std::string m = v.is_string() ? v.get<std::string>() : std::string();
            if (m == "Linear") s.fogMode = FogMode::Linear;
            else if (m == "Exponential") s.fogMode = FogMode::Exponential;
            else if (m == "ExponentialSquared") s.fogMode = FogMode::ExponentialSquared;
            else ctx.Fail("'fogMode' is \"Linear\", \"Exponential\" or \"ExponentialSquared\"");
          } else if (k == "fogDensity") s.fogDensity = detail::ReadFloat(v, ctx);
          else if (k == "fogStartDistance") s.fogStart = detail::ReadFloat(v, ctx);
          else if (k == "fogEndDistance") s.fogEnd = detail::ReadFloat(v, ctx);
          else ctx.Fail("unknown render setting");
        }
        ctx.place = base;
      }
      // Captures s by value, so the closure outlives the parse and can run again for each load,
      // discarding what the setters changed in between.
      return [s] { S() = s; };
    });
}  // namespace

Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { S().ambient = c; }
float RenderSettings::ambientIntensity() { return S().intensity; }
void RenderSettings::SetAmbientIntensity(float i) { S().intensity = i; }
Color RenderSettings::skyZenith() { return S().zenith; }
Color RenderSettings::skyHorizon() { return S().horizon; }
Color RenderSettings::skyGround() { return S().ground; }
void RenderSettings::SetSky(const Color& zenith, const Color& horizon, const Color& ground) {
  S().zenith = zenith;
  S().horizon = horizon;
  S().ground = ground;
}
bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { S().fogColor = c; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { S().fogMode = m; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float d) { S().fogDensity = d; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogDistances(float start, float end) {
  S().fogStart = start;
  S().fogEnd = end;
}
void RenderSettings::Reset() { S() = State(); }

}  // namespace engine
