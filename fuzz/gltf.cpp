// glTF models (.glb, or .gltf text) as a model from anywhere would reach the loader: read whole or
// refused with a message naming the file, nothing of a refused model left behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/World.h"
#include "platform/engine/render/GltfLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::testing::Harness harness;
  static const std::size_t assets = engine::World::Get().Roots(engine::kAssetScene).size();
  engine::GltfModel model;
  std::string error;
  if (engine::ReadGltf(std::vector<uint8_t>(data, data + size), "fuzz.glb", "", model, error)) {
    if (!model.root) std::abort();
    engine::World::Get().DestroyImmediate(model.root);
  } else if (error.rfind("fuzz.glb: ", 0) != 0 || model.root) {
    std::abort();
  }
  if (engine::World::Get().Roots(engine::kAssetScene).size() != assets) std::abort();
  return 0;
}
