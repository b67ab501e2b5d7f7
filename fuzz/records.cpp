// Other players' records as the game reads them: whatever another device wrote at Users/<id>/...
// arrives as a stored value, and the profile, presence and cloud-save readers take it apart.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/CloudSavedData.h"
#include "data/GamePlayDataManager.h"
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/Node.h"
#include "social/OnlineStatus.h"
#include "social/Profile.h"

namespace {
void Walk(const cloud::DataSnapshot& s, int depth) {
  (void)s.ToString();
  (void)s.value().int64Value();
  (void)s.value().doubleValue();
  if (depth > int(2 * cloud::kMaxDepth) + 1) std::abort();  // deeper than a stored tree can be
  for (const auto& c : s.children()) Walk(c, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // As written through the client API (below the player's record) ...
  std::string error;
  cloud::NodePtr node = cloud::Node::FromJson(text, &error);
  if (!node) return 0;
  cloud::DataSnapshot snapshot(cloud::Path::Parse("Users/other/Profile"), node);
  // ... and read back by the game.
  Profile profile = Profile::FromJson(snapshot.GetRawJsonValue());
  OnlineStatus status = OnlineStatus::FromJson(snapshot.GetRawJsonValue());
  if (status.LastOnline < 0) std::abort();
  auto children = GamePlayDataManager::ToDictionary(&snapshot);
  (void)GamePlayDataManager::ParseCloudSave(children);
  Walk(snapshot, 0);
  return 0;
}
