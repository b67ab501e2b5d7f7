// Templates and scenes: any text loaded as either, with every component type of the game. A file
// that cannot be loaded is an error naming the file; nothing it built stays behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::testing::Harness harness;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (bool scene : {false, true}) {
    try {
      auto tops = engine::LoadObjectText(text, "fuzz.json", scene);
      for (engine::GameObject* top : tops) engine::World::Get().DestroyImmediate(top);
    } catch (const engine::LoadError& e) {
      if (std::string(e.what()).rfind("fuzz.json: ", 0) != 0) std::abort();
    }
  }
  return 0;
}
