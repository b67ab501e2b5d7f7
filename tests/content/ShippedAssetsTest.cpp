// Every template and scene that ships loads without an error, with all of the game's types linked.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"

namespace {

TEST(ShippedAssets, EveryTemplateAndSceneLoads) {
  engine::testing::Harness h;
  int files = 0;
  for (const char* sub : {"resources", "scenes"}) {
    std::error_code ec;
    std::string root = std::string(LONGSHOT_SOURCE_DIR) + "/assets/" + sub;
    for (auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::string p = e.path().string();
      // Other JSON resources (materials, controllers, data assets) have their own loaders and tests.
      auto doc = nlohmann::json::parse(*engine::files::ReadFile(p), nullptr, false, true);
      bool scene = doc.is_object() && doc.contains("objects");
      bool tmpl = doc.is_object() && doc.contains("name") &&
                  (doc.contains("components") || doc.contains("children") || doc.contains("template"));
      if (!scene && !tmpl) continue;
      ++files;
      try {
        engine::LoadObjectFile(p, scene);
      } catch (const std::exception& ex) {
        ADD_FAILURE() << ex.what();
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
