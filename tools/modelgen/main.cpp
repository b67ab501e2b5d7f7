// Writes every model of the game as a .glb file, and the pictures drawn from them (item icons,
// shop pictures) as .png files, under the folder given (the build's generated resources):
// modelgen OUT_DIR. Files whose bytes would not change are left alone.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/Icons.h"

namespace {
namespace fs = std::filesystem;

bool WriteIfChanged(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  {
    std::ifstream old(file, std::ios::binary);
    std::vector<uint8_t> have((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (have == bytes) return true;
  }
  const fs::path tmp = file.string() + ".tmp";
  std::ofstream f(tmp, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  f.close();
  if (!f) return false;
  fs::rename(tmp, file, ec);
  return !ec;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: modelgen OUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  for (const auto& entry : modelgen::Catalogue()) {
    const fs::path file = out / (entry.path + ".glb");
    if (!WriteIfChanged(file, entry.make().Glb())) {
      std::fprintf(stderr, "modelgen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  for (const auto& entry : modelgen::Icons()) {
    const fs::path file = out / (entry.path + ".png");
    if (!WriteIfChanged(file, modelgen::Png(entry.make()))) {
      std::fprintf(stderr, "modelgen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
