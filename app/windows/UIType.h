#pragma once
// The window identifiers; a window object is named after its type.
#include <string>

enum class UIType {
  UnKnown = 0, GameLobby = 1, Settlement = 2, SingeGameLevel = 3, Package = 4, SingleLevelChoose = 5,
  ShopPlane = 6, GiftPlane = 7, FaceBookLogin = 8, CommonSecondLevelMenu = 9, Set = 10, AutoMatch = 11,
  GamingPlane = 12, ClassicLevelChoose = 13, FriendPlane = 14, EmailPlane = 15, LuckDraw = 16,
  RecieveRewardPlane = 17, FreeReward = 18, SelfInfo = 19, Offline = 20, LeaderBoard = 21,
  GlobalLoadingTips = 22, SignIn = 23, GiftBox = 24, RatePlane = 25, LeagueMatch = 26, ChangeHeadIcon = 27,
  ChangeDisplayName = 28, PackageUpgrade = 29, MoreGame = 30, LeaveGame = 31, AcceptChallenge = 32,
  JoinedChallengeMatchPlane = 33, MessagePlane = 34, GlobalChallengeMatchPlane = 35,
  GlobalChallengeMatchDetailsPlane = 36, ChallengeTwicePlane = 37,
};

/// The value's name ("UnKnown" for values outside the list).
std::string UITypeName(UIType type);
