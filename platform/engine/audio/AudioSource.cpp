/*
 * Keeps the playback time of each source and mirrors every change to the current AudioOutput. A
 * source has one main voice, described by playing_, paused_ and time_, and any number of one-shots
 * that merely count down. The "audio" system advances enabled sources through TickAll; nothing is
 * read back from the output, so timing is the same when it is silent.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/render/LiveList.h"

namespace engine {
namespace {
int64_t NextVoice() {
  static int64_t next = 0;
  return ++next;
}
// Unscaled time, so sounds keep their pace when game time is slowed or stopped.
const bool g_system [[maybe_unused]] =
    Engine::AddSystem(Phase::Input, "audio", [] { AudioSource::TickAll(Time::unscaledDeltaTime()); });
}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() {
  LiveList<AudioSource>::Get().Remove(this);
  if (playing_) AudioOutput::Current().Stop(voice_);
  for (auto& s : oneShots_) AudioOutput::Current().Stop(s.voice);
}

void AudioSource::OnEnable() {
  LiveList<AudioSource>::Get().Add(this);
  if (playOnAwake_ && clip_) Play();
}
void AudioSource::OnDisable() {
  Stop();
  LiveList<AudioSource>::Get().Remove(this);
}

// The final volume an output expects: source 0.5, scale 0.8 and listener 0.5 give 0.2. volume_ is
// clamped again because it is also a registered field, which can be filled without SetVolume.
float AudioSource::Effective(float scale) const {
  if (mute_ || AudioListener::pause()) return 0.f;
  return std::clamp(volume_, 0.f, 1.f) * scale * AudioListener::volume();
}

// Setting the same clip again leaves playback alone. A different one stops the main voice and
// rewinds, while one-shots play on.
void AudioSource::SetClip(AudioClip* c) {
  if (c == clip_.get()) return;
  StopMain();
  clip_ = c;
  time_ = 0;
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  RefreshVolumes();
}
void AudioSource::SetMute(bool on) {
  mute_ = on;
  RefreshVolumes();
}

// Leaves time_ and the one-shots as they are; callers rewind where they need to.
void AudioSource::StopMain() {
  if (playing_) AudioOutput::Current().Stop(voice_);
  playing_ = paused_ = false;
}

// Resumes a paused clip where it stood; in any other state, even while playing, it starts again
// from 0.
void AudioSource::Play() {
  if (!clip_) return;
  if (playing_ && paused_) {
    UnPause();
    return;
  }
  StopMain();
  time_ = 0;
  playing_ = true;
  voice_ = NextVoice();
  AudioOutput::Current().Start(voice_, *clip_, 0, Effective(1.f), loop_);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  // Asking for the length opens a deferred clip; one that could not be opened has length 0 and is
  // refused here.
  if (!clip || clip->length() <= 0) return;
  OneShot s{NextVoice(), clip, volumeScale, double(clip->length())};
  AudioOutput::Current().Start(s.voice, *clip, 0, Effective(volumeScale), false);
  oneShots_.push_back(std::move(s));
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  AudioOutput::Current().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  AudioOutput::Current().SetPaused(voice_, false);
}

void AudioSource::Stop() {
  StopMain();
  time_ = 0;
  for (auto& s : oneShots_) AudioOutput::Current().Stop(s.voice);
  oneShots_.clear();
}

// A paused source still counts as playing while a one-shot is running.
bool AudioSource::isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }

void AudioSource::SetTime(float t) {
  float len = clip_ ? clip_->length() : 0.f;
  time_ = std::clamp(t, 0.f, len);
  // Outputs have no seek, so the voice is replaced by a new one at the new offset. That one starts
  // unpaused, hence the pause is applied again.
  if (playing_) {
    AudioOutput::Current().Stop(voice_);
    voice_ = NextVoice();
    AudioOutput::Current().Start(voice_, *clip_, time_, Effective(1.f), loop_);
    if (paused_) AudioOutput::Current().SetPaused(voice_, true);
  }
}

void AudioSource::Tick(float dt) {
  if (playing_ && !paused_) {
    float len = clip_ ? clip_->length() : 0.f;
    time_ += dt * std::max(pitch_, 0.f);
    // Tested before the wrap below, which would otherwise take fmod by zero.
    if (len <= 0) {
      StopMain();
      time_ = 0;
    } else if (time_ >= len) {
      if (loop_) {
        // Keeps the overshoot, so loops do not drift: 2.2 s into a 2 s clip becomes 0.2 s.
        time_ = std::fmod(time_, len);
      } else {
        StopMain();
        time_ = 0;
      }
    }
  }
  // One-shots run on plain dt: neither pitch nor Pause() of the source affects them. The small
  // tolerance below absorbs the rounding left by repeated subtraction.
  for (auto& s : oneShots_) s.left -= dt;
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.left <= 1e-9; }),
                  oneShots_.end());
}

void AudioSource::TickAll(float dt) {
  if (AudioListener::pause()) return;
  for (AudioSource* s : LiveList<AudioSource>::Get().Snapshot()) s->Tick(dt);
}

void AudioSource::RefreshVolumes() {
  for (AudioSource* s : LiveList<AudioSource>::Get().items()) {
    if (s->playing_) AudioOutput::Current().SetVolume(s->voice_, s->Effective(1.f));
    for (auto& o : s->oneShots_) AudioOutput::Current().SetVolume(o.voice, s->Effective(o.scale));
  }
}

// Only settings are registered. Playback state is left out, so an instantiated copy starts idle
// unless playOnAwake starts it.
ENGINE_REGISTER_COMPONENT(AudioSource, [](auto& t) {
  t.template Base<Component>()
      .Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("mute", &AudioSource::mute_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_);
});

}  // namespace engine
