// Every template and scene that ships loads without an error, with all of the game's types linked;
// the daily loop's windows hold the children their code finds, and the promotion documents check out.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "economy/PromotionGameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LanguageSource.h"

namespace {

// Walks the JSON under the source tree's assets folder and checks it against what the game code
// expects, partly by loading through the engine and partly by parsing the raw text. Each test
// makes its Harness first, before it touches engine state. Nested nodes are visited with an
// explicit stack of pointers into the parsed document, so that document must stay alive and
// unchanged until the stack is empty. A directory that cannot be opened gives an empty walk rather
// than an exception, which is why the tests that walk folders end by requiring a count above zero.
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
      // A scene is told by its "objects" key, a template by a name together with components,
      // children or a base template. A data file with a name and plain values matches neither test
      // and is passed over without being counted.
      bool scene = doc.is_object() && doc.contains("objects");
      bool tmpl = doc.is_object() && doc.contains("name") &&
                  (doc.contains("components") || doc.contains("children") || doc.contains("template"));
      if (!scene && !tmpl) continue;
      ++files;
      try {
        // The flag tells the loader which of the two forms to expect. An exception becomes a
        // recorded failure and the walk goes on, so one run reports each file that does not load.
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
      // Localised texts can sit at any depth, in template children or in scene objects, so the
      // search looks at each node instead of following known keys.
      std::vector<const nlohmann::json*> pending = {&doc};
      while (!pending.empty()) {
        const nlohmann::json* node = pending.back();
        pending.pop_back();
        if (node->is_object() && node->value("type", "") == "LocalizedText") {
          std::string term = node->value("term", "");
          ++terms;
          SCOPED_TRACE(e.path().string() + ": " + term);
          // An unknown term ends the test here, because the lookups below mean nothing without it.
          // Missing translations are only recorded, so the walk continues past them.
          ASSERT_TRUE(source->HasTerm(term));
          std::string english, chinese, arabic;
          source->TryGetTranslation(term, "English", english);
          source->TryGetTranslation(term, "Chinese", chinese);
          source->TryGetTranslation(term, "Arabic", arabic);
          EXPECT_FALSE(english.empty());
          // A language that repeats the English text counts as untranslated. A term that is
          // rightly spelled the same in both, such as a bare number, would therefore fail here.
          EXPECT_NE(chinese, english) << "no Chinese text";
          EXPECT_NE(arabic, english) << "no Arabic text";
        }
        // Iterating over a JSON object yields its values without the keys, so objects and arrays
        // can share this loop.
        if (node->is_structured())
          for (const auto& child : *node) pending.push_back(&child);
      }
    }
  }
  EXPECT_GT(terms, 0);
}

// The shipped promotion documents: every entry has its picture and plain names, the pop-up list
// walks at most 8 positive weights, and the game itself is among them (its row is left out on show).
TEST(ShippedAssets, ThePromotionDocumentsNameShippedPicturesAndPlainIds) {
  engine::testing::Harness h;
  // `text` is the resource name of the document. `pictures` is put directly in front of a picture
  // name and so has to end in a slash. `popUp` marks the list that also needs an interval and
  // weights.
  struct Doc { const char* text, *pictures; bool popUp; } docs[] = {
      {"HighlyPromotionLocalJson", "HighlyPromotionIcon/", true},
      {"CommmonPromotionLocalJson", "CommonPromotionIcon/", false},
  };
  for (const Doc& d : docs) {
    SCOPED_TRACE(d.text);
    const auto* asset = engine::Resources::Load<engine::TextAsset>(d.text);
    ASSERT_NE(asset, nullptr);
    auto doc = nlohmann::json::parse(asset->text(), nullptr, false);
    ASSERT_TRUE(doc.is_object() && doc["AdContent"].is_array());
    if (d.popUp) {
      ASSERT_TRUE(doc["ShowInterval"].is_number_integer());
      EXPECT_GE(doc["ShowInterval"].get<int>(), 1);
      EXPECT_LE(doc["AdContent"].size(), 8u);
    }
    bool self = false;
    for (const auto& entry : doc["AdContent"]) {
      // An absent field reads as an empty string instead of throwing, and an empty picture name is
      // stopped by the length check below at the latest.
      const std::string picture = entry.value("GameTextureName", ""), package = entry.value("GamePackageId", "");
      EXPECT_TRUE(PromotionGameManager::IsPlainPictureName(picture)) << picture;
      EXPECT_TRUE(PromotionGameManager::IsPlainPackageId(package)) << package;
      EXPECT_FALSE(entry.value("GameName", "").empty());
      // Guards the substr that follows: size() - 4 is unsigned and would wrap round for a shorter
      // name. At least one character has to remain in front of the four that are cut.
      ASSERT_GT(picture.size(), 4u);
      // Resources are looked up without their file extension, so an entry "abc.png" of the pop-up
      // list is loaded as HighlyPromotionIcon/abc.
      EXPECT_NE(engine::Resources::Load<engine::Texture2D>(d.pictures + picture.substr(0, picture.size() - 4)), nullptr)
          << picture;
      if (d.popUp) {
        // A missing weight reads as 0 and fails in the same way as a weight of zero or less.
        EXPECT_GT(entry.value("DisplayWeight", 0), 0) << package;
      }
      self = self || package == engine::Application::identifier();
    }
    EXPECT_TRUE(self);
  }
  EXPECT_GE(engine::Resources::LoadAll<engine::Sprite>("BlingBling").size(), 4u);
}

