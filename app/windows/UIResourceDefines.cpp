/*
 * Turns a window type into its name and its template path. Both come from one name table indexed
 * by the enum value; the path map is built from it once at startup, with a few names overridden.
 * GetUIPrefabPath then adds the folder.
 */
#include "app/windows/UIResourceDefines.h"

#include <array>

namespace {
// The position is the enum value, so a new type needs its name at the same index and a larger
// array size. The 38 entries cover values 0 to 37.
constexpr std::array<const char*, 38> kNames = {
    "UnKnown", "GameLobby", "Settlement", "SingeGameLevel", "Package", "SingleLevelChoose", "ShopPlane",
    "GiftPlane", "FaceBookLogin", "CommonSecondLevelMenu", "Set", "AutoMatch", "GamingPlane",
    "ClassicLevelChoose", "FriendPlane", "EmailPlane", "LuckDraw", "RecieveRewardPlane", "FreeReward",
    "SelfInfo", "Offline", "LeaderBoard", "GlobalLoadingTips", "SignIn", "GiftBox", "RatePlane", "LeagueMatch",
    "ChangeHeadIcon", "ChangeDisplayName", "PackageUpgrade", "MoreGame", "LeaveGame", "AcceptChallenge",
    "JoinedChallengeMatchPlane", "MessagePlane", "GlobalChallengeMatchPlane", "GlobalChallengeMatchDetailsPlane",
    "ChallengeTwicePlane"};

std::map<UIType, std::string> MakePaths() {
  std::map<UIType, std::string> m;
  // Starting at 1 leaves UnKnown out of the map, which is why its path comes back empty.
  for (int i = 1; i < int(kNames.size()); ++i) m[UIType(i)] = kNames[std::size_t(i)];
  // The six windows whose resource is not named after their type.
  m[UIType::EmailPlane] = "Canvas(FirendsList)";
  m[UIType::LuckDraw] = "LuckDrawPlane";
  m[UIType::JoinedChallengeMatchPlane] = "MatchPlane";
  m[UIType::MessagePlane] = "Canvas(FriendsMessage)";
  m[UIType::GlobalChallengeMatchPlane] = "GlobalMatchPlane";
  m[UIType::GlobalChallengeMatchDetailsPlane] = "GlobalMatchDetailsPlane";
  return m;
}
}  // namespace

std::string UITypeName(UIType type) {
  int i = int(type);
  // The range check covers casts from stray integers: -1 and 38 both give "UnKnown".
  return i >= 0 && i < int(kNames.size()) ? kNames[std::size_t(i)] : "UnKnown";
}

// The name table is constexpr, so it is ready whenever this map is initialised.
const std::map<UIType, std::string> UIResourceDefines::windowPrefabPathDic = MakePaths();

std::string UIResourceDefines::GetUIPrefabPath(UIType uiType) {
  auto it = windowPrefabPathDic.find(uiType);
  if (it == windowPrefabPathDic.end()) return "";
  // MessagePlane gives "Prefabs/UIWindows/Canvas(FriendsMessage)", while ShopPlane takes the other
  // folder and gives "UIInterface/ShopPlane".
  if (uiType == UIType::MessagePlane || uiType == UIType::EmailPlane) return "Prefabs/UIWindows/" + it->second;
  return UIRelativePath + it->second;
}
