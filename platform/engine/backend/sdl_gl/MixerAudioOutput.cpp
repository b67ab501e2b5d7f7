/*
 * Plays engine voices on SDL_mixer channels. Open looks for a device, opens it and records the
 * format it really got. Start converts a clip to that format, wraps the samples in a chunk and
 * puts it on a free channel. voices_ maps a voice to its chunk and channelVoice_ maps a channel to
 * its voice; a voice counts as live on a channel only while the two agree. The chunk of a voice
 * that ended by itself is freed at the next Start, not by a callback.
 */
#include "platform/engine/backend/sdl_gl/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

SoundProbe SoundProbe::FromEnvironment() {
  SoundProbe p;
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  p.runtimeDir = env("XDG_RUNTIME_DIR");
  p.pulseServer = env("PULSE_SERVER");
  p.driver = env("SDL_AUDIODRIVER");
  return p;
}

bool SoundProbe::AnyDevice() const {
  // A driver or server named in the environment is taken at its word, without checking that it
  // answers.
  if (!driver.empty() || !pulseServer.empty()) return true;
  std::error_code ec;
  if (!runtimeDir.empty())
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (std::filesystem::exists(std::filesystem::path(runtimeDir) / socket, ec)) return true;
  // ALSA lists its cards here; without a card it says "--- no soundcards ---" or has no file.
  std::ifstream cards(alsaCards);
  std::string line;
  while (std::getline(cards, line))
    if (line.find_first_not_of(' ') != std::string::npos && line.find("no soundcards") == std::string::npos)
      return true;
  return false;
}

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open(std::string& error) {
  if (!SoundProbe::FromEnvironment().AnyDevice()) {
    error = "no sound device";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    // No object exists yet whose destructor could give the subsystem back, so this failure path
    // does it by hand.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioOutput> out(new MixerAudioOutput());
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may run at another rate or channel count than asked for. Convert and the frame sums
  // in Start need the real values.
  Mix_QuerySpec(&freq, &format, &channels);
  out->frequency_ = freq;
  out->format_ = format;
  out->channels_ = channels;
  // One entry per mixer channel; 0 marks a channel that no voice owns.
  out->channelVoice_.assign(std::size_t(Mix_AllocateChannels(32)), 0);
  return out;
}

MixerAudioOutput::~MixerAudioOutput() {
  // The mixer reads the chunks from its own thread, so playback stops before they are freed, and
  // they are freed before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [v, p] : voices_)
    if (p.chunk) Mix_FreeChunk(p.chunk);
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<std::vector<uint8_t>> MixerAudioOutput::Convert(const AudioClip& clip) {
  auto it = clips_.find(clip.GetInstanceID());
  if (it != clips_.end() && it->second.slot->alive) return it->second.bytes;
  // Drop the conversions of clips that are gone before adding one.
  for (auto i = clips_.begin(); i != clips_.end();) i = i->second.slot->alive ? std::next(i) : clips_.erase(i);
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  const auto& data = clip.data();
  if (!data.empty() && clip.channels() > 0 && clip.frequency() > 0) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels()), clip.frequency(), format_, Uint8(channels_),
                          frequency_) >= 0) {
      std::size_t len = data.size() * sizeof(int16_t);
      // SDL converts in place, so the buffer must hold the largest intermediate size. Mono at
      // 22050 Hz grows about fourfold on a stereo 44100 Hz device.
      bytes->resize(len * std::size_t(std::max(cvt.len_mult, 1)));
      std::memcpy(bytes->data(), data.data(), len);
      cvt.buf = bytes->data();
      cvt.len = int(len);
      if (cvt.needed && SDL_ConvertAudio(&cvt) == 0) bytes->resize(std::size_t(cvt.len_cvt));
      else if (cvt.needed) bytes->clear();
      else bytes->resize(len);
    }
  }
  // An empty result is stored too, so a clip that cannot be converted is not tried again while it
  // lives.
  clips_[clip.GetInstanceID()] = {clip.slot(), bytes};
  return bytes;
}

