#pragma once

/// Prize kinds of a lucky-draw slot.
enum class LuckDrawRewrdType { Null = 0, Coin = 1, Diamond = 2, Prop_NoWind = 3, Prop_AddBullet = 4 };

/// The kind's name, as the prize icons are named ("LuckDraw/Coin").
inline const char* LuckDrawRewrdTypeName(LuckDrawRewrdType kind) {
  switch (kind) {
    case LuckDrawRewrdType::Coin: return "Coin";
    case LuckDrawRewrdType::Diamond: return "Diamond";
    case LuckDrawRewrdType::Prop_NoWind: return "Prop_NoWind";
    case LuckDrawRewrdType::Prop_AddBullet: return "Prop_AddBullet";
    case LuckDrawRewrdType::Null: break;
  }
  return "Null";
}
