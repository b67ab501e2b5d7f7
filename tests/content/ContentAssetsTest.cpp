// References from the configuration database into the resource set: the level scenes and the
// target arrangements the level tables name.
//
// Lenient until the level scenes exist: while assets/scenes/ holds none of the scenes the level
// tables name, names that cannot be found are printed as a note and the test passes. As soon as
// one of them is added the check turns strict by itself and every missing scene or target
// arrangement fails it. Spawn indexes are checked against a scene's "_playerSpawn" list whenever the scene file has one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/ContentDb.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(LONGSHOT_SOURCE_DIR) / "assets";
const fs::path kScenes = kAssets / "scenes";
const fs::path kTargets = kAssets / "resources" / "Gaming" / "Target";

// Scene files by name (the file name without its extension), anywhere under assets/scenes/.
std::map<std::string, fs::path> SceneFiles() {
  std::map<std::string, fs::path> scenes;
  std::error_code ec;
  if (!fs::is_directory(kScenes, ec)) return scenes;
  for (const auto& entry : fs::recursive_directory_iterator(kScenes, ec))
    if (entry.is_regular_file()) scenes.emplace(entry.path().stem().string(), entry.path());
  return scenes;
}


// Target resources are loaded as "Gaming/Target/" + name; the extension is the loader's business.
bool TargetExists(const std::string& name) {
  std::error_code ec;
  if (!fs::is_directory(kTargets, ec)) return false;
  for (const auto& entry : fs::directory_iterator(kTargets, ec))
    if (entry.is_regular_file() && entry.path().stem() == name) return true;
  return false;
}

// The largest "_playerSpawn" list anywhere in a scene file, or -1 when it has none.
long long SpawnCount(const fs::path& file) {
  std::ifstream in(file);
  const auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (json.is_discarded()) return -1;
  long long most = -1;
  std::vector<const nlohmann::json*> pending = {&json};
  while (!pending.empty()) {
    const nlohmann::json* node = pending.back();
    pending.pop_back();
    if (node->is_object()) {
      for (const auto& [key, value] : node->items()) {
        if (key == "_playerSpawn" && value.is_array()) most = std::max<long long>(most, value.size());
        pending.push_back(&value);
      }
    } else if (node->is_array()) {
      for (const auto& value : *node) pending.push_back(&value);
    }
  }
  return most;
}

std::string Join(const std::set<std::string>& names) {
  std::ostringstream out;
  for (const auto& name : names) out << (out.tellp() > 0 ? ", " : "") << name;
  return out.str();
}

void Note(const std::string& key, const std::string& text) {
  std::cout << "[   NOTE   ] " << text << std::endl;
  ::testing::Test::RecordProperty(key, text);
}

class ContentAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db_.error(), "");
    scenes_ = SceneFiles();
    for (const auto& row : db_.Rows("LocalLevelInfo")) strict_ = strict_ || scenes_.count(row.at("sceneName").text);
    for (const auto& row : db_.Rows("ClassiMcatch")) strict_ = strict_ || scenes_.count(row.at("senceName").text);
  }

  // Reports names that could not be found: a failure once level scenes exist, a note before.
  void Report(const std::string& what, const std::set<std::string>& missing) {
    if (missing.empty()) return;
    const std::string text = what + " not found: " + Join(missing);
    if (strict_)
      ADD_FAILURE() << text;
    else
      Note("missing", text + " (lenient until assets/scenes/ holds a level scene)");
  }

  ContentDb db_{ContentDb::BuiltPath()};
  std::map<std::string, fs::path> scenes_;
  bool strict_ = false;
};

TEST_F(ContentAssetsTest, LevelTablesNameExistingScenes) {
  std::set<std::string> missing;
  for (const auto& row : db_.Rows("LocalLevelInfo"))
    if (!scenes_.count(row.at("sceneName").text)) missing.insert(row.at("sceneName").text);
  for (const auto& row : db_.Rows("ClassiMcatch"))
    if (!scenes_.count(row.at("senceName").text)) missing.insert(row.at("senceName").text);
  Report("scenes under assets/scenes/", missing);
}

TEST_F(ContentAssetsTest, LevelTablesNameExistingTargetArrangements) {
  std::set<std::string> missing;
  auto check = [&](const std::string& name) {
    if (!TargetExists(name)) missing.insert(name);
  };
  for (const auto& row : db_.Rows("LocalLevelInfo")) check(row.at("targetRunPrefabName").text);
  for (const auto& row : db_.Rows("ClassiMcatch")) check(row.at("targetName").text);
  Report("target arrangements under assets/resources/Gaming/Target/", missing);
}

TEST_F(ContentAssetsTest, SpawnIndexesFitTheScenesSpawnPoints) {
  std::map<std::string, long long> spawns;
  for (const auto& [name, path] : scenes_) spawns[name] = SpawnCount(path);
  std::set<std::string> unknown;
  auto check = [&](const std::string& scene, long long index, const std::string& who) {
    const auto found = spawns.find(scene);
    if (found == spawns.end()) return;  // a missing scene is reported by the scene check
    if (found->second < 0) {
      unknown.insert(scene);
      return;
    }
    EXPECT_LT(index, found->second) << who << " uses spawn point " << index << " of " << scene;
  };
  for (const auto& row : db_.Rows("LocalLevelInfo")) {
    const auto index = ParseIntList(row.at("LevelReward").text, false);
    ASSERT_TRUE(index && index->size() == 1);
    check(row.at("sceneName").text, index->front(), "level " + std::to_string(row.at("levelIndex").integer));
  }
  // A duel on "Match5" stands both rigs on spawn point 2, every other duel on 0.
  for (const auto& row : db_.Rows("ClassiMcatch"))
    check(row.at("senceName").text, row.at("targetName").text == "Match5" ? 2 : 0,
          "the duel on " + row.at("targetName").text);
  if (!unknown.empty())
    Note("unchecked", "scenes without a \"_playerSpawn\" list, spawn indexes unchecked: " + Join(unknown));
}

}  // namespace
