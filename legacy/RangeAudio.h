#pragma once
// The range plays its clips through the toolkit's player (which follows the stored sound switch).
#include "app/toolkit/Tav_AudioManager.h"

struct RangeAudio {
  /// Plays `setting` when it has a clip.
  static void Play(const Tav_AudioSetting& setting) {
    if (setting.audioClip) Tav_AudioManager::inter()->Play(setting);
  }
};
