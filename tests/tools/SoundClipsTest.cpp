// Checks the synthesised clips the build writes under generated/resources/Music.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/soundgen/SoundNames.h"

namespace {

namespace fs = std::filesystem;

// LONGSHOT_BINARY_DIR comes in as a macro and must be the root of the build tree, so the build has
// to write the clips before these tests run.
const fs::path kClipDir = fs::path(LONGSHOT_BINARY_DIR) / "generated" / "resources" / "Music";

// A file that cannot be opened gives an empty vector instead of an error, and ParseWav then turns
// it down as too short for a header.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller must make sure that at + 3 is inside the buffer, since nothing is checked here. The
// bytes 44 AC 00 00 give 0xAC44, which is 44100. The top byte is cast before its shift because a
// byte promotes to a signed int, and 0x80 or more moved up by 24 would reach the sign bit.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Clip {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  // One sample is one moment in time because ParseWav accepts mono only: 22050 samples at 44100 Hz
  // last 0.5 seconds.
  double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Parses a WAV file chunk by chunk; fails (with the reason) on anything but 16-bit mono PCM.
std::optional<Clip> ParseWav(const std::vector<std::uint8_t>& b, std::string& why) {
  // The length test must come first, as it keeps both memcmp calls inside the buffer.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    why = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  // The RIFF size leaves out its own eight leading bytes, so a file of 1044 bytes must say 1036. A
  // truncated file or stray bytes at the end fail here.
  if (Le32(b, 4) != b.size() - 8) {
    why = "RIFF size does not match the file";
    return std::nullopt;
  }
  Clip clip;
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  // A chunk needs eight bytes for its tag and size; a shorter remainder ends the walk without an
  // error.
  while (at + 8 <= b.size()) {
    const std::uint32_t size = Le32(b, at + 4);
    const std::size_t body = at + 8;
    // Once this passes, the whole body is known to lie in the buffer, and the reads below rely on
    // that.
    if (body + size > b.size()) {
      why = "chunk runs past the end";
      return std::nullopt;
    }
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      // The size is tested first so that the fields at offsets 0, 2 and 14 (format tag, channels,
      // bits per sample) are read from this chunk and not from its neighbour.
      if (size < 16 || Le16(b, body) != 1 || Le16(b, body + 2) != 1 || Le16(b, body + 14) != 16) {
        why = "not 16-bit mono PCM";
        return std::nullopt;
      }
      clip.sampleRate = static_cast<int>(Le32(b, body + 4));
      // A 16-bit mono frame takes two bytes, so a rate of 44100 must come with a byte rate of
      // 88200 and a block size of 2.
      if (Le32(b, body + 8) != static_cast<std::uint32_t>(clip.sampleRate) * 2 || Le16(b, body + 12) != 2) {
        why = "inconsistent byte rate or block size";
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (size % 2 != 0) {
        why = "odd data size";
        return std::nullopt;
      }
      clip.samples.resize(size / 2);
      for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<std::int16_t>(Le16(b, body + 2 * i));
      haveData = true;
    }
    // RIFF pads chunks to an even length without counting the pad byte: after a 5-byte body the
    // next chunk starts 6 bytes on. Chunks of unknown type are stepped over here too.
    at = body + size + (size & 1);
  }
  // The two chunks may come in either order. An empty data chunk still counts as present and gives
  // a clip without samples.
  if (!haveFormat || !haveData) {
    why = "missing fmt or data chunk";
    return std::nullopt;
  }
  return clip;
}

bool IsMusic(const std::string& name) {
  return std::find(soundgen::kMusicTypeNames.begin(), soundgen::kMusicTypeNames.end(), name) !=
         soundgen::kMusicTypeNames.end();
}

// The length and edge tests hold looped clips to other limits than one-shots, so a newly looped
// sound has to be added here.
bool IsLooped(const std::string& name) { return IsMusic(name) || name == "Sound_Breath" || name == "Sound_Search"; }

// Every clip that parses, by name, read once for the whole program.
const std::map<std::string, Clip>& Clips() {
  // The static is filled on the first call and shared by later tests. A clip that fails to parse
  // is left out and its reason dropped; EveryClipIsAValidWav parses again to report it.
  static const std::map<std::string, Clip> clips = [] {
    std::map<std::string, Clip> m;
    for (const std::string& name : soundgen::AllClipNames()) {
      std::string why;
      if (auto clip = ParseWav(ReadBytes(kClipDir / (name + ".wav")), why)) m.emplace(name, std::move(*clip));
    }
    return m;
  }();
  return clips;
}

// Returns null for a clip that is absent or did not parse. The pointer stays good while the tests
// run, since the map does not change once built.
const Clip* Find(const std::string& name) {
  const auto it = Clips().find(name);
  return it == Clips().end() ? nullptr : &it->second;
}

TEST(SoundNames, EnumOrderMatchesTheGame) {
  struct Case {
    std::size_t value;
    const char* name;
  };
  // Pinned values spread over the enum: a name added or dropped in the middle shifts those after
  // it, so a later pin fails.
  const Case sounds[] = {{0, "Sound_Button"},   {1, "Sound_AK47Shoot"},        {2, "Sound_Breath"},
                         {13, "Sound_Cancell"}, {14, "Sound_Points_1"},        {28, "Sound_Points_15"},
                         {29, "Sound_Lose"},    {31, "SoundResult_Lose_Human"}, {33, "Sound_BuyItem"},
                         {39, "Sound_Search"},  {47, "Sound_LuckDraw"},        {55, "Sound_WrongAction"}};
  for (const Case& c : sounds) EXPECT_EQ(soundgen::kSoundTypeNames.at(c.value), c.name) << "SoundType " << c.value;
  const Case music[] = {{0, "Music_LOBBY"}, {1, "Music_forest"}, {2, "Music_Water"}, {3, "Music_captol"},
                        {4, "Music_SnowIce"}};
  for (const Case& c : music) EXPECT_EQ(soundgen::kMusicTypeNames.at(c.value), c.name) << "MusicType " << c.value;
  // The value of a points sound is computed as base plus n, so these names must be consecutive.
  // The pins above, 14 for Sound_Points_1 and 28 for Sound_Points_15, fit a base of 13.
  for (int n = soundgen::kPointsClipMin; n <= soundgen::kPointsClipMax; ++n) {
    EXPECT_EQ(soundgen::kSoundTypeNames.at(static_cast<std::size_t>(soundgen::kPointsSoundTypeBase + n)),
              soundgen::PointsClipName(n));
  }
  EXPECT_EQ(soundgen::NoPointsClipName(12), "Sound_Points_12_NoPoints");
}

TEST(SoundNames, ClipNamesAreUnique) {
  const std::vector<std::string> names = soundgen::AllClipNames();
  EXPECT_EQ(names.size(), 56u + 15u + 5u + soundgen::kRangeClipNames.size());
  // A set drops duplicates, so it comes out smaller if a name repeats; two clips of one name would
  // share one file.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(SoundClips, EveryClipIsAValidWav) {
  for (const std::string& name : soundgen::AllClipNames()) {
    const fs::path path = kClipDir / (name + ".wav");
    ASSERT_TRUE(fs::exists(path)) << path;
    std::string why;
    // Parsed directly and not through Clips(), because the failure message needs the reason.
    const auto clip = ParseWav(ReadBytes(path), why);
    ASSERT_TRUE(clip) << name << ": " << why;
    EXPECT_TRUE(clip->sampleRate == 44100 || clip->sampleRate == 22050) << name << ": " << clip->sampleRate;
  }
}

TEST(SoundClips, LengthsFitTheirUse) {
  for (const std::string& name : soundgen::AllClipNames()) {
    const Clip* clip = Find(name);
    ASSERT_NE(clip, nullptr) << name;
    if (IsMusic(name)) {
      EXPECT_GE(clip->seconds(), 8.0) << name;
      EXPECT_LE(clip->seconds(), 20.0) << name;
    } else {
      // One-shots may be as short as 0.05 seconds, which is 1103 samples at 22050 Hz; a looped
      // sound needs a full second.
      EXPECT_GE(clip->seconds(), IsLooped(name) ? 1.0 : 0.05) << name;
      EXPECT_LE(clip->seconds(), 6.0) << name;
    }
  }
}

TEST(SoundClips, AudibleAndNotClipped) {
  for (const std::string& name : soundgen::AllClipNames()) {
    const Clip* clip = Find(name);
    ASSERT_NE(clip, nullptr) << name;
    double sum = 0;
    int peak = 0;
    std::size_t pinned = 0;
    for (std::int16_t s : clip->samples) {
      const int a = std::abs(static_cast<int>(s));
      sum += static_cast<double>(s) * s;
      peak = std::max(peak, a);
      if (a >= 32700) ++pinned;
    }
    // Levels are fractions of full scale: the peak must reach 8192 and the RMS about 328. Fewer
    // than one sample in a thousand may be at 32700 or above, so a clip of 44100 samples passes
    // with 44 of them and fails with 45.
    const double rms = std::sqrt(sum / static_cast<double>(clip->samples.size())) / 32768.0;
    EXPECT_GE(peak / 32768.0, 0.25) << name;
    EXPECT_GE(rms, 0.01) << name;
    EXPECT_LT(static_cast<double>(pinned) / static_cast<double>(clip->samples.size()), 0.001) << name << " clips";
  }
}

// A one-shot must start and stop at rest, and a loop's last sample must lead into its first like any other
// step of the clip; otherwise each play or each turn of the loop clicks.
TEST(SoundClips, EdgesDoNotClick) {
  for (const std::string& name : soundgen::AllClipNames()) {
    const Clip* clip = Find(name);
    ASSERT_NE(clip, nullptr) << name;
    const auto& s = clip->samples;
    if (IsLooped(name)) {
      std::vector<int> steps;
      for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      // Index of the 99th percentile: of 1000 steps it is 990, leaving at most nine larger ones. A
      // few sharp attacks therefore do not loosen the limit. nth_element puts just this rank in
      // place, which is all that is needed.
      const std::size_t rank = steps.size() * 99 / 100;
      std::nth_element(steps.begin(), steps.begin() + static_cast<long>(rank), steps.end());
      const int typical = steps[rank];
      // The floor of 64 keeps a quiet, slowly moving loop from failing over a seam too small to
      // matter.
      EXPECT_LE(std::abs(s.front() - s.back()), std::max(typical, 64)) << name << " seam";
    } else {
      // 330 is about one percent of full scale.
      EXPECT_LE(std::abs(static_cast<int>(s.front())), 330) << name << " start";
      EXPECT_LE(std::abs(static_cast<int>(s.back())), 330) << name << " end";
    }
  }
}

// Two clips that are the same, or nearly so, would be a recipe wired to the wrong name.
TEST(SoundClips, NoTwoClipsAlike) {
  const std::vector<std::string> names = soundgen::AllClipNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Clip* a = Find(names[i]);
    ASSERT_NE(a, nullptr) << names[i];
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const Clip* b = Find(names[j]);
      ASSERT_NE(b, nullptr) << names[j];
      EXPECT_FALSE(a->sampleRate == b->sampleRate && a->samples == b->samples) << names[i] << " == " << names[j];
      // At different rates the same index means a different moment, so a sample by sample
      // comparison would say nothing.
      if (a->sampleRate != b->sampleRate) continue;
      const std::size_t n = std::min(a->samples.size(), b->samples.size());
      double ab = 0, aa = 0, bb = 0;
      for (std::size_t k = 0; k < n; ++k) {
        const double x = a->samples[k], y = b->samples[k];
        ab += x * y;
        aa += x * x;
        bb += y * y;
      }
      // Dividing by both energies takes loudness out: if y is 2x, the sums are 2S, S and 4S, and
      // the result is 1. The small term avoids dividing by zero when a clip is silent. Only the
      // common length is compared, both from their first sample.
      const double correlation = ab / std::sqrt(aa * bb + 1e-9);
      EXPECT_LT(correlation, 0.95) << names[i] << " ~ " << names[j];
    }
  }
}

TEST(SoundClips, TotalSizeStaysModest) {
  std::uintmax_t total = 0;
  for (const std::string& name : soundgen::AllClipNames()) total += fs::file_size(kClipDir / (name + ".wav"));
  EXPECT_LT(total, 15u * 1024u * 1024u);
}

// Builds must be reproducible: a second run writes the very same bytes.
TEST(SoundGenerator, SameBytesOnEveryRun) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("soundgen-test-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, so old files cannot pass for
  // new output.
  fs::remove_all(dir);
  // Both paths are quoted because they may hold spaces. Only standard output is dropped, so the
  // generator's error messages still show.
  const std::string command = std::string("\"") + SOUNDGEN_PATH + "\" \"" + dir.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const std::string& name : soundgen::AllClipNames()) {
    EXPECT_EQ(ReadBytes(dir / (name + ".wav")), ReadBytes(kClipDir / (name + ".wav"))) << name;
  }
  fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The result must be returned, as it is what makes the process exit with a failure when a test
  // fails.
  return RUN_ALL_TESTS();
}
