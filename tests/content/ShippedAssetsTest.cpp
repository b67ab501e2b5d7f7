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
#include "platform/localization/LanguageSource.h"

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

// Every localised text names a term of the shipped terms asset, translated into each language.
TEST(ShippedAssets, EveryLocalisedTextHasItsTermInEveryLanguage) {
  engine::testing::Harness h;
  const auto* source = engine::Resources::Load<localization::LanguageSource>("Localization/Languages");
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->languages(), (std::vector<std::string>{"English", "Chinese", "Arabic"}));
  int terms = 0;
  for (const char* sub : {"resources", "scenes"}) {
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::string(LONGSHOT_SOURCE_DIR) + "/assets/" + sub, ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      auto doc = nlohmann::json::parse(*engine::files::ReadFile(e.path().string()), nullptr, false, true);
      std::vector<const nlohmann::json*> pending = {&doc};
      while (!pending.empty()) {
        const nlohmann::json* node = pending.back();
        pending.pop_back();
        if (node->is_object() && node->value("type", "") == "LocalizedText") {
          std::string term = node->value("term", "");
          ++terms;
          SCOPED_TRACE(e.path().string() + ": " + term);
          ASSERT_TRUE(source->HasTerm(term));
          std::string english, chinese, arabic;
          source->TryGetTranslation(term, "English", english);
          source->TryGetTranslation(term, "Chinese", chinese);
          source->TryGetTranslation(term, "Arabic", arabic);
          EXPECT_FALSE(english.empty());
          EXPECT_NE(chinese, english) << "no Chinese text";
          EXPECT_NE(arabic, english) << "no Arabic text";
        }
        if (node->is_structured())
          for (const auto& child : *node) pending.push_back(&child);
      }
    }
  }
  EXPECT_GT(terms, 0);
}

}  // namespace
