// Any file as the configuration database: opened and read as at start. A file that does not hold
// the game's tables (or holds damaged rows) stops the read with an error, never worse.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "data/DbManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::testing::Harness harness;
  static DbManager* db = [] {
    auto* go = engine::GameObject::Create("LoadingOnces");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<DbManager>();
  }();
  try {
    db->CopyAndOpen(std::string_view(reinterpret_cast<const char*>(data), size));
    GamePlayData::Instance().isLoadData = false;
    GamePlayData::Instance().InitConfigData();
  } catch (const std::runtime_error&) {
    // The loader reports these to the player; anything else escaping is a fault.
  }
  return 0;
}
