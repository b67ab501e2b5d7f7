// Sound through SDL2_mixer, heard through SDL's "disk" audio driver: what the mixer plays is
// written to a file, so the test checks real samples without a sound card.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/backend/sdl_gl/MixerAudioOutput.h"

namespace {

using namespace std::chrono_literals;

// Makes a mono 440 Hz sine whose samples peak at 12000, the figure the loudness bounds below are
// measured against. The length is truncated to whole samples: 0.25 s at 22050 Hz gives 5512.
std::unique_ptr<engine::AudioClip> Tone(float seconds, int frequency = 22050) {
  auto clip = engine::AudioClip::Create("tone", int(seconds * float(frequency)), 1, frequency);
  auto& d = clip->mutableData();
  for (std::size_t i = 0; i < d.size(); ++i)
    d[i] = int16_t(12000 * std::sin(2 * 3.14159265 * 440.0 * double(i) / frequency));
  return clip;
}

// Gives each test its own output device and sample file. Peak() closes the device to read the
// file, so a test must finish its playing and its IsSounding checks before calling it.
class MixerAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = ::testing::TempDir() + "mixer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
    // SDL reads these variables while it sets up and opens audio, so both must be set before Open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    std::string error;
    out_ = engine::MixerAudioOutput::Open(error);
    ASSERT_TRUE(out_) << error;
  }
  void TearDown() override {
    // The device goes first, as it still writes to the file; after Peak() it is already closed and
    // this does nothing.
    out_.reset();
    std::remove(file_.c_str());
  }
  /// Closes the device and returns the loudest sample written.
  int Peak() {
    // Closing the device ends the writing, so the file is complete when it is read.
    out_.reset();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    // Joins byte pairs as little-endian 16-bit samples: 0xE0, 0x2E becomes 0x2EE0, or 12000. The
    // uint8_t casts prevent sign extension, and an odd last byte is ignored. An empty file yields
    // 0.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      int16_t s = int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
      peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
  }
  std::string file_;
  std::unique_ptr<engine::MixerAudioOutput> out_;
};

TEST_F(MixerAudioOutputTest, OneShotSoundsForItsLengthAndIsHeard) {
  auto clip = Tone(0.25f);
  out_->Start(1, *clip, 0, 1.f, false);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(out_->IsSounding(1));
  // The checks fall at about 100 ms and 850 ms, well inside and well past the 250 ms clip, leaving
  // room for buffering.
  std::this_thread::sleep_for(750ms);
  EXPECT_FALSE(out_->IsSounding(1));
  EXPECT_GT(Peak(), 6000);  // the tone, converted to the device's rate, reached the output
}

TEST_F(MixerAudioOutputTest, VolumeZeroIsSilent) {
  auto clip = Tone(0.2f);
  out_->Start(1, *clip, 0, 0.f, false);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Peak(), 0);
}

TEST_F(MixerAudioOutputTest, VolumeScalesTheSamples) {
  auto clip = Tone(0.2f);
  out_->Start(1, *clip, 0, 0.25f, false);
  std::this_thread::sleep_for(300ms);
  int peak = Peak();
  // A quarter of 12000 is 3000; the bounds leave slack for rate conversion.
  EXPECT_GT(peak, 2000);
  EXPECT_LT(peak, 4500);
}

TEST_F(MixerAudioOutputTest, LoopsUntilStoppedAndPausesInBetween) {
  auto clip = Tone(0.1f);
  out_->Start(7, *clip, 0.05, 1.f, true);  // resumed mid-way: goes on from there and wraps
  // Only 0.05 s of the clip remained at the start, so a voice still sounding after this wait must
  // have looped.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(out_->IsSounding(7));
  out_->SetPaused(7, true);
  // A paused voice counts as not sounding, yet it can still be resumed.
  EXPECT_FALSE(out_->IsSounding(7));
  out_->SetPaused(7, false);
  EXPECT_TRUE(out_->IsSounding(7));
  out_->Stop(7);
  EXPECT_FALSE(out_->IsSounding(7));
}

TEST_F(MixerAudioOutputTest, MoreVoicesThanChannelsAllSound) {
  auto clip = Tone(0.5f);
  // At volume 0.02 each voice peaks near 240, so all 40 together stay near 9600, within the 16-bit
  // range.
  for (int v = 1; v <= 40; ++v) out_->Start(v, *clip, 0, 0.02f, false);
  for (int v = 1; v <= 40; ++v) EXPECT_TRUE(out_->IsSounding(v)) << v;
  // Stopping one leaves the others alone.
  out_->Stop(3);
  EXPECT_FALSE(out_->IsSounding(3));
  EXPECT_TRUE(out_->IsSounding(4));
}

}  // namespace

namespace {

TEST(SoundProbeTest, ASoundServerOrAnAlsaCardIsADevice) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(::testing::TempDir()) / ("sound-probe-" + std::to_string(getpid()));
  fs::create_directories(root / "run" / "pulse");
  // The temporary stream closes at the end of the statement, so the text is on disk before a probe
  // looks. The folder must already exist.
  auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
  write(root / "no-cards", "--- no soundcards ---\n");
  write(root / "one-card", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n");
  write(root / "run" / "pulse" / "native", "");
  struct Case {
    const char* label;
    std::string cards, runtimeDir, pulseServer, driver;
    bool device;
  };
  // Each row expecting a device offers just one source of sound, so no other can account for the
  // result. The "empty" folder is never created.
  const Case cases[] = {
      {"nothing at all", (root / "missing").string(), "", "", "", false},
      {"ALSA without a card", (root / "no-cards").string(), (root / "empty").string(), "", "", false},
      {"an ALSA card", (root / "one-card").string(), "", "", "", true},
      {"a sound server's socket", (root / "no-cards").string(), (root / "run").string(), "", "", true},
      {"a server named outright", (root / "no-cards").string(), "", "tcp:sound.local", "", true},
      {"a driver chosen outright", (root / "no-cards").string(), "", "", "disk", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::SoundProbe probe{c.cards, c.runtimeDir, c.pulseServer, c.driver};
    EXPECT_EQ(probe.AnyDevice(), c.device);
  }
  fs::remove_all(root);
}

}  // namespace
