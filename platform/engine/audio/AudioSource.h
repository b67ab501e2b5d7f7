#pragma once
// Plays clips on its object: one main clip (play, pause, resume, stop, loop) and any number of
// one-shots laid over it. Time runs on the real clock, so a clip plays for its length whether or
// not anything is heard.
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  /// Changing the clip stops the one playing.
  void SetClip(AudioClip* c);
  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool on);
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  /// Plays the clip from the start; after Pause it continues where it stopped.
  void Play();
  /// Plays `clip` once over whatever plays, at `volumeScale` times the source's volume.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
  void Pause();
  void UnPause();
  /// Stops the clip and every one-shot.
  void Stop();
  /// True while the clip or a one-shot is sounding (not while paused).
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const { return time_; }
  void SetTime(float t);

  /// Advances every source by `dt` seconds of real time (the frame does it at its start).
  static void TickAll(float dt);
  /// Re-sends every voice's volume (the listener's volume changed).
  static void RefreshVolumes();

  void OnEnable() override;
  void OnDisable() override;

  // Serialised.
  Ref<AudioClip> clip_;
  float volume_ = 1, pitch_ = 1;
  bool mute_ = false, loop_ = false, playOnAwake_ = true;

 private:
  struct OneShot {
    int64_t voice;
    Ref<AudioClip> clip;
    float scale;
    double left;
  };
  void Tick(float dt);
  float Effective(float scale) const;
  void StopMain();
  bool playing_ = false, paused_ = false;
  float time_ = 0;
  int64_t voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