int MixerAudioOutput::Channel(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.channel < 0) return -1;
  int ch = it->second.channel;
  // The channel may have been handed to another voice since, so the channel's own entry has to
  // name this voice as well.
  return std::size_t(ch) < channelVoice_.size() && channelVoice_[std::size_t(ch)] == voice ? ch : -1;
}

void MixerAudioOutput::Release(Playing& p) {
  // The chunk points into the bytes without owning them, so it goes first.
  if (p.chunk) Mix_FreeChunk(p.chunk);
  p.chunk = nullptr;
  p.bytes.reset();
}

// Voices whose channel finished on its own (or went to another voice) free their chunk.
void MixerAudioOutput::Forget() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    int ch = it->second.channel;
    bool owns = ch >= 0 && std::size_t(ch) < channelVoice_.size() && channelVoice_[std::size_t(ch)] == it->first;
    if (!owns || !Mix_Playing(ch)) {
      // Cleared only by its owner; otherwise the entry of the voice that took the channel over
      // would be lost.
      if (owns) channelVoice_[std::size_t(ch)] = 0;
      Release(it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void MixerAudioOutput::Start(Voice voice, const AudioClip& clip, double offset, float volume, bool loop) {
  Stop(voice);
  Forget();
  auto pcm = Convert(clip);
  std::size_t frameBytes = std::size_t(channels_) * std::size_t(SDL_AUDIO_BITSIZE(format_) / 8);
  if (!pcm || pcm->size() < frameBytes) return;
  std::size_t frames = pcm->size() / frameBytes;
  // Skipping whole frames keeps the channels in step. With 4-byte frames at 44100 Hz, 0.5 s skips
  // 22050 frames or 88200 bytes; a negative offset counts as 0.
  std::size_t skip = std::min(frames, std::size_t(std::max(0.0, offset) * frequency_)) * frameBytes;
  Playing p;
  if (skip == 0) {
    p.bytes = pcm;
  } else if (loop) {
    // A loop resumed mid-way goes on from there and wraps to the start: play it rotated.
    p.bytes = std::make_shared<std::vector<uint8_t>>(pcm->begin() + std::ptrdiff_t(skip), pcm->end());
    p.bytes->insert(p.bytes->end(), pcm->begin(), pcm->begin() + std::ptrdiff_t(skip));
  } else {
    if (skip >= pcm->size()) return;
    p.bytes = std::make_shared<std::vector<uint8_t>>(pcm->begin() + std::ptrdiff_t(skip), pcm->end());
  }
  p.chunk = Mix_QuickLoad_RAW(p.bytes->data(), Uint32(p.bytes->size()));
  if (!p.chunk) return;
  int ch = Mix_PlayChannel(-1, p.chunk, loop ? -1 : 0);
  if (ch < 0) {
    // Every channel is busy: add more and try again.
    channelVoice_.resize(std::size_t(Mix_AllocateChannels(int(channelVoice_.size()) * 2)), 0);
    ch = Mix_PlayChannel(-1, p.chunk, loop ? -1 : 0);
  }
  if (ch < 0) {
    Release(p);
    return;
  }
  // A mixer channel keeps the volume of its last sound, so each start sets it. A volume of 0.5
  // becomes 64 of 128.
  Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  p.channel = ch;
  if (std::size_t(ch) >= channelVoice_.size()) channelVoice_.resize(std::size_t(ch) + 1, 0);
  channelVoice_[std::size_t(ch)] = voice;
  voices_[voice] = std::move(p);
}

void MixerAudioOutput::Stop(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (int ch = Channel(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    channelVoice_[std::size_t(ch)] = 0;
  }
  Release(it->second);
  voices_.erase(it);
}

void MixerAudioOutput::SetPaused(Voice voice, bool paused) {
  if (int ch = Channel(voice); ch >= 0) {
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
  }
}

void MixerAudioOutput::SetVolume(Voice voice, float volume) {
  if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool MixerAudioOutput::IsSounding(Voice voice) const {
  int ch = Channel(voice);
  // The channel is tested first because Mix_Playing(-1) would count all playing channels instead.
  return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

}  // namespace engine
