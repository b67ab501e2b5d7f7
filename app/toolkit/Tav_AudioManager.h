#pragma once
// The toolkit's pooled audio player with its two stored switches; created on first use and kept
// for the whole run.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class AudioClip;
}
class Tav_AudioObject;

/// A clip with how the toolkit plays it (set in scenes or by code).
struct Tav_AudioSetting {
  engine::Ref<engine::AudioClip> audioClip;
  bool isOnlyOnePlay = false;
  bool isMusic = false;
};

class Tav_AudioManager : public engine::Component {
 public:
  static constexpr const char* musiceSaveID = "AudionSetting_MusiceOff";
  static constexpr const char* soundSaveID = "AudionSetting_SoundOff";

  static Tav_AudioManager* inter();
  static bool musiceOff();
  static void SetMusiceOff(bool off);
  static bool soundOff();
  static void SetSoundOff(bool off);

  std::vector<engine::Ref<Tav_AudioObject>> playAudios;
  std::vector<engine::Ref<Tav_AudioObject>> hideAudios;

  Tav_AudioObject* Play(engine::AudioClip* clip, bool isMusic, bool isOnlyOnePlay = false, float unused = 0);
  Tav_AudioObject* Play(const Tav_AudioSetting& setting);
  Tav_AudioObject* Play(const std::string& clipName, bool isMusic = false, bool isOnlyOnePlay = false);
  void Stop(Tav_AudioObject* audio);
  void StopMusice();
  void Save();

  void OnDisable() override { Save(); }
  void OnDestroy() override { Save(); }
  void OnApplicationQuit() override { Save(); }

 private:
  Tav_AudioObject* Take();
  void Finished(Tav_AudioObject* audio);
  Tav_AudioObject* MusicObject() const;
  bool _musiceOff = false, _soundOff = false;
};
