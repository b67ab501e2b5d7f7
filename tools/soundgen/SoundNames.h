#pragma once
// Clip names of the game's sound set, shared by the sound generator, its tests and the AudioManager.
//
// Order matters: the position of a name in kSoundTypeNames is the value of SoundType, and in
// kMusicTypeNames the value of MusicType. Every clip is loaded from the resource folder "Music/" under
// exactly its name, so a name here is both the enum value's name and the clip's file name.
// tools/soundgen writes every clip at build time to generated/resources/Music/<name>.wav (16-bit mono PCM;
// effects at 44.1 kHz, music at 22.05 kHz). Sound_Breath, Sound_Search and the music are seamless loops.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

/// Resource folder that holds every clip (effects and music alike).
inline constexpr std::string_view kClipFolder = "Music";

/// SoundType, by value (0 .. 55). Sound_Points_n sits at 13 + n.
inline constexpr std::array<std::string_view, 56> kSoundTypeNames = {
    "Sound_Button",          // 0
    "Sound_AK47Shoot",       // 1
    "Sound_Breath",          // 2 (looped)
    "Sound_ToggleOn",        // 3
    "Sound_MissShoot",       // 4
    "Sound_LoadWeapon",      // 5
    "Sound_AimWeapon",       // 6
    "Sound_WomanDie",        // 7
    "Sound_WomanClap1",      // 8
    "Sound_WomanClap2",      // 9
    "Sound_WomanClap3",      // 10
    "Sound_Boom",            // 11
    "Sound_Beer",            // 12
    "Sound_Cancell",         // 13
    "Sound_Points_1",        // 14
    "Sound_Points_2",        // 15
    "Sound_Points_3",        // 16
    "Sound_Points_4",        // 17
    "Sound_Points_5",        // 18
    "Sound_Points_6",        // 19
    "Sound_Points_7",        // 20
    "Sound_Points_8",        // 21
    "Sound_Points_9",        // 22
    "Sound_Points_10",       // 23
    "Sound_Points_11",       // 24
    "Sound_Points_12",       // 25
    "Sound_Points_13",       // 26
    "Sound_Points_14",       // 27
    "Sound_Points_15",       // 28
    "Sound_Lose",            // 29
    "Sound_Win",             // 30
    "SoundResult_Lose_Human",  // 31
    "SoundResult_Win_Human",   // 32
    "Sound_BuyItem",         // 33
    "Sound_Coin",            // 34
    "Sound_Buy_Failed",      // 35
    "Sound_Use_Bullet",      // 36
    "Sound_Use_Scope",       // 37
    "Sound_Use_Weapon",      // 38
    "Sound_Search",          // 39 (looped)
    "Sound_SearchDown",      // 40
    "Sound_MedalTake",       // 41
    "Sound_PVPStart",        // 42
    "Sound_Set1",            // 43
    "Sound_Set2",            // 44
    "Sound_Set3",            // 45
    "Sound_SettleRoundScore",  // 46
    "Sound_LuckDraw",        // 47
    "Sound_LuckDrawResult",  // 48
    "Sound_GetCoin",         // 49
    "Sound_Hit_Iron1",       // 50
    "Sound_Hit_Iron2",       // 51
    "Sound_Hit_Wood1",       // 52
    "Sound_Hit_Wood2",       // 53
    "Sound_Hit_Plate",       // 54
    "Sound_WrongAction",     // 55
};

/// MusicType, by value (0 .. 4). Every track is a seamless loop.
inline constexpr std::array<std::string_view, 5> kMusicTypeNames = {
    "Music_LOBBY",    // 0
    "Music_forest",   // 1
    "Music_Water",    // 2
    "Music_captol",   // 3
    "Music_SnowIce",  // 4
};

/// The range's own clips (the older shooting stack), played by their templates through "Sound/<name>".
inline constexpr std::array<std::string_view, 9> kRangeClipNames = {
    "Range_GunFire",
    "Range_LoadBullet",
    "Range_ToAim",
    "Range_Breathe",
    "Range_HitPaper",
    "Range_HitSteel",
    "Range_Glass",
    "Range_Complete",
    "Range_Lose",
};

static_assert(kSoundTypeNames[14] == "Sound_Points_1" && kSoundTypeNames[28] == "Sound_Points_15");
static_assert(kSoundTypeNames[55] == "Sound_WrongAction");

/// Scores that have a "Sound_Points_" + n clip and a "Sound_Points_" + n + "_NoPoints" clip: 1 .. 15.
inline constexpr int kPointsClipMin = 1;
inline constexpr int kPointsClipMax = 15;

/// Position of "Sound_Points_1" in kSoundTypeNames; "Sound_Points_n" is at kPointsSoundTypeBase + n.
inline constexpr int kPointsSoundTypeBase = 13;

/// The points clip played by name for a score: "Sound_Points_" + n.
inline std::string PointsClipName(int n) { return "Sound_Points_" + std::to_string(n); }

/// The tie-break round's variant: "Sound_Points_" + n + "_NoPoints".
inline std::string NoPointsClipName(int n) { return PointsClipName(n) + "_NoPoints"; }

/// Every clip under "Music/": the SoundType effects in value order, the "_NoPoints" variants by score,
/// the MusicType tracks in value order, then the range's clips.
inline std::vector<std::string> AllClipNames() {
  std::vector<std::string> names(kSoundTypeNames.begin(), kSoundTypeNames.end());
  for (int n = kPointsClipMin; n <= kPointsClipMax; ++n) names.push_back(NoPointsClipName(n));
  names.insert(names.end(), kMusicTypeNames.begin(), kMusicTypeNames.end());
  names.insert(names.end(), kRangeClipNames.begin(), kRangeClipNames.end());
  return names;
}

}  // namespace soundgen
