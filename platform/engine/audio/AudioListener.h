#pragma once
// The ears of the scene: a master volume, and a pause for everything that plays.
#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  /// 0..1 over every source.
  static float volume();
  static void SetVolume(float v);
  /// While paused, no source advances and nothing is heard.
  static bool pause();
  static void SetPause(bool on);
  /// The listener of the scene, if any is enabled.
  static AudioListener* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