// The windows of the daily loop hold every child their code finds by name.
TEST(ShippedAssets, TheLuckyDrawAndPromotionTemplatesHoldTheirNamedChildren) {
  engine::testing::Harness h;
  // Paths are relative to the assets folder. The names are those looked up in code, so renaming a
  // child in an asset means changing the lookup and this table together.
  struct Case { const char* file; std::vector<std::string> names; } cases[] = {
      {"resources/UIInterface/LuckDrawPlane.json", {"Button_Quit", "Button_Daily", "Button_LittleSpent"}},
      {"resources/LuckDraw/LuckDrawWheel.json",
       {"LuckDrawItemParent", "Button_LuckDraw", "Image_Complete", "StarParticle", "Image_Title", "DrawMiddle",
        "LeftLineLight", "RightLineLight", "LeftPointLight", "RightPointLight", "LuckDrawResult", "Text_MiddleTips",
        "DrawResult", "Image_Bg", "Image_RewardIcon", "Image_Lighting", "Text_Congra", "Text_RewardNum", "WatchAdsVideo",
        "Button_WatchVideo"}},
      {"resources/LuckDraw/LuckDrawItem.json", {"Text_Num", "Image_Type"}},
      {"resources/UIInterface/MoreGame.json",
       {"MoreGameItem", "Image_Loading", "Button_Close", "Scrollect", "viewPoint", "AdsGridLayOut", "Image_BG_Left",
        "Image_BG_Right", "Image_Icon", "Button_Install", "Text_GameName"}},
      {"scenes/Lobby.json", {"RecommentedSonTrans", "AnimationLayerTrans", "Image_App", "Button_Close", "Button_Bg", "Button_DownLoad"}},
      {"resources/UIInterface/GameLobby.json", {"AdsPromotionIcon", "Image_Ads", "BlingGif"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto doc = nlohmann::json::parse(*engine::files::ReadFile(std::string(LONGSHOT_SOURCE_DIR) + "/assets/" + c.file),
                                     nullptr, false, true);
    // Names from the whole file go into one set. Depth, parent and repeats are not looked at, so
    // this proves that a name is present but not where it hangs.
    std::set<std::string> found;
    std::vector<const nlohmann::json*> pending = {&doc};
    while (!pending.empty()) {
      const nlohmann::json* node = pending.back();
      pending.pop_back();
      // The type is checked before get, which would throw if some node kept anything but a string
      // under "name".
      if (node->is_object() && node->contains("name") && (*node)["name"].is_string()) found.insert((*node)["name"].get<std::string>());
      if (node->is_object() || node->is_array())
        for (const auto& child : *node) pending.push_back(&child);
    }
    for (const std::string& name : c.names) EXPECT_TRUE(found.count(name)) << name;
  }
  // The wheels' light rows: ten line lights a side, point lights as the first child of each holder.
  auto wheel = nlohmann::json::parse(
      *engine::files::ReadFile(std::string(LONGSHOT_SOURCE_DIR) + "/assets/resources/LuckDraw/LuckDrawWheel.json"), nullptr,
      false, true);
  // Only the root's direct children are looked at here, unlike the name search above, which goes
  // down to the leaves.
  for (const auto& child : wheel["children"]) {
    const std::string name = child["name"];
    if (name == "LeftLineLight" || name == "RightLineLight") {
      EXPECT_EQ(child["children"].size(), 10u) << name;
    }
    if (name == "LeftPointLight" || name == "RightPointLight") {
      for (const auto& holder : child["children"]) EXPECT_FALSE(holder["children"].empty()) << name;
    }
  }
}

}  // namespace
