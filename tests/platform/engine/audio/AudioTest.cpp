// Clips from WAV files, and sources keeping time headless.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/AudioSource.h"

namespace {
using namespace engine;

// A RIFF/WAVE image of `frames` frames of a ramp.
std::vector<uint8_t> Wav(int format, int bits, int channels, int rate, int frames) {
  std::vector<uint8_t> data;
  // The ramp counts samples, not frames, so in stereo the neighbouring values go to different
  // channels. It climbs from -0.5 to 0.49 and starts again every 100 samples.
  for (int i = 0; i < frames * channels; ++i) {
    double v = double(i % 100) / 100.0 - 0.5;
    // Format 3 is the WAVE code for IEEE float samples and 1 is the code for integer PCM.
    if (format == 3) {
      float f = float(v);
      uint8_t b[4];
      std::memcpy(b, &f, 4);
      data.insert(data.end(), b, b + 4);
    } else if (bits == 8) {
      // Eight-bit WAVE samples are unsigned with silence at 128; the wider ones below are signed.
      data.push_back(uint8_t(128 + int(v * 128)));
    } else {
      // Full scale is 2 to the power bits - 1, so at 16 bits -0.2 becomes -6553. The loop then
      // writes the lowest byte first, as RIFF requires.
      int32_t s = int32_t(v * double(1u << (bits - 1)));
      for (int k = 0; k < bits / 8; ++k) data.push_back(uint8_t(s >> (8 * k)));
    }
  }
  std::vector<uint8_t> out;
  auto tag = [&](const char* t) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(t[k])); };
  auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k))); };
  auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
  tag("RIFF");
  u32(uint32_t(36 + data.size()));
  tag("WAVE");
  tag("LIST");  // a chunk a reader must skip
  // The chunk declares two bytes of content and the next line writes them. With its own 8-byte
  // head it adds 10 bytes, so samples start at byte 54 instead of the common 44.
  u32(2);
  u16(0);
  tag("fmt ");
  u32(16);
  u16(uint16_t(format));
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
  u32(uint32_t(rate * channels * bits / 8));
  u16(uint16_t(channels * bits / 8));
  u16(uint16_t(bits));
  tag("data");
  u32(uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(AudioClip, ReadsTheWaveEncodingsWeShip) {
  struct Case {
    int format, bits, channels, rate, frames;
  } cases[] = {{1, 16, 1, 44100, 44100}, {1, 16, 2, 22050, 11025}, {1, 8, 1, 8000, 4000}, {1, 24, 1, 48000, 4800},
               {3, 32, 2, 44100, 441}};
  for (auto& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav(Wav(c.format, c.bits, c.channels, c.rate, c.frames), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    // samples() counts frames, not values: the stereo clip of 11025 frames holds 22050 values and
    // lasts 0.5 s.
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_NEAR(clip->length(), float(c.frames) / float(c.rate), 1e-6f);
    // Sample 30 of the ramp is -0.2 of full scale in every encoding.
    EXPECT_NEAR(clip->data()[30] / 32768.0, -0.2, 0.01) << c.bits;
  }
}

TEST(AudioClip, RejectsWhatIsNotAWaveWeCanRead) {
  std::string error;
  EXPECT_EQ(AudioClip::FromWav({'R', 'I', 'F', 'F'}, error), nullptr);
  // Format 2 is ADPCM. At 4 bits the byte loop in Wav writes nothing, so the data chunk is empty
  // and the refusal has to come from the format field.
  auto adpcm = Wav(2, 4, 1, 8000, 10);
  EXPECT_EQ(AudioClip::FromWav(adpcm, error), nullptr);
  EXPECT_NE(error.find("unsupported"), std::string::npos);
  auto cut = Wav(1, 16, 1, 8000, 100);
  // 100 mono frames take 200 bytes. Cutting 51 leaves 149, which is 74 whole frames and one odd
  // byte that is dropped.
  cut.resize(cut.size() - 51);  // a damaged file keeps the whole frames it has
  auto clip = AudioClip::FromWav(cut, error);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 74);
  EXPECT_EQ(AudioClip::FromOgg({1, 2, 3}, error), nullptr);
}

TEST(AudioClip, AClipLoadedFromAFileHasItsLengthAtOnceAndTheSameSamplesWhenFirstPlayed) {
  auto bytes = Wav(1, 16, 2, 22050, 2205);
  // The process id keeps test processes that run side by side from writing the same file.
  std::string file = ::testing::TempDir() + "clip-" + std::to_string(::getpid()) + ".wav";
  ASSERT_TRUE(files::WriteFile(file, std::string(bytes.begin(), bytes.end())));
  std::string error;
  auto eager = AudioClip::FromWav(bytes, error);
  auto lazy = AudioClip::FromWavFile(file, error);
  ASSERT_NE(lazy, nullptr) << error;
  EXPECT_EQ(lazy->frames(), 2205);
  EXPECT_NEAR(lazy->length(), 0.1f, 1e-6f);
  // The samples read later from the file must equal those decoded at once from memory.
  EXPECT_EQ(lazy->data(), eager->data());

  // A file cut short after loading: the clip keeps its length and plays silence for what is gone.
  auto late = AudioClip::FromWavFile(file, error);
  ASSERT_NE(late, nullptr);
  // 444 bytes remain, of which 54 are headers, so 390 bytes of samples survive. Value 10 lies
  // within them and must match; the last value lies beyond and must be 0, with the size unchanged.
  ASSERT_TRUE(files::WriteFile(file, std::string(bytes.begin(), bytes.begin() + 44 + 400)));
  ASSERT_EQ(late->data().size(), eager->data().size());
  EXPECT_EQ(late->data()[10], eager->data()[10]);
  EXPECT_EQ(late->data().back(), 0);

  std::remove(file.c_str());
  EXPECT_EQ(AudioClip::FromWavFile(file, error), nullptr);
  EXPECT_EQ(AudioClip::FromOggFile(file, error), nullptr);
}

/// Remembers what sources asked of the output.
class RecordingOutput : public AudioOutput {
 public:
  struct Record {
    float volume = 0;
    bool loop = false, paused = false, stopped = false;
    double offset = 0;
  };
  // The whole record is replaced, so a voice number used again starts out neither paused nor
  // stopped.
  void Start(Voice v, const AudioClip&, double offset, float volume, bool loop) override {
    voices[v] = {volume, loop, false, false, offset};
    last = v;
  }
  void Stop(Voice v) override { voices[v].stopped = true; }
  void SetPaused(Voice v, bool p) override { voices[v].paused = p; }
  void SetVolume(Voice v, float volume) override { voices[v].volume = volume; }
  // Static, because Install takes ownership of the output and the tests hold no pointer to it. The
  // records therefore outlast each output and have to be cleared in SetUp.
  static inline std::map<Voice, Record> voices;
  // The voice started most recently; a later one-shot overwrites it, so a test that needs an
  // earlier voice must keep a copy.
  static inline Voice last = 0;
};

class Sources : public ::testing::Test {
 protected:
  // The clip files and the roots have to be in place before the loads at the end, and the
  // recording output before a source plays. The button clip is 0.25 s long and the lobby music 1
  // s, which the timings in the tests rely on.
  void SetUp() override {
    dir_ = h.dataDir() + "/clips";
    std::filesystem::create_directories(dir_ + "/Music");
    auto write = [&](const char* name, float seconds) {
      auto bytes = Wav(1, 16, 1, 8000, int(8000 * seconds));
      files::WriteFileAtomic(dir_ + "/Music/" + name + ".wav", std::string(bytes.begin(), bytes.end()));
    };
    write("Sound_Button", 0.25f);
    write("Music_Lobby", 1.0f);
    Resources::SetRoots({dir_});
    RecordingOutput::voices.clear();
    AudioOutput::Install(std::make_unique<RecordingOutput>());
    source = GameObject::Create("AudioSource_Music")->AddComponent<AudioSource>();
    music = Resources::Load<AudioClip>("Music/Music_Lobby");
    button = Resources::Load<AudioClip>("Music/Sound_Button");
  }
  void TearDown() override {
    AudioOutput::Install(nullptr);
    Resources::SetRoots(old_);
  }
  // Members are initialised in the order they are declared, so the harness exists before old_
  // copies the roots that TearDown puts back.
  engine::testing::Harness h;
  std::vector<std::string> old_ = Resources::Roots();
  std::string dir_;
  AudioSource* source = nullptr;
  AudioClip* music = nullptr;
  AudioClip* button = nullptr;
};

TEST_F(Sources, PlayingLastsForTheClipsLengthOnTheRealClock) {
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->name(), "Music_Lobby");
  EXPECT_FALSE(source->isPlaying()) << "no clip, nothing plays on creation";
  source->SetClip(music);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Time::SetTimeScale(0);  // a paused game does not stop the music's clock
  h.Advance(0.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
  // 0.5 + 0.55 s passes the end of the 1 s clip. The source must notice this by itself and tell
  // the output to stop the voice.
  h.Advance(0.55);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(RecordingOutput::voices[RecordingOutput::last].stopped);
}

TEST_F(Sources, PauseHoldsTheTimeAndPlayResumes) {
  source->SetClip(music);
  source->Play();
  h.Advance(0.4);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(RecordingOutput::voices[RecordingOutput::last].paused);
  // Two seconds is twice the clip's length, so a clock that ran on during the pause could not
  // still read 0.4.
  h.Advance(2.0);
  EXPECT_NEAR(source->time(), 0.4f, 0.02f);
  source->Play();  // after a pause, play continues where it stopped
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(RecordingOutput::voices[RecordingOutput::last].paused);
  h.Advance(0.5);
  EXPECT_NEAR(source->time(), 0.9f, 0.02f);
  source->Pause();
  source->UnPause();
  // 0.9 + 0.2 s passes the end, which also shows that UnPause set the clock going again.
  h.Advance(0.2);
  EXPECT_FALSE(source->isPlaying());
  source->Play();  // after the end, play starts over
  EXPECT_NEAR(source->time(), 0.f, 1e-6f);
}

TEST_F(Sources, LoopingKeepsPlayingAndStopEndsEverything) {
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(RecordingOutput::voices[RecordingOutput::last].loop);
  h.Advance(2.5);
  EXPECT_TRUE(source->isPlaying());
  // After 2.5 s the 1 s clip is halfway through its third round, and time() gives the place within
  // that round.
  EXPECT_NEAR(source->time(), 0.5f, 0.03f);
  source->PlayOneShot(button);
  // The one-shot has just begun, so isPlaying() can be false only if Stop ended it along with the
  // clip.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, OneShotsPlayOverTheClipWithTheirVolumeScale) {
  source->SetClip(music);
  source->SetVolume(0.8f);
  source->Play();
  source->PlayOneShot(button, 0.5f);
  // Kept because the second one-shot will replace last. The shot's volume is the source's 0.8
  // times its own scale of 0.5, which is 0.4.
  auto shot = RecordingOutput::last;
  EXPECT_NEAR(RecordingOutput::voices[shot].volume, 0.4f, 1e-6f);
  h.Advance(0.2);
  source->PlayOneShot(button, 1.f);
  source->SetMute(true);
  EXPECT_EQ(RecordingOutput::voices[shot].volume, 0.f) << "mute silences one-shots too";
  h.Advance(1.0);  // the clip and both shots are over
  EXPECT_FALSE(source->isPlaying());
  source->SetMute(false);

  // One-shots alone make the source busy for their length.
  source->PlayOneShot(button);
  EXPECT_TRUE(source->isPlaying());
  h.Advance(0.3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, ListenerVolumeAndPauseReachEveryVoice) {
  source->SetClip(music);
  source->Play();
  AudioListener::SetVolume(0.5f);
  // The source is at its default volume of 1, so the output hears the listener's 0.5. The change
  // must reach a voice that is already playing.
  EXPECT_NEAR(RecordingOutput::voices[RecordingOutput::last].volume, 0.5f, 1e-6f);
  AudioListener::SetPause(true);
  h.Advance(0.5);
  // The listener's pause holds the clock at 0 for half a second; after it is lifted, the next half
  // second counts in full.
  EXPECT_NEAR(source->time(), 0.f, 1e-6f);
  AudioListener::SetPause(false);
  h.Advance(0.5);
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
}

TEST_F(Sources, PlayOnAwakeFromAFileAndStopOnDeactivation) {
  GameObject* go = GameObject::Create("Breath");
  // The object is inactive before the source is added, so waking waits until the clip and the loop
  // flag are set. Activation then starts playback without a call to Play.
  go->SetActive(false);
  auto* loop = go->AddComponent<AudioSource>();
  loop->SetClip(music);
  loop->SetLoop(true);
  EXPECT_FALSE(loop->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(loop->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(loop->isPlaying());
}

// A clip loaded as a resource opens its file when first measured or played: a broken file
// still loads (the game loads every clip at start), then says once what is wrong and plays
// nothing, and a file removed after loading is missed the same way.
TEST_F(Sources, AResourceClipIsOpenedWhenFirstMeasuredOrPlayed) {
  // The text begins with the right tag but has no valid WAVE structure behind it, so the fault
  // shows only when the file is parsed.
  files::WriteFileAtomic(dir_ + "/Music/Sound_Broken.wav", "RIFF but nothing else");
  auto bytes = Wav(1, 16, 1, 8000, 4000);
  files::WriteFileAtomic(dir_ + "/Music/Sound_Gone.wav", std::string(bytes.begin(), bytes.end()));
  Log::SetEnabled(true);
  // Lines captured earlier would spoil the check that loading logs nothing.
  Log::ClearCaptured();
  Log::StartCapture();
  AudioClip* broken = Resources::Load<AudioClip>("Music/Sound_Broken");
  AudioClip* gone = Resources::Load<AudioClip>("Music/Sound_Gone");
  ASSERT_NE(broken, nullptr);
  ASSERT_NE(gone, nullptr);
  EXPECT_TRUE(Log::Captured().empty()) << "nothing is read at load";
  std::filesystem::remove(dir_ + "/Music/Sound_Gone.wav");
  // Play, length() and data() each need the file. The count below still expects one error line per
  // clip, so the first failure has to be remembered and not reported again.
  for (AudioClip* clip : {broken, gone}) {
    source->SetClip(clip);
    source->Play();
    h.Advance(0.1);
    EXPECT_FALSE(source->isPlaying()) << clip->name();
    EXPECT_EQ(clip->length(), 0.f) << clip->name();
    EXPECT_TRUE(clip->data().empty()) << clip->name();
  }
  auto said = Log::Captured();
  Log::StopCapture();
  Log::SetEnabled(false);
  for (const char* name : {"Sound_Broken.wav", "Sound_Gone.wav"})
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [&](auto& l) { return l.level == LogLevel::Error && l.text.find(name) != std::string::npos; }),
              1)
        << name;
  EXPECT_NEAR(music->length(), 1.f, 1e-6f) << "a good clip has its length";
}

}  // namespace
