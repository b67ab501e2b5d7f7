// soundgen: synthesises every clip of the game into a folder as 16-bit mono WAV files.
//
//   soundgen OUTPUT_DIR     writes OUTPUT_DIR/<clip name>.wav for every clip
//   soundgen --list         prints the clip names, one a line

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/SoundNames.h"
#include "tools/soundgen/WavWriter.h"

namespace {

std::optional<soundgen::Buffer> MakeClip(std::string_view name) {
  if (auto effect = soundgen::MakeEffect(name)) return effect;
  return soundgen::MakeMusic(name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR | --list\n");
    return 2;
  }
  const std::vector<std::string> names = soundgen::AllClipNames();
  if (std::string_view(argv[1]) == "--list") {
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    return 0;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }

  const auto started = std::chrono::steady_clock::now();
  // Clips are independent and seeded by name, so they are made side by side and still come out the same.
  std::vector<std::vector<std::uint8_t>> files(names.size());
  std::vector<char> known(names.size(), 0);  // not vector<bool>: workers write neighbours at once
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  {
    std::vector<std::jthread> threads;
    for (unsigned w = 0; w < workers; ++w) {
      threads.emplace_back([&, w] {
        for (std::size_t i = w; i < names.size(); i += workers) {
          if (auto clip = MakeClip(names[i])) {
            files[i] = soundgen::EncodeWav(*clip);
            known[i] = 1;
          }
        }
      });
    }
  }
  std::size_t total = 0;
  int failures = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!known[i]) {
      std::fprintf(stderr, "soundgen: no recipe for %s\n", names[i].c_str());
      ++failures;
      continue;
    }
    const std::filesystem::path path = dir / (names[i] + ".wav");
    if (!soundgen::WriteWavIfChanged(path, files[i])) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
      ++failures;
      continue;
    }
    total += files[i].size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soundgen: %zu clips, %.1f MB, %.2f s\n", names.size() - static_cast<std::size_t>(failures),
              static_cast<double>(total) / (1024.0 * 1024.0), seconds);
  return failures == 0 ? 0 : 1;
}
