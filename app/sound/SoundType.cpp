/*
 * Turns sound and music enum values into clip names by using the value's number as an index into a
 * table. The tables must therefore keep the order of the enums: Sound_Breath has the value 2 and
 * reads kSounds[2].
 */
#include "app/sound/SoundType.h"

#include <array>

#include "app/sound/MusicType.h"

namespace {
// The size is written out, so one name too many fails to compile. One too few leaves a null
// pointer at the end, which must not reach std::string.
constexpr std::array<const char*, 56> kSounds = {
    "Sound_Button", "Sound_AK47Shoot", "Sound_Breath", "Sound_ToggleOn", "Sound_MissShoot", "Sound_LoadWeapon",
    "Sound_AimWeapon", "Sound_WomanDie", "Sound_WomanClap1", "Sound_WomanClap2", "Sound_WomanClap3", "Sound_Boom",
    "Sound_Beer", "Sound_Cancell", "Sound_Points_1", "Sound_Points_2", "Sound_Points_3", "Sound_Points_4",
    "Sound_Points_5", "Sound_Points_6", "Sound_Points_7", "Sound_Points_8", "Sound_Points_9", "Sound_Points_10",
    "Sound_Points_11", "Sound_Points_12", "Sound_Points_13", "Sound_Points_14", "Sound_Points_15", "Sound_Lose",
    "Sound_Win", "SoundResult_Lose_Human", "SoundResult_Win_Human", "Sound_BuyItem", "Sound_Coin",
    "Sound_Buy_Failed", "Sound_Use_Bullet", "Sound_Use_Scope", "Sound_Use_Weapon", "Sound_Search",
    "Sound_SearchDown", "Sound_MedalTake", "Sound_PVPStart", "Sound_Set1", "Sound_Set2", "Sound_Set3",
    "Sound_SettleRoundScore", "Sound_LuckDraw", "Sound_LuckDrawResult", "Sound_GetCoin", "Sound_Hit_Iron1",
    "Sound_Hit_Iron2", "Sound_Hit_Wood1", "Sound_Hit_Wood2", "Sound_Hit_Plate", "Sound_WrongAction"};
constexpr std::array<const char*, 5> kMusic = {"Music_LOBBY", "Music_forest", "Music_Water", "Music_captol",
                                               "Music_SnowIce"};
}  // namespace

std::string SoundTypeName(SoundType type) {
  // The unsigned cast turns a negative value into a huge one, so the single comparison covers both
  // ends of the range.
  auto i = static_cast<std::size_t>(type);
  return i < kSounds.size() ? kSounds[i] : "";
}

std::string MusicTypeName(MusicType type) {
  auto i = static_cast<std::size_t>(type);
  return i < kMusic.size() ? kMusic[i] : "";
}
