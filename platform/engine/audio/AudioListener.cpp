/*
 * Holds one volume and one pause flag for the whole process and keeps a live list of enabled
 * listeners. The flags belong to no listener, so they work without one in the scene, and an engine
 * reset restores them.
 */
#include "platform/engine/audio/AudioListener.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/LiveList.h"

namespace engine {
namespace {
struct State {
  float volume = 1;
  bool pause = false;
};
State& S() {
  static State s;
  return s;
}
const bool g_reset [[maybe_unused]] = Engine::AddResetHook([] { S() = State(); });
}  // namespace

AudioListener::~AudioListener() { LiveList<AudioListener>::Get().Remove(this); }
void AudioListener::OnEnable() { LiveList<AudioListener>::Get().Add(this); }
void AudioListener::OnDisable() { LiveList<AudioListener>::Get().Remove(this); }

float AudioListener::volume() { return S().volume; }
void AudioListener::SetVolume(float v) {
  S().volume = std::clamp(v, 0.f, 1.f);
  // Must follow the store: each source reads the listener's volume back while computing its own.
  AudioSource::RefreshVolumes();
}
bool AudioListener::pause() { return S().pause; }
void AudioListener::SetPause(bool on) {
  S().pause = on;
  AudioSource::RefreshVolumes();
}
AudioListener* AudioListener::main() {
  auto& items = LiveList<AudioListener>::Get().items();
  // With several enabled, the front of the list wins.
  return items.empty() ? nullptr : items.front();
}

ENGINE_REGISTER_COMPONENT(AudioListener, [](auto& t) { t.template Base<Component>(); });

}  // namespace engine
