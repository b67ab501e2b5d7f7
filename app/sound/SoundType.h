#pragma once
// The game's sound effects; each plays the clip of the same name under "Music/".
#include <string>

enum class SoundType {
  Sound_Button, Sound_AK47Shoot, Sound_Breath, Sound_ToggleOn, Sound_MissShoot, Sound_LoadWeapon,
  Sound_AimWeapon, Sound_WomanDie, Sound_WomanClap1, Sound_WomanClap2, Sound_WomanClap3, Sound_Boom,
  Sound_Beer, Sound_Cancell, Sound_Points_1, Sound_Points_2, Sound_Points_3, Sound_Points_4,
  Sound_Points_5, Sound_Points_6, Sound_Points_7, Sound_Points_8, Sound_Points_9, Sound_Points_10,
  Sound_Points_11, Sound_Points_12, Sound_Points_13, Sound_Points_14, Sound_Points_15, Sound_Lose,
  Sound_Win, SoundResult_Lose_Human, SoundResult_Win_Human, Sound_BuyItem, Sound_Coin, Sound_Buy_Failed,
  Sound_Use_Bullet, Sound_Use_Scope, Sound_Use_Weapon, Sound_Search, Sound_SearchDown, Sound_MedalTake,
  Sound_PVPStart, Sound_Set1, Sound_Set2, Sound_Set3, Sound_SettleRoundScore, Sound_LuckDraw,
  Sound_LuckDrawResult, Sound_GetCoin, Sound_Hit_Iron1, Sound_Hit_Iron2, Sound_Hit_Wood1, Sound_Hit_Wood2,
  Sound_Hit_Plate, Sound_WrongAction,
};

/// The value's name as written above ("" outside the range).
std::string SoundTypeName(SoundType type);
