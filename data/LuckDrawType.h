#pragma once

/// The two lucky-draw wheels.
enum class LuckDrawType { DailyLuckDraw = 1, LowerSpentLuckDraw = 2 };

/// The wheel's name, as its slot frames are named ("LuckDraw/Frame_DailyLuckDraw0").
inline const char* LuckDrawTypeName(LuckDrawType type) {
  return type == LuckDrawType::LowerSpentLuckDraw ? "LowerSpentLuckDraw" : "DailyLuckDraw";
}
